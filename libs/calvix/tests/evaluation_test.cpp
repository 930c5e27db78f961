// Model evaluation, resistant R2, straight-line influence diagnostics and multiple-regression limits,
// against independent values (NumPy/SciPy formulas; R's lm influence measures and predict).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "reference_fixture.h"
#include "calvix/Orvel.h"

using namespace calvix;

namespace {

using testdata::r;
using testdata::scipy;

struct ModelEvaluation : ::testing::Test {
    Orvel o;
};

struct Measures {
    double r2 = -9, mb = -9, mae = -9, pmae = -9, msep = -9, varmsep = -9, mef = -9, mxe = -9, cd = -9;
    Array<double> comp{1, 5};
};

void run(Orvel& o, const Array<double>& x, const Array<double>& y, int32_t size, double mx, double my,
         Measures& m) {
    o.STAT_ModelMeasures(x, y, size, mx, my, m.r2, m.mb, m.mae, m.pmae, m.msep, m.varmsep, m.comp, m.mef,
                         m.mxe, m.cd);
}

TEST_F(ModelEvaluation, ModelMeasuresMatchReference) {
    const auto& rows = testdata::section(scipy(), "evaluation");
    const Array<double> x = Array<double>::fromVector(1, rows[0]), y = Array<double>::fromVector(1, rows[1]);
    const auto& w = rows[2];
    Measures m;
    for (int pass = 0; pass < 2; ++pass) {  // the same outputs twice give the same values
        run(o, x, y, 0, w[0], w[1], m);
        const double got[] = {m.r2,  m.mb, m.mae,     m.pmae,    m.msep,    m.varmsep, m.mef,
                              m.mxe, m.cd, m.comp(1), m.comp(2), m.comp(3), m.comp(4), m.comp(5)};
        for (int k = 0; k < 14; ++k) EXPECT_NEAR(got[k], w[k + 2], 1e-12 * (1 + std::fabs(w[k + 2]))) << k;
    }
}

TEST_F(ModelEvaluation, PerfectPredictionAndTooFewPoints) {
    const Array<double> x(1, {1, 3, 2, 5});
    Measures m;
    run(o, x, x, 4, 2.75, 2.75, m);
    for (double v : {m.mb, m.mae, m.pmae, m.msep, m.mxe}) EXPECT_EQ(v, 0.0);
    for (int k = 1; k <= 5; ++k) EXPECT_NEAR(m.comp(k), 0.0, 1e-15);
    EXPECT_EQ(m.mef, 1.0);
    EXPECT_EQ(m.cd, 1.0);
    EXPECT_NEAR(m.r2, 1.0, 1e-15);
    Measures untouched;
    run(o, x, x, 2, 2.75, 2.75, untouched);
    EXPECT_EQ(untouched.mb, -9.0);
    run(o, Array<double>(1, {1, 2}), Array<double>(1, {1, 2}), 0, 1.5, 1.5, untouched);
    EXPECT_EQ(untouched.mef, -9.0);
}

TEST_F(ModelEvaluation, ModelMeasuresSkipFailingStatements) {
    // All observed values equal: the efficiency keeps its IEEE quotient, r2 is not written.
    const Array<double> x(1, {1, 2, 3}), y(1, {2, 2, 2});
    Measures m;
    run(o, x, y, 3, 2, 2, m);
    EXPECT_TRUE(std::isinf(m.mef));
    EXPECT_EQ(m.r2, -9.0);
    // A comparison array shorter than five: the missing positions are skipped.
    Array<double> shortComp(1, 2);
    double r2 = 0, mb, mae, pmae, msep, varmsep, mef, mxe, cd;
    o.STAT_ModelMeasures(x, Array<double>(1, {1, 3, 2}), 3, 2, 2, r2, mb, mae, pmae, msep, varmsep, shortComp,
                         mef, mxe, cd);
    EXPECT_EQ(shortComp(1), 0.0);
    EXPECT_NEAR(mb, 0.0, 1e-15);
}

TEST_F(ModelEvaluation, ResistantR2) {
    const Array<double> y(1, {1, 2, 3, 4, 5, 6}), pred(1, {1.5, 2, 2.5, 4.5, 5, 6.5});
    double r2 = -1, adj = -1;
    o.STAT_ResistantR2(6, y, 3.5, pred, r2, adj);
    // Medians: |e| = .5,0,.5,.5,0,.5 -> 0.5; |y - 3.5| = 2.5,1.5,.5,.5,1.5,2.5 -> 1.5.
    EXPECT_DOUBLE_EQ(r2, 1 - (0.5 / 1.5) * (0.5 / 1.5));
    EXPECT_DOUBLE_EQ(adj, 1 - (1 - r2) * 5 / 3);
    // Three points: the adjustment divides by zero and keeps the IEEE value.
    o.STAT_ResistantR2(3, y, 2, pred, r2, adj);
    EXPECT_TRUE(std::isinf(adj) || std::isnan(adj));
}

TEST_F(ModelEvaluation, ResidueDiagnosticsMatchR) {
    const auto& data = testdata::section(r(), "lmdata");
    const auto& fit = testdata::section(r(), "lmfit")[0];
    const auto& pts = testdata::section(r(), "lmpoint");
    const Array<double> x = Array<double>::fromVector(1, data[0]), y = Array<double>::fromVector(1, data[1]);
    const int32_t n = static_cast<int32_t>(data[0].size());
    Array<double> dev(1, n), pred(1, n), res(1, n), ser(1, n), st(1, n), rst(1, n), h(1, n), cook(1, n),
        dffits(1, n), normal(1, n), press(1, n), semi(1, n), wt(1, n);
    double mse = 0;
    o.STAT_Residue(fit[0], fit[1], x, y, fit[2], fit[3], fit[4], n, mse, dev, pred, res, ser, st, rst, h,
                   cook, dffits, normal, press, semi, wt);
    EXPECT_NEAR(mse, fit[5], 1e-12);
    for (int32_t i = 1; i <= n; ++i) {
        const auto& p = pts[i - 1];
        EXPECT_NEAR(h(i), p[0], 1e-12) << i;
        EXPECT_NEAR(cook(i), p[1], 1e-11) << i;
        EXPECT_NEAR(st(i), p[2], 1e-11) << i;
        EXPECT_NEAR(rst(i), p[3], 1e-11) << i;
        EXPECT_NEAR(dffits(i), p[4], 1e-11) << i;
        EXPECT_NEAR(press(i), p[5], 1e-11) << i;
        EXPECT_DOUBLE_EQ(dev(i), x(i) - y(i));
        EXPECT_NEAR(semi(i), res(i) / std::sqrt(mse), 1e-14);
        EXPECT_NEAR(ser(i), std::sqrt((1 - h(i)) * mse), 1e-14);
    }
    // Normal scores follow the residuals' order.
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= n; ++j)
            if (res(i) < res(j)) {
                EXPECT_LT(normal(i), normal(j));
            }
}

