// Product-moment, Spearman and Kendall correlations with their tests against R (cor, cor.test, lm)
// and SciPy (pearsonr, spearmanr, kendalltau), the reversal of a ranking, the erfc fit, and the
// correlations' behaviour at degenerate input: they always return normally.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "calvix/Orvel.h"
#include "reference_fixture.h"

using namespace calvix;

namespace {

using testdata::arr;
using testdata::sameBits;

constexpr double kCaller = -777.25;

// The incomplete beta function carries about 3E-07 relative, the erfc fit 1.2E-07.
constexpr double kProbTol = 1e-6;

struct Pearson {
    double r = kCaller, t = kCaller, ProbT = kCaller, r2 = kCaller, Adjr2 = kCaller, z = kCaller;
};
struct Spearman {
    Array<double> wksp1, wksp2, idx;
    double D = kCaller, zd = kCaller, ProbD = kCaller, rs = kCaller, t = kCaller, Probrs = kCaller;
};
struct Kendall {
    double tau = kCaller, z = kCaller, ProbZ = kCaller;
};

struct RankCorrelation : ::testing::Test {
    Orvel o;
    std::vector<std::string> notes;
    void SetUp() override {
        o.setNotifier([this](const std::string&, const std::string& text, Icon) { notes.push_back(text); });
    }
    Pearson pearson(const Array<double>& x, const Array<double>& y, int32_t n) {
        Pearson p;
        o.Rank_Pearson(x, y, n, p.r, p.t, p.ProbT, p.r2, p.Adjr2, p.z);
        return p;
    }
    Spearman spearman(const Array<double>& a, const Array<double>& b, int32_t n, bool inv1 = false,
                      bool inv2 = false) {
        Spearman s;
        o.Rank_Spearman(a, b, n, s.wksp1, inv1, s.wksp2, inv2, s.idx, s.D, s.zd, s.ProbD, s.rs, s.t,
                        s.Probrs);
        return s;
    }
    Kendall kendall(const Array<double>& a, const Array<double>& b, int32_t n) {
        Kendall k;
        o.Rank_Kendall(a, b, n, k.tau, k.z, k.ProbZ);
        return k;
    }
};

struct Pairs {
    Array<double> x, y;
    int32_t n;
};
Pairs pairs(const std::map<std::string, testdata::Rows>& all, int k, int32_t take = 0) {
    std::vector<double> x, y;
    for (const auto& row : testdata::section(all, "data" + std::to_string(k))) {
        if (take && static_cast<int32_t>(x.size()) == take) break;
        x.push_back(row[0]);
        y.push_back(row[1]);
    }
    const auto n = static_cast<int32_t>(x.size());
    return {arr(x), arr(y), n};
}

const std::map<std::string, testdata::Rows>& rData() {
    return testdata::cached("rank_correlation_r.txt");
}
const std::map<std::string, testdata::Rows>& scipyData() {
    return testdata::cached("rank_correlation_scipy.txt");
}

TEST_F(RankCorrelation, ErfcFit) {
    for (double x : {-3.0, -1.2, -0.3, 0.0, 0.1, 0.7, 1.5, 2.5, 4.0, 6.0})
        EXPECT_NEAR(o.Error_Erfcc(x), std::erfc(x), 1.2e-7 * std::erfc(x)) << x;
    EXPECT_NEAR(o.Error_Erfcc(0.0), 1.00000003, 5e-9);  // the fit is not exact at 0
    for (double x : {0.2, 1.0, 3.3}) EXPECT_EQ(o.Error_Erfcc(-x), 2 - o.Error_Erfcc(x));
}

TEST_F(RankCorrelation, InvertReversesRanks) {
    Array<double> x(1, {1.0, 2.0, 3.0});
    o.Rank_Invert(x, 3);
    EXPECT_EQ(x.values(), (std::vector<double>{3, 2, 1}));
    Array<double> mid(0, {9.0, 1.5, 1.5, 3.0, 4.0});
    o.Rank_Invert(mid, 4);
    EXPECT_EQ(mid.values(), (std::vector<double>{9, 3.5, 3.5, 2, 1}));
    // Too short for n: the call fails, and what it wrote stays written.
    Array<double> shortOne(1, {1.0, 2.0});
    EXPECT_THROW(o.Rank_Invert(shortOne, 3), OrvelError);
    EXPECT_EQ(shortOne.values(), (std::vector<double>{3, 2}));
}

TEST_F(RankCorrelation, PearsonMatchesR) {
    for (const auto& row : testdata::section(rData(), "pearson")) {
        const Pairs d = pairs(rData(), static_cast<int>(row[0]));
        const Pearson p = pearson(d.x, d.y, d.n);
        EXPECT_NEAR(p.r, row[2], 1e-13);
        EXPECT_NEAR(p.t, row[3], 1e-11 * std::fabs(row[3]));
        EXPECT_NEAR(p.ProbT, row[4], kProbTol * row[4]);
        EXPECT_NEAR(p.r2, row[2] * row[2], 1e-13);
        EXPECT_NEAR(p.Adjr2, row[5], 1e-12);
        EXPECT_NEAR(p.z, std::atanh(row[2]), 1e-12);
    }
    EXPECT_TRUE(notes.empty());
}

TEST_F(RankCorrelation, PearsonSwitchesToTheNormalApproximationAt500Pairs) {
    for (const auto& row : testdata::section(rData(), "pearson_large")) {
        const auto n = static_cast<int32_t>(row[0]);
        const Pairs d = pairs(rData(), 4, n);
        const Pearson p = pearson(d.x, d.y, n);
        EXPECT_NEAR(p.r, row[1], 1e-13);
        const double want = n < 500 ? row[2] : row[3];
        EXPECT_NEAR(p.ProbT, want, kProbTol * want) << n;
    }
}

TEST_F(RankCorrelation, AgreesWithSciPy) {
    for (const auto& row : testdata::section(scipyData(), "correlations")) {
        const int k = static_cast<int>(row[0]);
        const Pairs d = pairs(scipyData(), k);
        const Pearson p = pearson(d.x, d.y, d.n);
        EXPECT_NEAR(p.r, row[2], 1e-13) << k;
        EXPECT_NEAR(p.ProbT, row[3], kProbTol * row[3]) << k;
        const Spearman s = spearman(d.x, d.y, d.n);
        EXPECT_NEAR(s.rs, row[4], 1e-13) << k;
        EXPECT_NEAR(s.Probrs, row[5], kProbTol * row[5]) << k;
        EXPECT_NEAR(kendall(d.x, d.y, d.n).tau, row[6], 1e-13) << k;
    }
}

TEST_F(RankCorrelation, SpearmanMatchesR) {
    for (const auto& row : testdata::section(rData(), "spearman")) {
        const Pairs d = pairs(rData(), static_cast<int>(row[0]));
        const Spearman s = spearman(d.x, d.y, d.n);
        EXPECT_NEAR(s.rs, row[2], 1e-13);
        EXPECT_NEAR(s.Probrs, row[3], kProbTol * row[3]);
        EXPECT_EQ(s.D, row[4]);
        EXPECT_NEAR(s.zd, row[5], 1e-12);
        EXPECT_NEAR(s.ProbD, row[6], kProbTol * row[6]);
        // Reversing one ranking reverses the sign; the tie corrections are those of the plain ranks.
        const Spearman rev = spearman(d.x, d.y, d.n, true);
        EXPECT_NEAR(rev.rs, -row[2], 1e-13);
        EXPECT_NEAR(spearman(d.x, d.y, d.n, true, true).rs, row[2], 1e-13);
    }
}

TEST_F(RankCorrelation, SpearmanWorkedExamples) {
    const Array<double> five(1, {1.0, 2.0, 3.0, 4.0, 5.0});
    Spearman s = spearman(five, five, 5);
    EXPECT_EQ(s.D, 0);
    EXPECT_EQ(s.zd, -2);
    EXPECT_EQ(s.rs, 1);
    EXPECT_EQ(s.Probrs, 0);
    EXPECT_TRUE(sameBits(s.t, kCaller));  // no t for a perfect correlation
    s = spearman(five, five, 5, true);
    EXPECT_EQ(s.D, 40);
    EXPECT_EQ(s.rs, -1);

    // Arrays re-created 0..n, element 0 is 0; pairs come back ordered by the second series, ties
    // there by the first, ties in both in input order.
    struct Case {
        std::vector<double> a, b, w1, w2, idx;
        double D, rs;
    } cases[] = {
        {{3, 1, 2}, {30, 20, 10}, {0, 2, 1, 3}, {0, 1, 2, 3}, {0, 3, 2, 1}, 2, 0.5},
        {{2, 1, 2, 1},
         {5, 5, 5, 3},
         {0, 1.5, 1.5, 3.5, 3.5},
         {0, 1, 3, 3, 3},
         {0, 4, 2, 1, 3},
         3,
         std::nan("")},
    };
    for (const auto& c : cases) {
        const auto n = static_cast<int32_t>(c.a.size());
        Spearman r = spearman(arr(c.a), arr(c.b), n);
        EXPECT_EQ(r.wksp1.lbound(), 0);
        EXPECT_EQ(r.wksp1.values(), c.w1);
        EXPECT_EQ(r.wksp2.values(), c.w2);
        EXPECT_EQ(r.idx.values(), c.idx);
        EXPECT_EQ(r.D, c.D);
        if (!std::isnan(c.rs)) {
            EXPECT_NEAR(r.rs, c.rs, 1e-15);
        }
    }
    // Whatever shape the caller's work arrays had is discarded.
    Spearman pre;
    pre.wksp1.redim(5, 9);
    pre.wksp2.redim(-2, 1);
    const Array<double> a(1, {3.0, 1.0, 2.0}), b(1, {30.0, 20.0, 10.0});
    o.Rank_Spearman(a, b, 3, pre.wksp1, false, pre.wksp2, false, pre.idx, pre.D, pre.zd, pre.ProbD, pre.rs,
                    pre.t, pre.Probrs);
    EXPECT_EQ(pre.wksp1.lbound(), 0);
    EXPECT_EQ(pre.wksp1.ubound(), 3);
    EXPECT_EQ(pre.wksp2.values(), (std::vector<double>{0, 1, 2, 3}));
}

TEST_F(RankCorrelation, KendallMatchesR) {
    for (const auto& row : testdata::section(rData(), "kendall")) {
        const Pairs d = pairs(rData(), static_cast<int>(row[0]));
        const Kendall k = kendall(d.x, d.y, d.n);
        EXPECT_NEAR(k.tau, row[2], 1e-13);
        if (row[3] == 0) continue;  // tied data: R's test uses the tie-corrected variance
        EXPECT_NEAR(k.z, row[3], 1e-12 * std::fabs(row[3]));
        EXPECT_NEAR(k.ProbZ, row[4], kProbTol * row[4]);
    }
    const Kendall k = kendall(Array<double>(1, {1.0, 2.0, 3.0}), Array<double>(1, {1.0, 3.0, 2.0}), 3);
    EXPECT_NEAR(k.tau, 1.0 / 3, 1e-15);
    EXPECT_NEAR(k.z, (1.0 / 3) / std::sqrt(22.0 / 54), 1e-15);
    // A pair tied in both series counts in neither denominator.
    const Kendall tied = kendall(Array<double>(1, {1.0, 1.0, 2.0}), Array<double>(1, {5.0, 5.0, 7.0}), 3);
    EXPECT_EQ(tied.tau, 1.0);
}

// Degenerate input leaves meaningless outputs but every call returns normally.
TEST_F(RankCorrelation, DegenerateInputReturnsNormally) {
    const Array<double> constant(1, {2.0, 2.0, 2.0, 2.0}), rising(1, {1.0, 2.0, 3.0, 4.0}), empty(1, 0);
    const Array<double> unallocated;
    struct Case {
        const char* name;
        const Array<double>& a;
        const Array<double>& b;
        int32_t n;
    } cases[] = {{"constant first", constant, rising, 4},
                 {"constant second", rising, constant, 4},
                 {"two pairs", rising, rising, 2},
                 {"one pair", rising, rising, 1},
                 {"no pairs", empty, empty, 0},
                 {"arrays shorter than n", rising, rising, 7},
                 {"no arrays", unallocated, unallocated, 3},
                 {"negative n", rising, rising, -2},
                 {"count at the bottom of the range", rising, rising, std::numeric_limits<int32_t>::min()}};
    for (const auto& c : cases) {
        EXPECT_NO_THROW(pearson(c.a, c.b, c.n)) << c.name;
        EXPECT_NO_THROW(spearman(c.a, c.b, c.n)) << c.name;
        EXPECT_NO_THROW(spearman(c.a, c.b, c.n, true, true)) << c.name;
        EXPECT_NO_THROW(kendall(c.a, c.b, c.n)) << c.name;
    }
    EXPECT_TRUE(std::isnan(pearson(constant, rising, 4).r));
    EXPECT_TRUE(std::isnan(kendall(constant, rising, 4).tau));
    // Two pairs: t is 0 and 0 degrees of freedom leave the significance without meaning.
    EXPECT_EQ(pearson(rising, Array<double>(1, {1.0, 3.0, 0.0, 0.0}), 2).t, 0.0);
}

// Short data arrays: the statements that read a missing element are skipped, the rest still run.
TEST_F(RankCorrelation, ShortArraysSkipOnlyTheMissingElements) {
    const Array<double> x(1, {1.0, 2.0, 4.0}), y(1, {2.0, 1.0, 5.0});
    // Spearman's copies keep 0 for the missing pairs: ranks of (1, 2, 4, 0) and (2, 1, 5, 0).
    Spearman s = spearman(x, y, 4);
    EXPECT_EQ(s.idx.values(), (std::vector<double>{0, 4, 2, 1, 3}));
    EXPECT_EQ(s.wksp1.values(), (std::vector<double>{0, 1, 3, 2, 4}));
    EXPECT_EQ(s.wksp2.values(), (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(s.D, 2);
    // Pearson's sums lack the missing pair while n still counts it.
    const Pearson p = pearson(x, y, 4);
    const double ax = 7.0 / 4, ay = 8.0 / 4;
    double sxx = 0, syy = 0, sxy = 0;
    for (int i = 1; i <= 3; ++i) {
        sxx += (x(i) - ax) * (x(i) - ax);
        syy += (y(i) - ay) * (y(i) - ay);
        sxy += (x(i) - ax) * (y(i) - ay);
    }
    EXPECT_NEAR(p.r, sxy / std::sqrt(sxx * syy), 1e-15);
}

}  // namespace
