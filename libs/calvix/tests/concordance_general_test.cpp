// Generalised concordance correlation, one distance function at a time and all seven at once,
// against R's brute-force evaluation over all pairs, Lin's coefficient, the small worked example and
// the behaviour at degenerate inputs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "calvix/Orvel.h"
#include "reference_fixture.h"

using namespace calvix;

namespace {

using testdata::sameBits;

constexpr double kCaller = -777.25;
// Count argument meaning "all the values given".
constexpr int32_t kAll = std::numeric_limits<int32_t>::min();

struct Result {
    double rg = kCaller, se_rg = kCaller, z = kCaller, se_z = kCaller, z_lcl = kCaller, z_ucl = kCaller,
           lcl = kCaller, ucl = kCaller;
    std::array<double, 8> all() const { return {rg, se_rg, z, se_z, z_lcl, z_ucl, lcl, ucl}; }
};
const char* const kNames[8] = {"rg", "se_rg", "z", "se_z", "z_lcl", "z_ucl", "lcl", "ucl"};

Result gccc(const std::vector<double>& x, const std::vector<double>& y, int32_t code, double P,
            int32_t n = kAll) {
    Orvel o;
    Result r;
    const Array<double> ax = Array<double>::fromVector(1, x), ay = Array<double>::fromVector(1, y);
    const int32_t count = n == kAll ? static_cast<int32_t>(x.size()) : n;
    o.STAT_GCCC(count, ax, ay, r.rg, r.se_rg, r.z, r.se_z, r.z_lcl, r.z_ucl, r.lcl, r.ucl, code, P);
    return r;
}

// The eight result arrays of the all-variants member.
struct Arrays {
    std::array<Array<double>, 8> a;
    explicit Arrays(int32_t lower = 1, int32_t upper = 7) {
        for (auto& e : a) {
            e.redim(lower, upper);
            for (int32_t i = lower; i <= upper; ++i) e(i) = kCaller;
        }
    }
    void run(const std::vector<double>& x, const std::vector<double>& y, double P, int32_t n = kAll) {
        Orvel o;
        const Array<double> ax = Array<double>::fromVector(1, x), ay = Array<double>::fromVector(1, y);
        const int32_t count = n == kAll ? static_cast<int32_t>(x.size()) : n;
        o.STAT_GCCC2(count, ax, ay, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], P);
    }
};

void expectSame(const Result& got, const Result& want, double tol, const std::string& what) {
    const auto g = got.all(), w = want.all();
    for (int k = 0; k < 8; ++k) {
        if (std::isnan(w[k]))
            EXPECT_TRUE(std::isnan(g[k])) << what << " " << kNames[k];
        else
            EXPECT_NEAR(g[k], w[k], tol * std::max(1.0, std::fabs(w[k]))) << what << " " << kNames[k];
    }
}

std::vector<double> column(const testdata::Rows& rows, std::size_t c) {
    std::vector<double> out;
    for (const auto& r : rows) out.push_back(r[c]);
    return out;
}

const std::vector<double> kX{1, 2, 3, 4, 5}, kY{2, 1, 4, 3, 5};

struct Reference : ::testing::Test {
    const std::map<std::string, testdata::Rows>& all = testdata::cached("concordance_r.txt");
    static const char* data(int ds) {
        return ds == 1 ? "data_agree" : ds == 2 ? "data_outliers" : "data_small";
    }
    std::vector<double> x(int ds) const { return column(testdata::section(all, data(ds)), 0); }
    std::vector<double> y(int ds) const { return column(testdata::section(all, data(ds)), 1); }
    static Result fromRow(const std::vector<double>& row) {
        return {row[3], row[4], row[5], row[6], row[7], row[8], row[9], row[10]};
    }
};

