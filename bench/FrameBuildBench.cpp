// Building a drawn frame of level 12 at 1280x720 on the CPU, without GL: the camera's view, every
// model's parts placed and written out as triangles in the world, the terrain's chunks in sight,
// the shadows and the UI. BuildFrame: a second into the autopilot's hunt, the same scene built
// again each iteration (its textures and glyphs already made by the first). BuildFirstFrame: the
// first frame of a start, the scene just loaded and nothing made yet (its textures generated, its
// glyphs and icons baked, the terrain's mesh made), what a player waits for before the level shows.

#include <benchmark/benchmark.h>

#include <memory>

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

void BM_BuildFirstFrame(benchmark::State& state) {
    Options options;
    options.host = Options::HostKind::Headless;
    options.scene = 12;
    std::size_t partVertices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<App>(options);  // a fresh game: no texture made, no glyph baked
        std::string error;
        if (!app->start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();
        FrameBuilder builder(app->engine().log());
        partVertices = builder.build(app->engine().scene(), 1280, 720).partVertices.size();
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    state.counters["part_vertices"] = static_cast<double>(partVertices);
}

}  // namespace

BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildFirstFrame)->Unit(benchmark::kMicrosecond);
