// Robust scale estimators Qn and Sn and their building blocks, against robustbase's raw Qn and Sn
// (constant 1, no small-sample correction; tests/gen/robust_scale_reference.R) with the published
// consistency constants and small-sample factors applied here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "calvix/Orvel.h"
#include "reference_fixture.h"

using namespace calvix;

namespace {

using testdata::arr;
using testdata::faultOf;
using testdata::size;

// Published small-sample factors of Qn (dn) and Sn (cn).
double dn(int n) {
    const double table[] = {0, 0, 0.399, 0.994, 0.512, 0.844, 0.611, 0.857, 0.669, 0.872};
    if (n <= 9) return table[n];
    return n % 2 ? n / (n + 1.4) : n / (n + 3.8);
}
double cn(int n) {
    const double table[] = {0, 1, 0.743, 1.851, 0.954, 1.351, 0.993, 1.198, 1.005, 1.131};
    if (n <= 9) return table[n];
    return n % 2 ? n / (n - 0.9) : 1.0;
}

struct RobustScale : ::testing::Test {
    Orvel o;
    double qn(const std::vector<double>& x) { return o.Robust_Qn(arr(x), size(x)); }
    double sn(const std::vector<double>& x) { return o.Robust_Sn(arr(x), size(x)); }
};

// robustbase hands its raw Qn back through single precision, so Qn agrees to float rounding only.
TEST_F(RobustScale, QnAndSnMatchRobustbase) {
    const auto& rows = testdata::section(testdata::cached("robust_scale_r.txt"), "raw");
    ASSERT_EQ(rows.size() % 2, 0u);
    for (std::size_t i = 0; i < rows.size(); i += 2) {
        const auto& x = rows[i];
        const int n = static_cast<int>(rows[i + 1][0]);
        ASSERT_EQ(size(x), n);
        SCOPED_TRACE("n " + std::to_string(n));
        EXPECT_NEAR(qn(x), dn(n) * 2.2219 * rows[i + 1][1], 1e-7 * (1 + rows[i + 1][1]));
        EXPECT_NEAR(sn(x), cn(n) * 1.1926 * rows[i + 1][2], 1e-12 * (1 + rows[i + 1][2]));
    }
}

// Straight from the definitions, O(n^2): the k-th smallest pairwise distance, and the low median
// of the high medians of each value's distances.
double qnRaw(const std::vector<double>& x) {
    const std::size_t n = x.size();
    if (n < 2) return 0;
    std::vector<double> d;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) d.push_back(std::fabs(x[i] - x[j]));
    std::sort(d.begin(), d.end());
    const std::size_t h = n / 2 + 1;
    return d[h * (h - 1) / 2 - 1];
}
double snRaw(const std::vector<double>& x) {
    const std::size_t n = x.size();
    std::vector<double> rows;
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<double> d;
        for (std::size_t j = 0; j < n; ++j) d.push_back(std::fabs(x[i] - x[j]));
        std::sort(d.begin(), d.end());
        rows.push_back(d[n / 2]);
    }
    std::sort(rows.begin(), rows.end());
    return rows[(n + 1) / 2 - 1];
}

TEST_F(RobustScale, FastAlgorithmsAgreeWithTheDefinitions) {
    std::mt19937 g(29);
    std::normal_distribution<double> normal(0, 1);
    for (int n = 1; n <= 90; ++n) {
        for (int ties = 0; ties < 2; ++ties) {
            std::vector<double> x(n);
            for (double& v : x) v = ties ? double(g() % 6) : normal(g);
            EXPECT_EQ(qn(x), dn(n) * 2.2219 * qnRaw(x)) << n << " ties " << ties;
            EXPECT_EQ(sn(x), cn(n) * 1.1926 * snRaw(x)) << n << " ties " << ties;
        }
    }
}