TEST_F(Reference, EveryDistanceMatchesBruteForceInR) {
    for (const auto& row : testdata::section(all, "gccc")) {
        const int ds = static_cast<int>(row[0]);
        const auto code = static_cast<int32_t>(row[1]);
        const Result got = gccc(x(ds), y(ds), code, row[2]);
        // Limits use the library's t quantile, which agrees with R's to about 1E-9.
        expectSame(
            got, fromRow(row), 1e-8,
            "data " + std::to_string(ds) + " code " + std::to_string(code) + " P " + std::to_string(row[2]));
    }
}

TEST_F(Reference, SquaredDistanceIsLinsCoefficientWithDivisorN) {
    for (const auto& row : testdata::section(all, "lin_divisor_n")) {
        const int ds = static_cast<int>(row[0]);
        EXPECT_NEAR(gccc(x(ds), y(ds), 1, 0).rg, row[1], 1e-13);
    }
}

// Element k of the all-variants member is the single-variant result of its code, each element
// independent of the others.
TEST_F(Reference, AllVariantsMatchOneAtATime) {
    struct Map {
        int32_t code;
        bool ownP;
    } const map[7] = {{1, true}, {2, true}, {3, true}, {4, true}, {5, false}, {5, true}, {6, true}};
    for (int ds : {1, 2})
        for (double P : {1.5, 0.5, 2.0}) {
            Arrays arr;
            arr.run(x(ds), y(ds), P);
            for (int k = 1; k <= 7; ++k) {
                const Result one = gccc(x(ds), y(ds), map[k - 1].code, map[k - 1].ownP ? P : 1.0);
                const auto w = one.all();
                for (int j = 0; j < 8; ++j)
                    EXPECT_TRUE(sameBits(arr.a[j](k), w[j]))
                        << "data " << ds << " P " << P << " element " << k << " " << kNames[j];
            }
        }
}

TEST(GeneralisedConcordance, WorkedExample) {
    struct Case {
        int32_t code;
        double P, rg;
    } cases[] = {{1, 0, 0.8}, {2, 0, 0.5}, {3, 1, 0.5}, {3, 2, 0.8},
                 {4, 0, 0.8}, {5, 1, 0.5}, {5, 2, 0.8}, {6, 0, 0.8}};
    for (const auto& c : cases)
        EXPECT_NEAR(gccc(kX, kY, c.code, c.P).rg, c.rg, 1e-14) << c.code << " " << c.P;
    EXPECT_NEAR(gccc(kX, kY, 1, 0).z, std::log(3.0), 1e-14);

    // No value lies beyond the cut-off here: the robust variants equal the plain ones.
    Arrays arr;
    arr.run(kX, kY, 2);
    const double want[8] = {0, 0.8, 0.5, 0.8, 0.8, 0.5, 0.8, 0.8};
    for (int k = 1; k <= 7; ++k) EXPECT_NEAR(arr.a[0](k), want[k], 1e-14) << k;
}

TEST_F(Reference, DistanceIdentities) {
    for (int ds : {1, 2}) {
        const auto& X = x(ds);
        const auto& Y = y(ds);
        expectSame(gccc(X, Y, 3, 2), gccc(X, Y, 1, 0), 1e-12, "power 2 = square");
        expectSame(gccc(X, Y, 3, 1), gccc(X, Y, 2, 0), 1e-12, "power 1 = absolute");
        expectSame(gccc(X, Y, 5, 2), gccc(X, Y, 4, 0), 1e-12, "truncated power 2 = truncated square");
        Arrays one, two;
        one.run(X, Y, 1);
        two.run(X, Y, 2);
        for (int j = 0; j < 8; ++j) {
            EXPECT_NEAR(one.a[j](3), one.a[j](2), 1e-12);
            EXPECT_NEAR(one.a[j](6), one.a[j](5), 1e-12);
            EXPECT_NEAR(two.a[j](3), two.a[j](1), 1e-12);
            EXPECT_NEAR(two.a[j](6), two.a[j](4), 1e-12);
            EXPECT_TRUE(sameBits(one.a[j](5), two.a[j](5)));  // element 5 ignores P
        }
    }
}

