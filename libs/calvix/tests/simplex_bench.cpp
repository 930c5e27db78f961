// Time of one least-cost ration programme of the optimizer's shape: 20 feeds, 17 "<=" rows and
// 13 ">=" rows (the same programme as tests/gen/simplex_bench.lp, for comparison with glpsol).
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calvix/Orvel.h"

namespace {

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

}  // namespace
