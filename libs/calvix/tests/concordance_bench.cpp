// Cost of the generalised concordance: quadratic in the number of pairs, every distance one call
// through the class; the seven-variant member runs seven such passes on one cut-off.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "calvix/Orvel.h"

using namespace calvix;

namespace {

void pairsOf(int32_t n, Array<double>& x, Array<double>& y) {
    x.redim(1, n);
    y.redim(1, n);
    for (int32_t i = 1; i <= n; ++i) {
        x(i) = 20 + 15 * std::sin(0.37 * i) + 0.01 * i;
        y(i) = x(i) + 2 * std::cos(1.3 * i);
    }
}

void BM_GeneralisedConcordance(benchmark::State& state) {
    Orvel o;
    Array<double> x, y;
    const auto n = static_cast<int32_t>(state.range(0));
    const auto code = static_cast<int32_t>(state.range(1));
    pairsOf(n, x, y);
    double rg = 0, se = 0, z = 0, sez = 0, zl = 0, zu = 0, l = 0, u = 0;
    for (auto _ : state) {
        o.STAT_GCCC(n, x, y, rg, se, z, sez, zl, zu, l, u, code, 1.5);
        benchmark::DoNotOptimize(rg);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_GeneralisedConcordance)->ArgsProduct({{50, 200, 800}, {1, 5, 6}});

void BM_AllVariants(benchmark::State& state) {
    Orvel o;
    Array<double> x, y;
    const auto n = static_cast<int32_t>(state.range(0));
    pairsOf(n, x, y);
    Array<double> out[8];
    for (auto& a : out) a.redim(1, 7);
    for (auto _ : state) {
        o.STAT_GCCC2(n, x, y, out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7], 1.5);
        benchmark::DoNotOptimize(out[0](7));
    }
}
BENCHMARK(BM_AllVariants)->Arg(50)->Arg(200);

void BM_SummaryConcordance(benchmark::State& state) {
    Orvel o;
    double v[33] = {};
    for (auto _ : state) {
        o.STAT_CCC(20, 0.9, 10, 10.5, 4, 5, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10],
                   v[11], v[12], v[13], v[14], v[15], v[16], 1, v[17], v[18], v[19], v[20], v[21], v[22],
                   v[23], v[24], v[25], v[26], v[27], v[28], v[29], v[30], v[31], v[32]);
        benchmark::DoNotOptimize(v[20]);
    }
}
BENCHMARK(BM_SummaryConcordance);

}  // namespace
