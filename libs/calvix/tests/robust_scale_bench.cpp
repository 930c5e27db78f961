// Robust scale on large samples: Qn and Sn of 100,000 normal values (O(n log n) each).
#include <benchmark/benchmark.h>

#include <random>

#include "calvix/Orvel.h"

using namespace calvix;

namespace {

Array<double> sample(int n) {
    std::mt19937 g(1992);
    std::normal_distribution<double> normal(10.0, 3.0);
    Array<double> a(1, n);
    for (int i = 1; i <= n; ++i) a(i) = normal(g);
    return a;
}

void BM_RobustQn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Array<double> x = sample(n);
    Orvel o;
    for (auto _ : state) benchmark::DoNotOptimize(o.Robust_Qn(x, n));
    state.SetComplexityN(n);
}
BENCHMARK(BM_RobustQn)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RobustSn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Array<double> x = sample(n);
    Orvel o;
    for (auto _ : state) benchmark::DoNotOptimize(o.Robust_Sn(x, n));
    state.SetComplexityN(n);
}
BENCHMARK(BM_RobustSn)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
