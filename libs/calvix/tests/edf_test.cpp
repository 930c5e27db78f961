// EDF goodness of fit: the five statistics against SciPy (tests/gen/edf_reference.py), the p-value
// curves against the published percentage points, their bounds, and the fault codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calvix/Orvel.h"
#include "reference_fixture.h"

using namespace calvix;

namespace {

using testdata::arr;
using testdata::faultOf;

constexpr double kUntouched = -99;

struct Out {
    double xbar = kUntouched, S2 = kUntouched, D = kUntouched, V = kUntouched, W2 = kUntouched,
           W2P = kUntouched, U2 = kUntouched, U2P = kUntouched, a2 = kUntouched, A2P = kUntouched;
    int16_t fault = -1;
    Array<double> z;
};

struct Edf : ::testing::Test {
    Orvel o;
    Out run(const std::vector<double>& w, int16_t iTest, bool adjusted = false, int32_t n = -1) {
        Out r;
        if (n < 0) n = static_cast<int32_t>(w.size());
        r.z = Array<double>(1, std::max<int32_t>(n, 1));
        for (int i = 1; i <= std::max<int32_t>(n, 1); ++i) r.z(i) = kUntouched;
        o.STAT_EDFGOF(arr(w), r.z, n, r.xbar, r.S2, r.D, r.V, r.W2, r.W2P, r.U2, r.U2P, r.a2, r.A2P, r.fault,
                      iTest, adjusted);
        return r;
    }
};

// The built-in tables (AS 248), one curve per statistic and case.
struct Curve {
    const char* name;
    std::vector<double> cut;
    std::vector<std::vector<double>> coef;
};
const std::vector<Curve>& curves() {
    static const std::vector<Curve> c = {
        {"W2 normal",
         {0.0275, 0.051, 0.092},
         {{-13.953, 775.5, -12542.61},
          {-5.903, 179.546, -1515.29},
          {0.886, -31.62, 10.897},
          {1.111, -34.242, 12.832}}},
        {"U2 normal",
         {0.0262, 0.048, 0.094},
         {{-13.642, 766.31, -12432.74},
          {-6.3328, 214.57, -2022.28},
          {0.851, -32.006, -3.45},
          {1.325, -38.918, 16.45}}},
        {"A2 normal",
         {0.2, 0.34, 0.6},
         {{-13.436, 101.14, -223.73},
          {-8.318, 42.796, -59.938},
          {0.9177, -4.279, -1.38},
          {1.2937, -5.709, 0.0186}}},
        {"W2 exponential",
         {0.035, 0.074, 0.16},
         {{-11.334, 459.098, -5652.1},
          {-5.779, 132.89, -866.58},
          {0.586, -17.87, 7.417},
          {0.447, -16.592, 4.849}}},
        {"U2 exponential",
         {0.029, 0.062, 0.12},
         {{-11.703, 542.5, -7574.59},
          {-6.3288, 178.1, -1399.49},
          {0.8071, -25.166, 8.44},
          {0.7663, -24.359, 4.539}}},
        {"A2 exponential",
         {0.26, 0.51, 0.95},
         {{-12.2204, 67.459, -110.3},
          {-6.1327, 20.218, -18.663},
          {0.9209, -3.353, 0.3},
          {0.731, -3.009, 0.15}}},
    };
    return c;
}
Array2<double> coefArray(const std::vector<std::vector<double>>& c) {
    Array2<double> a(1, 4, 1, 3);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) a(i + 1, j + 1) = c[i][j];
    return a;
}

TEST_F(Edf, StatisticsMatchSciPy) {
    const auto rows = testdata::section(testdata::cached("edf_scipy.txt"), "edf");
    ASSERT_EQ(rows.size() % 2, 0u);
    for (std::size_t i = 0; i < rows.size(); i += 2) {
        const int16_t iTest = static_cast<int16_t>(rows[i][0]);
        const std::vector<double> w(rows[i].begin() + 1, rows[i].end());
        const auto& want = rows[i + 1];
        SCOPED_TRACE("case " + std::to_string(iTest) + " n " + std::to_string(w.size()));
        const Out r = run(w, iTest);
        ASSERT_EQ(r.fault, 0);
        const double tol = 1e-7;
        EXPECT_NEAR(r.D, want[2], tol);
        EXPECT_NEAR(r.V, want[3], tol);
        EXPECT_NEAR(r.W2, want[4], tol);
        EXPECT_NEAR(r.U2, want[5], tol);
        EXPECT_NEAR(r.a2, want[6], 1e-6 * (1 + want[6]));
        if (iTest == 1) {
            EXPECT_EQ(r.xbar, kUntouched);
            EXPECT_EQ(r.W2P, kUntouched);
            EXPECT_EQ(r.z(1), kUntouched);
            continue;
        }
        EXPECT_NEAR(r.xbar, want[0], 1e-12 * (1 + std::fabs(want[0])));
        if (iTest == 2) {
            EXPECT_NEAR(r.S2, want[1], 1e-12 * (1 + want[1]));
        } else {
            EXPECT_EQ(r.S2, kUntouched);  // the exponential case estimates no variance
        }
        for (std::size_t k = 2; k <= w.size(); ++k) EXPECT_LE(r.z(k - 1), r.z(k));
        for (double p : {r.W2P, r.U2P, r.A2P}) {
            EXPECT_GE(p, 0);
            EXPECT_LE(p, 1);
        }
    }
}