TEST_F(ModelEvaluation, ResidueOnTheLineAndTies) {
    const Array<double> x(1, {1, 2, 3, 4}), onLine(1, {3, 5, 7, 9});
    const int32_t n = 4;
    Array<double> a[13];
    for (auto& arr : a) arr.redim(1, n);
    a[11](1) = 99;  // SemiStdtRes stays untouched when MSE is 0
    double mse = -1;
    o.STAT_Residue(1, 2, x, onLine, 5.0 / 3, 2.5, 6, n, mse, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7],
                   a[8], a[9], a[10], a[11], a[12]);
    EXPECT_EQ(mse, 0.0);
    for (int32_t i = 1; i <= n; ++i) {
        EXPECT_EQ(a[7](i), 0.0);  // Cook
        EXPECT_EQ(a[4](i), 0.0);  // StdtRes
        EXPECT_EQ(a[5](i), 0.0);  // RStdtRes
    }
    EXPECT_EQ(a[11](1), 99.0);
    // Tied residuals share a normal score; signs follow the residuals.
    const Array<double> tied(1, {3.5, 5, 7.5, 8.5});  // residuals .5, 0, .5, -.5
    o.STAT_Residue(1, 2, x, tied, 5.0 / 3, 2.5, 6.125, n, mse, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7],
                   a[8], a[9], a[10], a[11], a[12]);
    EXPECT_EQ(a[9](1), a[9](3));
    EXPECT_LT(a[9](4), 0.0);
    EXPECT_GT(a[9](1), 0.0);
    // Two points leave no degrees of freedom: the fault reaches the caller.
    EXPECT_THROW(o.STAT_Residue(1, 2, x, tied, 5.0 / 3, 2.5, 6.125, 2, mse, a[0], a[1], a[2], a[3], a[4],
                                a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12]),
                 OrvelError);
}

