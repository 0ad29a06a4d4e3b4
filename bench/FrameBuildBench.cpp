// Building a drawn frame of level 12 at 1280x720 on the CPU, without GL: the camera's view, every
// model's parts placed and written out as triangles in the world, the terrain's chunks in sight,
// the shadows and the UI. A second into the autopilot's hunt, the same scene built again each
// iteration (its textures and glyphs already made by the first).

#include <benchmark/benchmark.h>

#include "app/App.h"
#include "platform/render/FrameBuilder.h"

using namespace prowl;

namespace {

void BM_BuildFrame(benchmark::State& state) {
    Options options;
    options.host = Options::HostKind::Headless;
    options.scene = 12;
    options.autopilot = Options::AutopilotKind::Sure;
    App app(options);
    std::string error;
    if (!app.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int frame = 0; frame < 60; ++frame) app.frame();
    FrameBuilder builder(app.engine().log());
    const RenderFrame* frame = &builder.build(app.engine().scene(), 1280, 720);
    for (auto _ : state) {
        frame = &builder.build(app.engine().scene(), 1280, 720);
        benchmark::DoNotOptimize(frame);
    }
    state.counters["part_vertices"] = static_cast<double>(frame->partVertices.size());
    state.counters["models"] = static_cast<double>(builder.counts().modelsDrawn);
}

}  // namespace

BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);
