// Placing a Scatter's copies: each copy looks only at the copies in the cells around it, so the
// time per copy stays flat as the count grows (it grew with the count when every copy was tested
// against all the others). The ring grows with the count, so the props are as crowded at each size.

#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/scenery/Scatter.h"

using namespace prowl;

namespace {

void BM_ScatterPlacements(benchmark::State& state) {
    Scatter scatter;
    scatter.count = static_cast<int>(state.range(0));
    scatter.spacing = 4.0f;
    scatter.innerRadius = 10.0f;
    scatter.outerRadius = scatter.innerRadius + 6.0f * std::sqrt(static_cast<float>(scatter.count));
    scatter.clearAreas = {{0, 30, 12}};
    std::size_t placed = 0;
    for (auto _ : state) {
        placed = scatter.placements().size();
        benchmark::DoNotOptimize(placed);
    }
    state.counters["placed"] = static_cast<double>(placed);
    state.counters["per copy"] =
        benchmark::Counter(static_cast<double>(scatter.count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ScatterPlacements)->Arg(100)->Arg(1000)->Arg(Scatter::kMaxCount)->Unit(benchmark::kMillisecond);