TEST(GeneralisedConcordance, UnknownCodeChangesNothing) {
    for (int32_t code : {0, 7, -1}) {
        const Result r = gccc(kX, kY, code, 1);
        for (double v : r.all()) EXPECT_TRUE(sameBits(v, kCaller)) << code;
    }
}

TEST(GeneralisedConcordance, NegativeCountFailsAndChangesNothing) {
    Orvel o;
    Result r;
    const Array<double> ax(1, {1.0, 2.0}), ay(1, {2.0, 1.0});
    EXPECT_THROW(o.STAT_GCCC(-1, ax, ay, r.rg, r.se_rg, r.z, r.se_z, r.z_lcl, r.z_ucl, r.lcl, r.ucl, 1, 1),
                 OrvelError);
    for (double v : r.all()) EXPECT_TRUE(sameBits(v, kCaller));
    Arrays arr;
    EXPECT_THROW(arr.run({1, 2}, {2, 1}, 1, -4), OrvelError);
    for (const auto& a : arr.a)
        for (int32_t k = 1; k <= 7; ++k) EXPECT_TRUE(sameBits(a(k), kCaller));
}

TEST(GeneralisedConcordance, FewPairs) {
    // Two pairs: the t quantile with 0 degrees of freedom fails and stays 0, so the limits collapse.
    for (int32_t code = 1; code <= 6; ++code) {
        const Result r = gccc({1, 3}, {2, 5}, code, 1.5);
        EXPECT_EQ(r.z_lcl, r.z) << code;
        EXPECT_EQ(r.z_ucl, r.z) << code;
        EXPECT_EQ(r.lcl, r.ucl) << code;
        EXPECT_NEAR(r.lcl, r.rg, 1e-12) << code;
    }
    Arrays arr;
    arr.run({1, 3}, {2, 5}, 1.5);
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(arr.a[4](k), arr.a[2](k)) << k;
        EXPECT_EQ(arr.a[5](k), arr.a[2](k)) << k;
    }
    // One pair and none: the U-statistics divide 0 by 0.
    for (int32_t n : {0, 1})
        for (int32_t code = 1; code <= 6; ++code)
            EXPECT_TRUE(std::isnan(gccc({1, 3}, {2, 5}, code, 1.5, n).rg)) << n << " " << code;
}

TEST(GeneralisedConcordance, SecondSeriesAllZero) {
    const std::vector<double> x{1, 2.5, 3, 4.5, 6, 2}, zero(6, 0.0);
    for (int32_t code = 1; code <= 6; ++code) {
        const Result r = gccc(x, zero, code, 1.5);
        const auto v = r.all();
        for (int k = 0; k < 8; ++k) EXPECT_EQ(v[k], 0.0) << code << " " << kNames[k];
    }
}

TEST(GeneralisedConcordance, PerfectAgreement) {
    const std::vector<double> x{1, 2, 3, 4, 5};
    const Result r = gccc(x, x, 1, 0);
    ASSERT_EQ(r.rg, 1.0);
    EXPECT_TRUE(sameBits(r.z, kCaller));
    EXPECT_TRUE(std::isinf(r.se_z) || std::isnan(r.se_z));
}

// Values far below zero, the first method's farther, make the cut-off negative: every term of the
// truncated variants is beyond it.
TEST(GeneralisedConcordance, NegativeCutOff) {
    std::vector<double> x, y;
    for (int i = 1; i <= 21; ++i) {
        x.push_back(-300.0 - (i * 7 % 11));
        y.push_back(-100.0 - (i * 5 % 13));
    }
    EXPECT_EQ(gccc(x, y, 4, 0).rg, 0.0);
    EXPECT_EQ(gccc(x, y, 5, 1.5).rg, 0.0);
}

