// Loading each scene of the build list from its files: reading and parsing the scene and its
// prefabs, building every object, binding every field and running the creation steps. Each
// iteration of BM_LoadScene starts from a fresh world, so no file is read yet, as at the first
// visit of a scene; BM_LoadSceneAgain loads it again in the same world, as a restart does, when
// the files and assets are already in memory.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/World.h"
#include "platform/store/MemoryStore.h"

using namespace prowl;

namespace {

void BM_LoadScene(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    DevLog storeLog;
    MemoryStore store(storeLog);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(store);
        state.ResumeTiming();
        if (!world->engine().loadSceneNow(index)) {
            state.SkipWithError(world->engine().loadError().c_str());
            break;
        }
        state.PauseTiming();
        state.counters["objects"] = static_cast<double>(world->engine().scene().objects().size());
        world.reset();
        state.ResumeTiming();
    }
}

void BM_LoadSceneAgain(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    DevLog storeLog;
    MemoryStore store(storeLog);
    World world(store);
    if (!world.engine().loadSceneNow(index)) {
        state.SkipWithError(world.engine().loadError().c_str());
        return;
    }
    for (auto _ : state) world.engine().loadSceneNow(index);
    state.counters["objects"] = static_cast<double>(world.engine().scene().objects().size());
}

}  // namespace

namespace prowl::bench {

// One benchmark per scene of the build list, named after its index (0 the menu, 1..12 the levels).
void registerSceneLoads() {
    DevLog storeLog;
    MemoryStore store(storeLog);
    World world(store);
    int count = 0;
    try {
        count = world.content().sceneCount();
    } catch (const ContentError&) {
        // No build list yet: nothing to load.
    }
    for (int i = 0; i < count; ++i)
        benchmark::RegisterBenchmark("BM_LoadScene", BM_LoadScene)->Arg(i)->Unit(benchmark::kMillisecond);
    for (int i = 0; i < count; ++i)
        benchmark::RegisterBenchmark("BM_LoadSceneAgain", BM_LoadSceneAgain)
            ->Arg(i)
            ->Unit(benchmark::kMillisecond);
}

}  // namespace prowl::bench