TEST_F(RobustScale, SmallSamplesUseTheirFactors) {
    EXPECT_EQ(qn({4.5}), 0);
    EXPECT_EQ(sn({4.5}), 0);
    EXPECT_DOUBLE_EQ(qn({5, 2}), 0.399 * 2.2219 * 3);
    EXPECT_DOUBLE_EQ(sn({5, 2}), 0.743 * 1.1926 * 3);
    // Three values: the smaller gap of the sorted sample.
    EXPECT_DOUBLE_EQ(qn({10, 1, 4}), 0.994 * 2.2219 * 3);
    EXPECT_DOUBLE_EQ(sn({10, 1, 4}), 1.851 * 1.1926 * 3);
    // 1..n: Qn's raw value is the k-th smallest distance, Sn's the low median of row high medians.
    struct Case {
        int n;
        double qnRaw, dn, snRaw, cn;
    } cases[] = {{9, 2, 0.872, 2, 1.131}, {10, 2, 10 / 13.8, 3, 1}, {11, 2, 11 / 12.4, 3, 11 / 10.1}};
    for (const auto& c : cases) {
        std::vector<double> x(c.n);
        std::iota(x.begin(), x.end(), 1.0);
        EXPECT_NEAR(qn(x), c.dn * 2.2219 * c.qnRaw, 1e-12) << c.n;
        EXPECT_NEAR(sn(x), c.cn * 1.1926 * c.snRaw, 1e-12) << c.n;
    }
}

TEST_F(RobustScale, EstimatorsIgnoreOrderSignAndWholeShifts) {
    std::mt19937 g(11);
    for (int n : {2, 3, 4, 7, 12, 25, 64, 201}) {
        std::vector<double> x(n);
        for (double& v : x) v = double(g() % 50);  // whole numbers, many ties
        const double q = qn(x), s = sn(x);
        std::vector<double> rev(x.rbegin(), x.rend()), neg = x, shifted = x;
        for (double& v : neg) v = -v;
        for (double& v : shifted) v += 1000;
        for (const auto* y : {&rev, &neg, &shifted}) {
            EXPECT_EQ(qn(*y), q) << n;
            EXPECT_EQ(sn(*y), s) << n;
        }
        const std::vector<double> same(n, 3.25);
        EXPECT_EQ(qn(same), 0);
        EXPECT_EQ(sn(same), 0);
    }
}

// Far beyond 32767 values: for 1..n the number of pairs at distance d is n - d, so the k-th smallest
// distance is known in closed form.
TEST_F(RobustScale, QnTakesLargeSamples) {
    const int64_t n = 40001;
    std::vector<double> x(n);
    for (int64_t i = 0; i < n; ++i) x[i] = double((i * 7919) % n + 1);  // 1..n scrambled
    const int64_t h = n / 2 + 1, k = h * (h - 1) / 2;
    int64_t d = 0, count = 0;
    while (count < k) count += n - ++d;
    EXPECT_NEAR(qn(x), dn(int(n)) * 2.2219 * double(d), 1e-9);
    EXPECT_GT(sn(x), 0);
}

TEST_F(RobustScale, SortGivesAscendingCopy) {
    for (const std::vector<double>& v : {std::vector<double>{9, 7, 5, 3, 1},
                                         {2, 2, 1, 3, 1, 2, 3, 3},
                                         {4},
                                         {-1.5, 8, 0, -1.5, 1e300, -1e300}}) {
        const Array<double> a = arr(v), a0 = a;
        Array<double> b(1, size(v));
        o.Robust_sort(a, size(v), b);
        std::vector<double> want = v;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(b.values(), want);
        EXPECT_EQ(a, a0);
    }
}

TEST_F(RobustScale, PullSelectsWithoutChangingTheArray) {
    std::mt19937 g(3);
    std::vector<double> v(101);
    for (double& e : v) e = double(g() % 40);
    const Array<double> a = arr(v), a0 = a;
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    for (int k : {1, 2, 50, 51, 100, 101}) EXPECT_EQ(o.Robust_Pull(a, 101, k), sorted[k - 1]) << k;
    EXPECT_EQ(a, a0);
}

// Definition: the smallest value whose cumulative weight exceeds half of the total.
double highMedian(std::vector<double> a, std::vector<int32_t> w) {
    std::vector<std::size_t> idx(a.size());
    std::iota(idx.begin(), idx.end(), 0);
    std::sort(idx.begin(), idx.end(), [&](auto i, auto j) { return a[i] < a[j]; });
    const int64_t total = std::accumulate(w.begin(), w.end(), int64_t(0));
    int64_t cum = 0;
    for (std::size_t t = 0; t < idx.size(); ++t) {
        cum += w[idx[t]];
        if (2 * cum > total && (t + 1 == idx.size() || a[idx[t + 1]] != a[idx[t]])) return a[idx[t]];
    }
    return a[idx.back()];
}

