// The benchmarks' main: the per-scene loads are registered from the build list at run time.

#include <benchmark/benchmark.h>

namespace prowl::bench {
void registerSceneLoads();
}

int main(int argc, char** argv) {
    prowl::bench::registerSceneLoads();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