Matrix column(std::vector<double> v) {
    Matrix m;
    m.r = static_cast<int32_t>(v.size());
    m.c = 1;
    m.Element.redim(0, m.r, 0, 1);
    for (int32_t i = 1; i <= m.r; ++i) m.Element(i, 1) = v[i - 1];
    return m;
}

TEST_F(ModelEvaluation, RegressionLimitsMatchRPredict) {
    const auto& data = testdata::section(r(), "lmdata");
    const auto& fit = testdata::section(r(), "lmfit")[0];
    const int n = static_cast<int>(data[0].size());
    double sx = 0, sxx = 0;
    for (double v : data[0]) {
        sx += v;
        sxx += v * v;
    }
    // Variance-covariance of (b0, b1): MSE (X'X)^-1.
    const double det = n * sxx - sx * sx, mse = fit[5];
    Matrix vc;
    vc.r = vc.c = 2;
    vc.Element.redim(0, 2, 0, 2);
    vc.Element(1, 1) = mse * sxx / det;
    vc.Element(1, 2) = vc.Element(2, 1) = -mse * sx / det;
    vc.Element(2, 2) = mse * n / det;
    for (const auto& w : testdata::section(r(), "lmnew")) {
        const Matrix xh = column({1, w[0]}), b = column({fit[0], fit[1]});
        double est, var, sd, alpha = 0.05, lci, hci, lpi, hpi;
        o.STAT_MReg_Statistics(xh, b, vc, mse, n, est, var, sd, alpha, lci, hci, lpi, hpi);
        EXPECT_NEAR(est, w[1], 1e-12);
        EXPECT_NEAR(lci, w[2], 1e-8);
        EXPECT_NEAR(hci, w[3], 1e-8);
        EXPECT_NEAR(lpi, w[4], 1e-8);
        EXPECT_NEAR(hpi, w[5], 1e-8);
        EXPECT_EQ(alpha, 0.05);  // the caller's level comes back unchanged
        EXPECT_NEAR(sd * sd, var, 1e-15);
    }
    const Matrix bad = column({1, 2, 3});
    double est, var, sd, alpha = 0.05, lci, hci, lpi, hpi;
    EXPECT_THROW(
        o.STAT_MReg_Statistics(bad, column({1, 2}), vc, mse, n, est, var, sd, alpha, lci, hci, lpi, hpi),
        OrvelError);
}

TEST_F(ModelEvaluation, RanksWithMidRanksForTies) {
    struct Case {
        std::vector<double> sorted, ranks;
        double ties;
    } cases[] = {{{1, 2, 3}, {1, 2, 3}, 0},
                 {{1, 1, 2, 3, 3, 3}, {1.5, 1.5, 3, 5, 5, 5}, 6 + 24},
                 {{4, 4}, {1.5, 1.5}, 6},
                 {{1, 2, 2, 3}, {1, 2.5, 2.5, 4}, 6},
                 {{1, 2, 2}, {1, 2.5, 2.5}, 6},  // a tied last group: no final single-value step
                 {{5, 5, 5, 5}, {2.5, 2.5, 2.5, 2.5}, 60},
                 {{3, 1, 2}, {1, 2, 3}, 0},  // unsorted: ranks of positions
                 {{7}, {1}, 0}};
    Orvel o2;
    for (const auto& c : cases) {
        const int32_t n = static_cast<int32_t>(c.sorted.size());
        Array<double> w = Array<double>::fromVector(1, c.sorted);
        double s = -1;
        o2.Rank_CRank(n, w, s);
        EXPECT_EQ(w.values(), c.ranks);
        EXPECT_EQ(s, c.ties);
    }
    // Only W(1..n) takes part: a tie with the element after n is not seen, nor is that element written.
    Array<double> longer(0, {-1, 1, 2, 2, 2});
    double s = -1;
    o2.Rank_CRank(3, longer, s);
    EXPECT_EQ(longer.values(), (std::vector<double>{-1, 1, 2.5, 2.5, 2}));
    EXPECT_EQ(s, 6);
}

}  // namespace
