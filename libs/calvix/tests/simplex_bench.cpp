// Time of the simplex on least-cost ration programmes: one of the optimizer's shape (20 feeds, 17
// "<=" rows and 13 ">=" rows, the same programme as tests/gen/simplex_bench.lp, for comparison
// with glpsol); the programmes the linear optimizer forms for its reference cases; and hard
// ration-shaped programmes of every outcome, degenerate and with rows from 1e-4 to 1e4, as the
// tests generate them, of the tests' size and larger.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calvix/Orvel.h"
#include "simplex_programmes.h"

namespace {

using calvix::testdata::LpArrays;

struct Programme {
    calvix::Array2<double> A;
    calvix::Array<double> c, b;
    calvix::Array<int32_t> md;
    double expected = 0;
};

Programme load() {
    std::ifstream f(std::string(CALVIX_TEST_DATA) + "/simplex_bench.txt");
    std::string line;
    int n = 0, k1 = 0, k2 = 0, k3 = 0, mx = 0;
    std::vector<double> c, b;
    std::vector<std::vector<double>> a;
    Programme p;
    auto nums = [](const std::string& l) {
        std::istringstream in(l.substr(2));
        std::vector<double> v;
        double d;
        while (in >> d) v.push_back(d);
        return v;
    };
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == 'P') std::istringstream(line.substr(2)) >> n >> k1 >> k2 >> k3 >> mx;
        if (line[0] == 'c') c = nums(line);
        if (line[0] == 'a') a.push_back(nums(line));
        if (line[0] == 'b') b = nums(line);
        if (line[0] == 'S') {
            std::istringstream in(line.substr(2));
            std::string status;
            in >> status >> p.expected;
        }
    }
    const int m = static_cast<int>(a.size());
    p.A.redim(0, m, 0, n);
    p.c.redim(0, n);
    p.b.redim(0, m);
    for (int i = 1; i <= m; ++i) {
        p.b(i) = b[i - 1];
        for (int j = 1; j <= n; ++j) p.A(i, j) = a[i - 1][j - 1];
    }
    for (int j = 1; j <= n; ++j) p.c(j) = c[j - 1];
    p.md = calvix::Array<int32_t>(0, {0, k1, k2, k3});
    return p;
}

void BM_SimplexRation30x20(benchmark::State& state) {
    const Programme p = load();
    calvix::Orvel orvel;
    std::string msg, output;
    calvix::Array<double> solution;
    double obj = 0;
    for (auto _ : state) {
        const bool ok = orvel.LP_SimplexMethod(p.A, p.c, p.b, p.md, false, msg, output, solution, obj);
        benchmark::DoNotOptimize(ok);
    }
    if (msg != "Optimal solution found" || std::fabs(obj - p.expected) > 1e-6 * std::fabs(p.expected))
        state.SkipWithError(("unexpected result: " + msg).c_str());
}
BENCHMARK(BM_SimplexRation30x20);

struct Set {
    std::vector<LpArrays> programmes;
    std::vector<bool> maximize;
};

void add(Set& set, const calvix::testdata::Lp& lp) {
    set.programmes.push_back(calvix::testdata::arraysOf(lp));
    set.maximize.push_back(lp.maximize);
}

// Every programme of the set solved once per iteration, as the optimizer calls the simplex (no
// report); the counter gives the time of one programme.
void solveAll(benchmark::State& state, const Set& set) {
    calvix::Orvel orvel;
    std::string msg;
    calvix::Array<double> solution;
    double obj = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < set.programmes.size(); ++k) {
            const LpArrays& p = set.programmes[k];
            const bool maximize = set.maximize[k];
            benchmark::DoNotOptimize(orvel.LP_SimplexMethod(p.A, p.c, p.b, p.md, maximize, msg, solution, obj));
        }
    }
    state.counters["per_programme"] = benchmark::Counter(
        static_cast<double>(set.programmes.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

Set rations(int count, const calvix::testdata::RationSize& size, uint64_t seed) {
    std::mt19937_64 rng(seed);
    Set set;
    for (int k = 0; k < count; ++k) add(set, calvix::testdata::rationProgramme(rng, size).lp);
    return set;
}

void BM_SimplexOptimizerProgrammes(benchmark::State& state) {
    Set set;
    for (const auto& lp : calvix::testdata::programmesOf("simplex_optimizer.txt")) add(set, lp);
    if (set.programmes.empty()) state.SkipWithError("simplex_optimizer.txt missing");
    solveAll(state, set);
}
BENCHMARK(BM_SimplexOptimizerProgrammes)->Unit(benchmark::kMillisecond);

// 2,000 of the tests' ration programmes: 6 to 40 feeds, 2 to 14 "<=" and 2 to 10 ">=" rows.
void BM_SimplexHardRations(benchmark::State& state) {
    solveAll(state, rations(2000, {}, 20261218));
}
BENCHMARK(BM_SimplexHardRations)->Unit(benchmark::kMillisecond);

// 50 large ones: 100 to 160 feeds, 20 to 40 "<=" and 15 to 30 ">=" rows.
void BM_SimplexLargeHardRations(benchmark::State& state) {
    calvix::testdata::RationSize size;
    size.feeds[0] = 100, size.feeds[1] = 160;
    size.maxima[0] = 20, size.maxima[1] = 40;
    size.minima[0] = 15, size.minima[1] = 30;
    solveAll(state, rations(50, size, 20261219));
}
BENCHMARK(BM_SimplexLargeHardRations)->Unit(benchmark::kMillisecond);

}  // namespace
