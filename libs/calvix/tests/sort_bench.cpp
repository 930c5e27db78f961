// Sorting speed: the stack quicksort and heap sort on random keys and on runs of equal keys.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "calvix/Orvel.h"

using namespace calvix;

namespace {

Array<double> keys(int n, bool allEqual) {
    std::mt19937 g(7);
    Array<double> a(0, n);
    for (int i = 1; i <= n; ++i) a(i) = allEqual ? 1.0 : static_cast<double>(g());
    return a;
}

void BM_StackQuicksort(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Array<double> base = keys(n, state.range(1) != 0);
    Orvel o;
    for (auto _ : state) {
        Array<double> a = base;
        o.Sort_Sort1(n, a);
        benchmark::DoNotOptimize(a(1));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_StackQuicksort)->Args({1000, 0})->Args({100000, 0})->Args({100000, 1});

void BM_HeapSort(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Array<double> base = keys(n, false);
    Orvel o;
    for (auto _ : state) {
        Array<double> a = base, b = base;
        o.Sort_HeapSort2(a, b, n);
        benchmark::DoNotOptimize(a(1));
    }
}
BENCHMARK(BM_HeapSort)->Arg(1000)->Arg(100000);

void BM_TQuantile(benchmark::State& state) {
    Orvel o;
    for (auto _ : state) {
        double p = 0.975;
        benchmark::DoNotOptimize(o.STAT_TINV(p, 7.5));
    }
}
BENCHMARK(BM_TQuantile);

}  // namespace