// The statistics modified for sample size and the p-values of the raw and the modified ones, worked
// out by the generator from SciPy's statistics and the published curves.
TEST_F(Edf, ModifiedStatisticsAndTheirPValues) {
    const auto rows = testdata::section(testdata::cached("edf_scipy.txt"), "modified");
    ASSERT_EQ(rows.size() % 2, 0u);
    for (std::size_t i = 0; i < rows.size(); i += 2) {
        const int16_t iTest = static_cast<int16_t>(rows[i][0]);
        const std::vector<double> w(rows[i].begin() + 1, rows[i].end());
        const auto& want = rows[i + 1];
        SCOPED_TRACE("case " + std::to_string(iTest) + " n " + std::to_string(w.size()));
        const Out raw = run(w, iTest), adj = run(w, iTest, true);
        ASSERT_EQ(raw.fault, 0);
        ASSERT_EQ(adj.fault, 0);
        const double stats[] = {adj.D, adj.V, adj.W2, adj.U2, adj.a2};
        for (int k = 0; k < 5; ++k) EXPECT_NEAR(stats[k], want[k], 1e-9 * (1 + std::fabs(want[k]))) << k;
        if (iTest == 1) {
            EXPECT_EQ(adj.W2P, kUntouched);
            EXPECT_EQ(adj.A2P, kUntouched);
            continue;
        }
        const double ps[] = {raw.W2P, raw.U2P, raw.A2P, adj.W2P, adj.U2P, adj.A2P};
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(ps[k], want[5 + k], 1e-8 * want[5 + k] + 1e-13) << k;
    }
}

TEST_F(Edf, ScrambledOrderGivesTheSameResultsAndKeepsW) {
    const std::vector<double> x = {0.8, 2.9, 0.1, 1.7, 4.2, 0.35, 1.1, 2.2, 0.6, 3.3, 0.95, 1.45};
    std::vector<double> sorted = x;
    std::sort(sorted.begin(), sorted.end());
    for (int16_t iTest : {2, 3}) {
        const Array<double> w = arr(x), kept = w;
        Out r;
        r.z = Array<double>(1, 12);
        o.STAT_EDFGOF(w, r.z, 12, r.xbar, r.S2, r.D, r.V, r.W2, r.W2P, r.U2, r.U2P, r.a2, r.A2P, r.fault,
                      iTest, true);
        EXPECT_EQ(w, kept);
        const Out s = run(sorted, iTest, true);
        EXPECT_EQ(r.fault, 0);
        for (auto [a, b] : {std::pair{r.D, s.D},
                            {r.V, s.V},
                            {r.W2, s.W2},
                            {r.U2, s.U2},
                            {r.a2, s.a2},
                            {r.W2P, s.W2P},
                            {r.U2P, s.U2P},
                            {r.A2P, s.A2P}})
            EXPECT_EQ(a, b);
    }
}

// Modified statistics have near fixed published percentage points: the p-value curves give back
// their levels.
TEST_F(Edf, PValuesAtPublishedPercentagePoints) {
    struct Point {
        int curve;
        double t, level;
    } points[] = {
        {0, 0.091, 0.15}, {0, 0.104, 0.10},  {0, 0.126, 0.05},  {0, 0.148, 0.025}, {0, 0.178, 0.01},
        {1, 0.085, 0.15}, {1, 0.117, 0.05},  {1, 0.136, 0.025}, {1, 0.164, 0.01},  {2, 0.631, 0.10},
        {2, 0.752, 0.05}, {2, 0.873, 0.025}, {2, 1.035, 0.01},  {3, 0.149, 0.15},  {3, 0.177, 0.10},
        {3, 0.224, 0.05}, {3, 0.273, 0.025}, {3, 0.337, 0.01},  {5, 0.922, 0.15},  {5, 1.078, 0.10},
        {5, 1.341, 0.05}, {5, 1.606, 0.025}, {5, 1.957, 0.01},  {4, 0.112, 0.15},  {4, 0.129, 0.10},
        {4, 0.159, 0.05}, {4, 0.189, 0.025}, {4, 0.230, 0.01},
    };
    for (const auto& pt : points) {
        const Curve& c = curves()[pt.curve];
        const double p = o.PValue(pt.t, arr(c.cut), coefArray(c.coef));
        EXPECT_NEAR(p, pt.level, 0.006 * std::max(pt.level / 0.05, 0.25)) << c.name << " " << pt.t;
    }
}