TEST_F(RobustScale, WeightedHighMedian) {
    struct Case {
        std::vector<double> a;
        std::vector<int32_t> w;
        double want;
        std::vector<double> aAfter;
        std::vector<int32_t> wAfter;
    } cases[] = {{{1, 2, 3}, {1, 1, 1}, 2, {1, 2, 3}, {1, 1, 1}},
                 {{1, 2}, {1, 1}, 2, {1, 2}, {1, 1}},
                 {{3, 1, 2}, {1, 3, 1}, 1, {1, 1, 2}, {3, 3, 1}}};
    for (const auto& c : cases) {
        Array<double> a = arr(c.a);
        Array<int32_t> w = Array<int32_t>::fromVector(1, c.w);
        EXPECT_EQ(o.Robust_Whimed(a, w, size(c.a)), c.want);
        EXPECT_EQ(a.values(), c.aAfter);
        EXPECT_EQ(w.values(), c.wAfter);
    }
    std::mt19937 g(5);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = 1 + int(g() % 30);
        std::vector<double> a(n);
        std::vector<int32_t> w(n);
        for (int i = 0; i < n; ++i) {
            a[i] = double(g() % 12);
            w[i] = 1 + int32_t(g() % 9);
        }
        Array<double> aa = arr(a);
        Array<int32_t> ww = Array<int32_t>::fromVector(1, w);
        EXPECT_EQ(o.Robust_Whimed(aa, ww, n), highMedian(a, w)) << trial;
    }
}

TEST_F(RobustScale, RunTimeFaults) {
    const Array<double> three = arr({1, 2, 3});
    Array<double> out(1, 3);
    EXPECT_EQ(faultOf([&] { o.Robust_Qn(three, 0); }), fault::Subscript);
    EXPECT_EQ(faultOf([&] { o.Robust_Sn(three, 4); }), fault::Subscript);
    EXPECT_EQ(faultOf([&] { o.Robust_sort(three, 0, out); }), fault::Subscript);
    EXPECT_EQ(faultOf([&] { o.Robust_Pull(three, 3, 4); }), fault::Subscript);
    EXPECT_EQ(faultOf([&] { o.Robust_Pull(three, 3, 0); }), fault::Subscript);
    // A NaN anywhere is refused by every member, and the caller's arrays stay as they were.
    for (const std::vector<double>& v :
         {std::vector<double>{1, std::nan(""), 2}, {std::nan(""), 5, 4}, {3, 1, std::nan("")}}) {
        const Array<double> x = arr(v);
        Array<double> b = arr({7, 7, 7}), w = x;
        Array<int32_t> iw = Array<int32_t>::fromVector(1, {1, 2, 3});
        EXPECT_EQ(faultOf([&] { o.Robust_Qn(x, 3); }), fault::InvalidCall);
        EXPECT_EQ(faultOf([&] { o.Robust_Sn(x, 3); }), fault::InvalidCall);
        EXPECT_EQ(faultOf([&] { o.Robust_Pull(x, 3, 2); }), fault::InvalidCall);
        EXPECT_EQ(faultOf([&] { o.Robust_sort(x, 3, b); }), fault::InvalidCall);
        EXPECT_EQ(faultOf([&] { o.Robust_Whimed(w, iw, 3); }), fault::InvalidCall);
        EXPECT_EQ(b.values(), std::vector<double>({7, 7, 7}));
        EXPECT_EQ(iw.values(), std::vector<int32_t>({1, 2, 3}));
        for (int i = 1; i <= 3; ++i) EXPECT_TRUE(w(i) == x(i) || (std::isnan(w(i)) && std::isnan(x(i))));
    }

    Array<double> a = arr({1, 2});
    Array<int32_t> zero = Array<int32_t>::fromVector(1, {0, 0});
    EXPECT_EQ(faultOf([&] { o.Robust_Whimed(a, zero, 2); }), fault::Subscript);
    Array<double> b = arr({1, 2});
    Array<int32_t> heavy = Array<int32_t>::fromVector(1, {2000000000, 2000000000});
    EXPECT_EQ(faultOf([&] { o.Robust_Whimed(b, heavy, 2); }), fault::Overflow);
}

}  // namespace
