// Game logic per frame, headless: the autopilot playing level 12, the level with the most prey.
// One iteration is one engine frame (input, AI, contacts, every behaviour, sequences, animation
// poses, the store's end of frame; no drawing). When the level ends (the game stops at time
// scale 0) it is loaded again outside the timing, so every timed frame is a frame of play.

#include <benchmark/benchmark.h>

#include "app/App.h"

using namespace prowl;

namespace {

constexpr int kBusiestLevel = 12;

Options autopilotOn(int level) {
    Options options;
    options.host = Options::HostKind::Headless;
    options.scene = level;
    options.autopilot = Options::AutopilotKind::Sure;
    return options;
}

void BM_GameFrame(benchmark::State& state) {
    App app(autopilotOn(kBusiestLevel));
    std::string error;
    if (!app.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine& engine = app.engine();
    int restarts = 0;
    for (auto _ : state) {
        app.frame();
        if (engine.timeScale() == 0.0f) {
            state.PauseTiming();
            engine.loadSceneNow(kBusiestLevel);
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = static_cast<double>(engine.scene().objects().size());
    state.counters["restarts"] = restarts;
    // How many times faster than real time (60 frames a second) one core plays the game.
    state.counters["x_realtime"] =
        benchmark::Counter(1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
