// Shapiro-Wilk W and its significance against R's shapiro.test and SciPy's shapiro (fixtures from
// tests/gen/shapiro_wilk_reference.*), the fault codes, censoring and the limits of W.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "calvix/Orvel.h"
#include "reference_fixture.h"

using namespace calvix;

namespace {

using testdata::arr;
using testdata::faultOf;

struct Result {
    double W = 0, p = -1;
    int32_t fault = -1;
    bool init = false;
    Array<double> a;
};

struct ShapiroWilk : ::testing::Test {
    Orvel o;
    // A complete sample unless n1 says otherwise; sw < 0 asks only for the significance of -sw.
    Result run(const std::vector<double>& x, int32_t n1 = -1, int32_t n2 = -1, double sw = 0) {
        Result r;
        const int32_t n = static_cast<int32_t>(x.size());
        if (n1 < 0) n1 = n;
        if (n2 < 0) n2 = n / 2;
        r.a = Array<double>(1, std::max(n2, 1));
        r.W = sw;
        o.STAT_ShapiroWilk(r.init, arr(x), n, n1, n2, r.a, r.W, r.p, r.fault);
        return r;
    }
};

std::vector<double> normalSample(int n, unsigned seed) {
    std::mt19937 g(seed);
    std::normal_distribution<double> d(0, 1);
    std::vector<double> v(n);
    for (double& e : v) e = d(g);
    return v;
}

// The normal quantiles come from AS 111 (about seven digits), the reference tools use exact ones.
// R works in double precision and, beyond three values, agrees to a few parts in 1E-7 in the
// significance, close enough to catch a slip in the last digit of a polynomial coefficient; its
// three-value case uses unrounded constants. SciPy wraps a single-precision routine.
TEST_F(ShapiroWilk, MatchesRAndSciPy) {
    for (const char* file : {"shapiro_wilk_r.txt", "shapiro_wilk_scipy.txt"}) {
        const auto rows = testdata::section(testdata::cached(file), "sw");
        ASSERT_EQ(rows.size() % 2, 0u);
        for (std::size_t i = 0; i < rows.size(); i += 2) {
            const auto& x = rows[i];
            const double W = rows[i + 1][0], p = rows[i + 1][1];
            SCOPED_TRACE(std::string(file) + " n " + std::to_string(x.size()));
            const Result r = run(x);
            EXPECT_EQ(r.fault, 0);
            EXPECT_TRUE(r.init);
            const bool exact = std::string(file) == "shapiro_wilk_r.txt" && x.size() > 3;
            EXPECT_NEAR(r.W, W, exact ? 1e-8 : x.size() == 3 ? 2e-5 : 2e-6);
            EXPECT_NEAR(r.p, p, exact ? 1e-9 + 2e-6 * p : 1e-5 + 1e-3 * p);
        }
    }
}

// Censored samples against the single-precision routine SciPy wraps: agreement to float rounding.
TEST_F(ShapiroWilk, CensoredSamplesMatchSciPy) {
    const auto rows = testdata::section(testdata::cached("shapiro_wilk_scipy.txt"), "censored");
    ASSERT_EQ(rows.size() % 2, 0u);
    for (std::size_t i = 0; i < rows.size(); i += 2) {
        const auto& x = rows[i];
        const int32_t n1 = static_cast<int32_t>(rows[i + 1][0]);
        SCOPED_TRACE("n " + std::to_string(x.size()) + " n1 " + std::to_string(n1));
        const Result r = run(x, n1);
        EXPECT_EQ(r.fault, static_cast<int32_t>(rows[i + 1][3]));
        EXPECT_NEAR(r.W, rows[i + 1][1], 2e-5);
        EXPECT_NEAR(r.p, rows[i + 1][2], 5e-5);
    }
}

TEST_F(ShapiroWilk, FaultCodes) {
    const std::vector<double> x20 = normalSample(20, 1), x50 = normalSample(50, 2);
    struct Case {
        const char* what;
        std::vector<double> x;
        int32_t n1, n2;
        int32_t fault;
        bool computed;
    } cases[] = {
        {"n 7 with 3 coefficients", normalSample(7, 3), 7, 3, 0, true},
        {"n 7 with 2 coefficients", normalSample(7, 3), 7, 2, 3, false},
        {"n 2", {1, 2}, 2, 1, 1, false},
        {"n 2 without coefficients: the length test comes first", {1, 2}, 2, 0, 3, false},
        {"n1 below 3", normalSample(25, 4), 2, 12, 1, false},
        {"censored 20", x20, 18, 10, 0, true},
        {"censoring below 20 values", normalSample(19, 5), 18, 9, 4, false},
        {"n1 above n", normalSample(10, 6), 11, 5, 4, false},
        {"82 % censored", x50, 9, 25, 5, false},
        {"exactly 80 % censored is still accepted", x50, 10, 25, 0, true},
        {"equal smallest values",
         {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 7, 9},
         18,
         10,
         6,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = run(c.x, c.n1, c.n2);
        EXPECT_EQ(r.fault, c.fault);
        if (c.computed) {
            EXPECT_GT(r.W, 0.5);
            EXPECT_LT(r.W, 1);
            EXPECT_GT(r.p, 0);
            EXPECT_LE(r.p, 1);
        } else {
            EXPECT_EQ(r.W, 1);
            EXPECT_EQ(r.p, 1);
        }
    }
}

TEST_F(ShapiroWilk, CoefficientsAreComputedOnceAndReused) {
    const Result three = run({2.1, 0.4, 3.9});
    EXPECT_TRUE(three.init);
    EXPECT_EQ(three.a(1), 0.70711);

    const std::vector<double> x = normalSample(30, 7), y = normalSample(30, 8);
    Result first = run(x);
    // Reusing the coefficients of the same n gives what computing them afresh gives.
    bool init = true;
    double W = 0, p = 0;
    int32_t fault = -1;
    o.STAT_ShapiroWilk(init, arr(y), 30, 30, 15, first.a, W, p, fault);
    const Result fresh = run(y);
    EXPECT_EQ(W, fresh.W);
    EXPECT_EQ(p, fresh.p);
    // A longer coefficient array does not change them: only n/2 enter the normalisation.
    const Result longer = run(x, 30, 17);
    EXPECT_EQ(longer.fault, 0);
    EXPECT_NEAR(longer.W, first.W, 1e-15);
    for (int i = 1; i <= 15; ++i) EXPECT_NEAR(longer.a(i), first.a(i), 1e-15);
}

TEST_F(ShapiroWilk, OrderAndShiftDoNotMatterAndDataStay) {
    std::vector<double> x = normalSample(40, 9);
    const Array<double> data = arr(x), kept = data;
    bool init = false;
    Array<double> a(1, 20);
    double W = 0, p = 0;
    int32_t fault = -1;
    o.STAT_ShapiroWilk(init, data, 40, 40, 20, a, W, p, fault);
    EXPECT_EQ(data, kept);
    std::vector<double> sorted = x, shifted = x;
    std::sort(sorted.begin(), sorted.end());
    for (double& v : shifted) v -= 250;
    EXPECT_NEAR(run(sorted).W, W, 1e-14);
    EXPECT_NEAR(run(shifted).W, W, 1e-12);
}

TEST_F(ShapiroWilk, SignificanceOfAGivenW) {
    // Only the significance of -SW: the data values do not matter.
    const Result a = run(normalSample(30, 10), -1, -1, -0.95), b = run(normalSample(30, 11), -1, -1, -0.95);
    EXPECT_EQ(a.fault, 0);
    EXPECT_EQ(a.W, 0.95);
    EXPECT_EQ(a.p, b.p);
    EXPECT_GT(a.p, 0.1);
    EXPECT_LT(a.p, 0.3);
    // n = 4 with W = 0.2: below the smallest W the approximation covers.
    const Result low = run({1, 2, 3, 5}, -1, -1, -0.2);
    EXPECT_EQ(low.fault, 0);
    EXPECT_EQ(low.p, 1e-19);
    // Three values: the exact formula, PI6 (asin(sqrt(W)) - STQR), worked by hand.
    for (const auto& [w, p] : {std::pair{0.9, 0.3855007847447577}, {0.8, 0.11449741793550357}}) {
        const Result three = run({5, 1, 3}, -1, -1, -w);
        EXPECT_EQ(three.fault, 0);
        EXPECT_NEAR(three.p, p, 1e-14) << w;
    }
    // A W above 1 is no Shapiro-Wilk statistic.
    EXPECT_THROW(run(normalSample(10, 12), -1, -1, -1.2), OrvelError);
}

// A perfect fit has significance 1; the exact three-value formula never goes below 0.
TEST_F(ShapiroWilk, SignificanceStaysWithinZeroAndOne) {
    for (int n : {4, 9, 20, 300}) {
        const Result r = run(normalSample(n, 13), -1, -1, -1);
        EXPECT_EQ(r.fault, 0) << n;
        EXPECT_EQ(r.W, 1) << n;
        EXPECT_EQ(r.p, 1) << n;
    }
    const Result evenlySpaced = run({1, 2, 3});
    EXPECT_NEAR(evenlySpaced.W, 1, 1e-12);
    EXPECT_NEAR(evenlySpaced.p, 1, 1e-6);
    EXPECT_LE(evenlySpaced.p, 1);
    const Result lowest = run({0, 0, 1});  // W = 3/4, the smallest possible for three values
    EXPECT_NEAR(lowest.W, 0.75, 1e-5);
    EXPECT_GE(lowest.p, 0);
    EXPECT_LT(lowest.p, 1e-5);
    // A sample shaped exactly like its coefficients fits perfectly.
    const Result coef = run(normalSample(12, 14));
    std::vector<double> fit;
    for (int i = 6; i >= 1; --i) fit.push_back(-coef.a(i));
    for (int i = 1; i <= 6; ++i) fit.push_back(coef.a(i));
    const Result perfect = run(fit);
    EXPECT_NEAR(perfect.W, 1, 1e-12);
    EXPECT_GE(perfect.p, 0.99);
    EXPECT_LE(perfect.p, 1);
}

// A value that does not compare cannot be sorted: the call fails before it writes anything, also
// when only the significance of a given W is asked for.
TEST_F(ShapiroWilk, RefusesValuesThatDoNotCompare) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double sw : {0.0, 0.5, -0.9}) {
        for (const std::vector<double>& x : {std::vector<double>{1, 2, nan, 4, 5}, {nan, 1, 2}}) {
            SCOPED_TRACE(std::to_string(sw) + " n " + std::to_string(x.size()));
            bool init = false;
            Array<double> a(1, 2);
            double W = sw, p = -3;
            int32_t fault = -4;
            EXPECT_EQ(faultOf([&] {
                          o.STAT_ShapiroWilk(init, arr(x), static_cast<int32_t>(x.size()),
                                             static_cast<int32_t>(x.size()), 2, a, W, p, fault);
                      }),
                      fault::InvalidCall);
            EXPECT_EQ(W, sw);
            EXPECT_EQ(p, -3);
            EXPECT_EQ(fault, -4);
            EXPECT_FALSE(init);
        }
    }
    // Only elements 1..n are read: a value that does not compare beyond them is never seen.
    Result beyond;
    std::vector<double> x = {0.3, 1.9, 1.1, 2.8, 0.7, 4.4, std::numeric_limits<double>::quiet_NaN()};
    bool init = false;
    Array<double> a(1, 3);
    o.STAT_ShapiroWilk(init, arr(x), 6, 6, 3, a, beyond.W, beyond.p, beyond.fault);
    x.pop_back();
    EXPECT_EQ(beyond.fault, 0);
    EXPECT_EQ(beyond.W, run(x).W);
}

TEST_F(ShapiroWilk, BeyondFiveThousandValuesStillComputes) {
    for (const auto& [n, fault] : {std::pair{5000, 0}, {5001, 2}, {6000, 2}}) {
        const Result r = run(normalSample(n, 15));
        EXPECT_EQ(r.fault, fault) << n;
        EXPECT_GT(r.W, 0.99) << n;
        EXPECT_GT(r.p, 0.001) << n;
    }
}

TEST_F(ShapiroWilk, Polynomial) {
    const Array<double> c = arr({1, 2, 3});
    EXPECT_EQ(o.STAT_Poly(c, 3, 2), 17);
    EXPECT_EQ(o.STAT_Poly(c, 2, 2), 5);
    EXPECT_EQ(o.STAT_Poly(c, 1, 123), 1);
    EXPECT_THROW(o.STAT_Poly(c, 4, 2), OrvelError);
}

}  // namespace