// The fitted curves turn upward far out and step up slightly at some cut points; the p-value must
// neither leave [0, 1] nor rise with the statistic.
TEST_F(Edf, PValuesStayInRangeAndNeverRise) {
    for (const Curve& c : curves()) {
        const Array<double> cut = arr(c.cut);
        const Array2<double> coef = coefArray(c.coef);
        double last = 1;
        for (double t = 0; t <= 60; t += 0.0005) {
            const double p = o.PValue(t, cut, coef);
            ASSERT_GE(p, 0) << c.name << " " << t;
            ASSERT_LE(p, last) << c.name << " " << t;
            last = p;
        }
        EXPECT_LT(last, 1e-5) << c.name;
        EXPECT_LE(o.PValue(1e6, cut, coef), o.PValue(60, cut, coef)) << c.name;
    }
    // Through the whole test: a huge A2 for the exponential no longer overflows.
    const Out r = run({1e-6, 1e-6, 1e-6, 1e-6, 1e-6, 1e-6, 1e-6, 1e-6, 1e-6, 1}, 3, true);
    EXPECT_EQ(r.fault, 0);
    EXPECT_GT(r.a2, 10);
    for (double p : {r.W2P, r.U2P, r.A2P}) {
        EXPECT_GE(p, 0);
        EXPECT_LT(p, 1e-3);
    }
}

// Every piece of every built-in curve, both sides of each cut point and the far tail, where the
// curves would turn upward again.
TEST_F(Edf, BuiltInCurvesPieceByPiece) {
    const auto rows = testdata::section(testdata::cached("edf_scipy.txt"), "pvalue");
    for (const auto& r : rows) {
        const Curve& c = curves()[static_cast<std::size_t>(r[0])];
        EXPECT_NEAR(o.PValue(r[1], arr(c.cut), coefArray(c.coef)), r[2], 1e-9 * r[2] + 1e-15)
            << c.name << " t " << r[1];
    }
}

TEST_F(Edf, PValuePiecesAndCutPoints) {
    // A continuous curve: at a cut point the piece above applies.
    const Array<double> cut = arr({1, 2, 3});
    const Array2<double> coef(1, 1, {{-10, 0, 0}, {-10, 0, 0}, {-1, 0, 0}, {-2, 0, 0}});
    EXPECT_DOUBLE_EQ(o.PValue(0.5, cut, coef), 1 - std::exp(-10.0));
    EXPECT_DOUBLE_EQ(o.PValue(1.5, cut, coef), 1 - std::exp(-10.0));
    EXPECT_DOUBLE_EQ(o.PValue(2, cut, coef), std::exp(-1.0));
    EXPECT_DOUBLE_EQ(o.PValue(2.5, cut, coef), std::exp(-1.0));
    EXPECT_DOUBLE_EQ(o.PValue(3, cut, coef), std::exp(-2.0));
}

TEST_F(Edf, FaultCodesAndWhatTheyLeave) {
    for (int16_t bad : {0, 4}) {
        const Out r = run({0.2, 0.5, 0.7}, bad);
        EXPECT_EQ(r.fault, 1);
        EXPECT_EQ(r.D, kUntouched);
        EXPECT_EQ(r.xbar, kUntouched);
    }
    EXPECT_EQ(run({0.2}, 1).fault, 2);
    EXPECT_EQ(run({1.0}, 3).fault, 2);
    EXPECT_EQ(run({1.0, 2.0}, 2).fault, 2);
    EXPECT_EQ(run({1.0, 2.0}, 3).fault, 0);
    EXPECT_EQ(run({0.2, 0.7}, 1).fault, 0);

    const Out flat = run({2, 2, 2}, 2);
    EXPECT_EQ(flat.fault, 5);
    EXPECT_EQ(flat.xbar, 2);
    EXPECT_EQ(flat.S2, 0);
    EXPECT_EQ(flat.D, kUntouched);

    // More than seven standard deviations above the mean: its z is exactly 1.
    std::vector<double> outlier(60, 0.0);
    outlier.back() = 1;
    const Out far = run(outlier, 2);
    EXPECT_EQ(far.fault, 4);
    EXPECT_EQ(far.z(60), 1);
    EXPECT_NE(far.S2, kUntouched);
    EXPECT_EQ(far.D, kUntouched);
    EXPECT_EQ(far.W2P, kUntouched);

    const Out zero = run({0, 1, 2, 3}, 3);
    EXPECT_EQ(zero.fault, 4);
    EXPECT_EQ(zero.xbar, 1.5);
    EXPECT_EQ(zero.S2, kUntouched);

    const Out negative = run({-1, -2, 1}, 3);
    EXPECT_EQ(negative.fault, 6);
    EXPECT_DOUBLE_EQ(negative.xbar, -2.0 / 3);

    for (const std::vector<double>& w : {std::vector<double>{0, 0.5, 0.9}, {0.1, 0.5, 1}}) {
        const Out r = run(w, 1, true);
        EXPECT_EQ(r.fault, 4);
        EXPECT_EQ(r.D, kUntouched);
        EXPECT_EQ(r.z(1), kUntouched);
    }
}