// Where an element's coefficient is 0 its variance is not formed, and the all-variants member
// carries the last one formed by an earlier element, while the single member gives 0.
TEST(GeneralisedConcordance, AllVariantsCarryTheLastVarianceFormed) {
    std::vector<double> x, y;
    for (int i = 1; i <= 21; ++i) {
        x.push_back(-300.0 - (i * 7 % 11));
        y.push_back(-100.0 - (i * 5 % 13));
    }
    // With every value below zero and the first method farther, the absolute distance also gives 0.
    struct Case {
        int k;         // element
        int32_t code;  // single-member equivalent
        double P;
        int carries;  // element whose standard error it repeats, or 0 for its own
    } cases[] = {{1, 1, 1.5, 0}, {2, 2, 1.5, 1}, {3, 3, 1.5, 0}, {4, 4, 1.5, 3},
                 {5, 5, 1.0, 3}, {6, 5, 1.5, 3}, {7, 6, 1.5, 0}};
    Arrays arr;
    arr.run(x, y, 1.5);
    for (const auto& c : cases) {
        const Result one = gccc(x, y, c.code, c.P);
        EXPECT_TRUE(sameBits(arr.a[0](c.k), one.rg)) << c.k;
        if (c.carries == 0) {
            EXPECT_NE(one.se_rg, 0.0) << c.k;
            EXPECT_TRUE(sameBits(arr.a[1](c.k), one.se_rg)) << c.k;
            continue;
        }
        EXPECT_EQ(one.rg, 0.0) << c.k;
        EXPECT_EQ(one.se_rg, 0.0) << c.k;
        EXPECT_EQ(one.lcl, 0.0) << c.k;
        EXPECT_TRUE(sameBits(arr.a[1](c.k), arr.a[1](c.carries))) << c.k;
        EXPECT_TRUE(sameBits(arr.a[3](c.k), arr.a[1](c.carries))) << c.k;  // se_z = se_rg / (1 - 0)
        EXPECT_LT(arr.a[6](c.k), 0) << c.k;
        EXPECT_GT(arr.a[7](c.k), 0) << c.k;
    }
}

TEST_F(Reference, ResultArraysOfOtherShapes) {
    const auto X = x(2), Y = y(2);
    Arrays full;
    full.run(X, Y, 1.5);
    // Indices 0..7: element 0 is left alone.
    Arrays wide(0, 7);
    wide.run(X, Y, 1.5);
    for (int j = 0; j < 8; ++j) {
        EXPECT_TRUE(sameBits(wide.a[j](0), kCaller));
        for (int k = 1; k <= 7; ++k) EXPECT_TRUE(sameBits(wide.a[j](k), full.a[j](k)));
    }
    // Indices 1..6: element 7 is written nowhere and nothing fails.
    Arrays narrow(1, 6);
    EXPECT_NO_THROW(narrow.run(X, Y, 1.5));
    for (int j = 0; j < 8; ++j)
        for (int k = 1; k <= 6; ++k) EXPECT_TRUE(sameBits(narrow.a[j](k), full.a[j](k)));
    // Only rg too short: element 7's variance is the one element 6 left, z and se_z stay the
    // caller's, and the limits are formed from those.
    Arrays shortRg;
    shortRg.a[0].redim(1, 6);
    shortRg.run(X, Y, 1.5);
    EXPECT_TRUE(sameBits(shortRg.a[1](7), full.a[1](6)));
    EXPECT_TRUE(sameBits(shortRg.a[2](7), kCaller));
    EXPECT_TRUE(sameBits(shortRg.a[3](7), kCaller));
    const double t = (full.a[5](7) - full.a[2](7)) / full.a[3](7);  // the t quantile of these n
    EXPECT_NEAR(shortRg.a[4](7), kCaller - t * kCaller, 1e-9);
    EXPECT_NEAR(shortRg.a[5](7), kCaller + t * kCaller, 1e-9);
    // Unallocated result arrays fail only their own statements.
    Arrays none;
    none.a[6].erase();
    none.a[7].erase();
    EXPECT_NO_THROW(none.run(X, Y, 1.5));
    for (int k = 1; k <= 7; ++k) EXPECT_TRUE(sameBits(none.a[0](k), full.a[0](k)));
}

}  // namespace
