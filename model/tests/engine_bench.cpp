#include <benchmark/benchmark.h>

#include "EngineFixtures.h"

namespace vesk {
namespace {

// One run of a lactating dairy cow on ten feeds, through the group output computation.
void runDairyCow(benchmark::State& state, bool levelOne) {
    testing::EngineWorld w;
    testing::addDairyCowOnTenFeeds(w);
    for (auto _ : state) {
        const std::string status = w.run("Cow", levelOne);
        benchmark::DoNotOptimize(status.data());
        if (status != "OK") state.SkipWithError("run failed");
    }
}

void BM_DairyCowLevel2(benchmark::State& state) {
    runDairyCow(state, false);
}
void BM_DairyCowLevel1(benchmark::State& state) {
    runDairyCow(state, true);
}

BENCHMARK(BM_DairyCowLevel2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DairyCowLevel1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vesk