// A NaN among the values is reported through the fault code of the check it fails, in any position
// and whether or not the values are in order; nothing beyond what that check leaves is written.
TEST_F(Edf, NotANumberIsReportedByItsFaultCode) {
    const double nan = std::nan("");
    struct Case {
        int16_t iTest;
        std::vector<double> w;
        int16_t fault;
    } cases[] = {
        {1, {0.1, nan, 0.5, 0.9}, 4}, {1, {0.9, 0.2, nan, 0.4, 0.1}, 4},
        {1, {nan, 0.3}, 4},           {2, {1.5, nan, 0.2, 3.1, 2.2}, 5},
        {2, {nan, 1, 2, 3}, 5},       {3, {0.4, 2.5, nan, 1.1}, 6},
        {3, {3, 2, 1, nan, 0.5}, 6},
    };
    for (const auto& c : cases) {
        for (bool adjusted : {false, true}) {
            SCOPED_TRACE("case " + std::to_string(c.iTest) + " n " + std::to_string(c.w.size()));
            Out r;
            ASSERT_NO_THROW(r = run(c.w, c.iTest, adjusted));
            EXPECT_EQ(r.fault, c.fault);
            for (double v : {r.D, r.V, r.W2, r.U2, r.a2, r.W2P, r.U2P, r.A2P}) EXPECT_EQ(v, kUntouched);
            for (int i = 1; i <= static_cast<int>(c.w.size()); ++i) EXPECT_EQ(r.z(i), kUntouched);
            if (c.iTest == 1) {
                EXPECT_EQ(r.xbar, kUntouched);
                EXPECT_EQ(r.S2, kUntouched);
            } else {
                EXPECT_TRUE(std::isnan(r.xbar));
                if (c.iTest == 2)
                    EXPECT_TRUE(std::isnan(r.S2));
                else
                    EXPECT_EQ(r.S2, kUntouched);
            }
        }
    }
}

TEST_F(Edf, FullySpecifiedCaseModifiesAllButA2) {
    const std::vector<double> w = {0.05, 0.2, 0.31, 0.48, 0.52, 0.77, 0.9, 0.93};
    const Out raw = run(w, 1), adj = run(w, 1, true);
    EXPECT_EQ(adj.a2, raw.a2);
    EXPECT_NE(adj.D, raw.D);
    EXPECT_NE(adj.W2, raw.W2);
    EXPECT_EQ(adj.A2P, kUntouched);
    // Omitted adjustment in the estimated cases: raw statistics, p-values still given.
    const Out est = run({0.3, 1.2, 0.8, 2.5, 0.1, 0.9, 1.7}, 3);
    EXPECT_EQ(est.fault, 0);
    EXPECT_NE(est.A2P, kUntouched);
}

TEST_F(Edf, StatsRaisesTinyProbabilitiesInPlace) {
    Array<double> z = arr({1e-40, 0.3, 0.6, 0.9});
    double D = 0, V = 0, W2 = 0, U2 = 0, a2 = 0;
    int16_t fault = -1;
    o.STATS(z, 4, D, V, W2, U2, a2, fault);
    EXPECT_EQ(fault, 0);
    EXPECT_EQ(z(1), 1e-37);
    EXPECT_TRUE(std::isfinite(a2));
}

TEST_F(Edf, ShortArraysFail) {
    Out r;
    r.z = Array<double>(1, 2);
    int32_t n = 4;
    const Array<double> w = arr({1, 2, 3});
    EXPECT_EQ(faultOf([&] {
                  o.STAT_EDFGOF(w, r.z, n, r.xbar, r.S2, r.D, r.V, r.W2, r.W2P, r.U2, r.U2P, r.a2, r.A2P,
                                r.fault, 2);
              }),
              fault::Subscript);
    EXPECT_EQ(r.fault, 3);
    n = 3;
    EXPECT_EQ(faultOf([&] {
                  o.STAT_EDFGOF(w, r.z, n, r.xbar, r.S2, r.D, r.V, r.W2, r.W2P, r.U2, r.U2P, r.a2, r.A2P,
                                r.fault, 2);
              }),
              fault::Subscript);
    EXPECT_EQ(r.fault, 5);
}

}  // namespace
