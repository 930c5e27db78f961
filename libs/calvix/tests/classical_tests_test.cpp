// Classical tests and the incomplete beta function against R's t.test, var.test, chisq.test and
// SciPy's betainc / F tail.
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

struct ClassicalTests : ::testing::Test {
    Orvel o;
    std::vector<std::string> notes;
    void SetUp() override {
        o.setNotifier([this](const std::string&, const std::string& text, Icon) { notes.push_back(text); });
    }
    Array<double> sample(int k) const {
        return Array<double>::fromVector(1, testdata::section(r(), "samples")[k]);
    }
};

// The library's beta routine is accurate to about 3E-07 relative.
constexpr double kBetaTol = 1e-6;

TEST_F(ClassicalTests, IncompleteBetaMatchesReference) {
    for (const auto& row : testdata::section(scipy(), "betainc"))
        EXPECT_NEAR(o.STAT_BETAI(row[0], row[1], row[2]), row[3], kBetaTol * row[3] + 1e-12)
            << row[0] << " " << row[1] << " " << row[2];
    for (const auto& row : testdata::section(scipy(), "fsf"))
        EXPECT_NEAR(o.STAT_PROBF(row[0], row[1], row[2]), row[3], kBetaTol * row[3] + 1e-12);
    EXPECT_EQ(o.STAT_BETAI(2, 3, 0), 0.0);
    EXPECT_EQ(o.STAT_BETAI(2, 3, 1), 1.0);
    EXPECT_EQ(o.STAT_PROBF(0, 3, 4), 1.0);
    EXPECT_TRUE(notes.empty());
}

// Large parameters need more than the published 100 continued-fraction steps.
TEST_F(ClassicalTests, IncompleteBetaConvergesForLargeParameters) {
    const double got = o.STAT_BETAI(20000, 20000, 0.5);
    EXPECT_NEAR(got, 0.5, 1e-6);
    EXPECT_NEAR(o.STAT_BETAI(5000, 3000, 0.625), 0.5, 0.01);
    EXPECT_TRUE(notes.empty());
}

TEST_F(ClassicalTests, IncompleteBetaReportsBadArguments) {
    struct Case {
        double a, b, x;
        const char* note;
    } cases[] = {{2, 3, 1.5, "BETAI function: bad argument x"},
                 {2, 3, -0.1, "BETAI function: bad argument x"},
                 {2, 3, std::nan(""), "BETAI function: bad argument x"},
                 {0, 3, 0.5, "BETAI function: bad argument a or b"},
                 {2, -1, 0.5, "BETAI function: bad argument a or b"}};
    for (const auto& c : cases) {
        notes.clear();
        EXPECT_TRUE(std::isnan(o.STAT_BETAI(c.a, c.b, c.x)));
        EXPECT_EQ(notes, std::vector<std::string>{c.note});
    }
}

TEST_F(ClassicalTests, TwoSampleTTestsMatchR) {
    const Array<double> a = sample(0), b = sample(1), c = sample(2);
    const auto& rows = testdata::section(r(), "ttest");
    double t = 0, p = 0;
    o.STAT_TTESTSameVar(a, 8, c, 6, t, p);  // unpooled (Welch) despite its name
    EXPECT_NEAR(t, rows[0][1], 1e-12);
    EXPECT_NEAR(p, rows[0][3], kBetaTol);
    o.STAT_TTESTDiffVar(a, 8, c, 6, t, p);  // pooled
    EXPECT_NEAR(t, rows[1][1], 1e-12);
    EXPECT_NEAR(p, rows[1][3], kBetaTol);
    o.STAT_TTESTPaired(a, 8, b, 8, t, p);
    EXPECT_NEAR(t, rows[2][1], 1e-11);
    EXPECT_NEAR(p, rows[2][3], kBetaTol * 10 * rows[2][3]);
    o.STAT_TTESTDiffPaired(a, 8, b, 8, t, p);
    EXPECT_NEAR(t, rows[2][1], 1e-11);
    EXPECT_NEAR(p, rows[2][3], kBetaTol * 10 * rows[2][3]);
}

TEST_F(ClassicalTests, IdenticalSamplesGiveNoDifference) {
    const Array<double> a = sample(0);
    double t = 9, p = 9;
    o.STAT_TTESTSameVar(a, 8, a, 8, t, p);
    EXPECT_EQ(t, 0.0);
    EXPECT_NEAR(p, 1.0, 1e-15);
    o.STAT_TTESTDiffVar(a, 8, a, 8, t, p);
    EXPECT_EQ(t, 0.0);
    EXPECT_NEAR(p, 1.0, 1e-15);
    o.STAT_TTESTDiffPaired(a, 8, a, 8, t, p);  // no spread in the differences: t = 0, no fault
    EXPECT_EQ(t, 0.0);
    EXPECT_NEAR(p, 1.0, 1e-15);
    const Array<double> flat(1, {3, 3, 3});
    EXPECT_THROW(o.STAT_TTESTSameVar(flat, 3, flat, 3, t, p), OrvelError);
}

TEST_F(ClassicalTests, FTestMatchesRWhicheverSampleComesFirst) {
    const Array<double> a = sample(0), c = sample(2);
    const auto& row = testdata::section(r(), "ftest")[0];
    double f1 = 0, p1 = 0, f2 = 0, p2 = 0;
    o.STAT_FTEST(a, 8, c, 6, f1, p1);
    o.STAT_FTEST(c, 6, a, 8, f2, p2);
    EXPECT_NEAR(f1, row[0], 1e-12);
    EXPECT_NEAR(p1, row[3], kBetaTol * 10 * row[3]);
    EXPECT_EQ(f1, f2);
    EXPECT_EQ(p1, p2);
}

TEST_F(ClassicalTests, FTestSkipsFailingStatements) {
    const Array<double> spread(1, {1, 2, 3, 4}), flat(1, {5, 5, 5, 5});
    double f = 0, p = 0.5;
    o.STAT_FTEST(spread, 4, flat, 4, f, p);
    EXPECT_TRUE(std::isinf(f));
    EXPECT_EQ(p, 0.0);
    // A sample of one: zero degrees of freedom have no F probability; it is reported, not left
    // looking like a result.
    const Array<double> one(1, {2.0});
    p = 0.123;
    o.STAT_FTEST(spread, 4, one, 1, f, p);
    EXPECT_TRUE(std::isnan(p));
    EXPECT_EQ(notes, std::vector<std::string>{"BETAI function: bad argument a or b"});
}

TEST_F(ClassicalTests, SimultaneousFTest) {
    const Array<double> x(1, {1, 2, 3, 4, 5}), y(1, {1.1, 1.9, 3.2, 3.8, 5.1});
    double fd = -1, pd = -1, fm = -1, pm = -1;
    o.STAT_SimulFTest(x, y, 5, 0, 1, 3, 3.02, fd, pd, fm, pm);
    EXPECT_EQ(fd, 0.0);
    EXPECT_EQ(fm, 0.0);
    EXPECT_EQ(pd, 1.0);
    EXPECT_EQ(pm, 1.0);
    // Intercept 1, slope 0.8: Q and both F values by hand.
    const double a = 1, b = 0.8, mx = 3, my = 3.4;
    const Array<double> y2(1, {1.8, 2.6, 3.4, 4.2, 5.0});  // exactly on the line but for one point
    Array<double> y3 = y2;
    y3(3) = 3.6;
    o.STAT_SimulFTest(x, y3, 5, a, b, mx, 3.44, fd, pd, fm, pm);
    double sse = 0, S = 0;
    for (int i = 1; i <= 5; ++i) {
        const double yhat = (x(i) - mx) * b + 3.44;
        sse += (y3(i) - yhat) * (y3(i) - yhat);
        S += x(i) * x(i) * (b - 1) * (b - 1);
    }
    const double s2 = sse / 3, Q = a * a * 5 + 2 * 5 * mx * a * (b - 1) + S;
    EXPECT_NEAR(fd, Q * 3 / (5 * 2 * s2), 1e-9);
    EXPECT_NEAR(fm, Q / (2 * s2), 1e-9);
    EXPECT_NEAR(pm, o.STAT_PROBF(fm, 2, 3), 1e-15);
    // A perfect fit leaves the outputs alone; two points fail on n - 2.
    (void)my;
    const Array<double> onLine(1, {1.5, 2, 2.5, 3, 3.5});
    fd = 42;
    o.STAT_SimulFTest(x, onLine, 5, 1, 0.5, 3, 2.5, fd, pd, fm, pm);
    EXPECT_EQ(fd, 42.0);
    EXPECT_THROW(o.STAT_SimulFTest(x, y3, 2, a, b, mx, my, fd, pd, fm, pm), OrvelError);
}

TEST_F(ClassicalTests, ContingencyTableMatchesR) {
    const auto& rows = testdata::section(r(), "chisq");
    const int32_t ni = static_cast<int32_t>(rows[0][0]), nj = static_cast<int32_t>(rows[0][1]);
    Array2<int32_t> nn(0, ni, 0, nj);
    for (int32_t i = 1; i <= ni; ++i)
        for (int32_t j = 1; j <= nj; ++j) nn(i, j) = static_cast<int32_t>(rows[1][(i - 1) * nj + (j - 1)]);
    double prop = 0, chisq, df, p, v = -1, ccc;
    o.STAT_Contingency1(nn, ni, nj, prop, chisq, df, p, v, ccc);
    EXPECT_NEAR(chisq, rows[2][0], 1e-10);
    EXPECT_EQ(df, rows[2][1]);
    EXPECT_NEAR(p, rows[2][2], 1e-6 * rows[2][2]);
    double total = 0;
    for (double c : rows[1]) total += c;
    EXPECT_NEAR(v, std::sqrt(chisq / (total * 2)), 1e-14);
    EXPECT_NEAR(ccc, std::sqrt(chisq / (chisq + total)), 1e-14);
}

TEST_F(ClassicalTests, ContingencyTableEdges) {
    // A row of zeros counts one row less.
    Array2<int32_t> t(1, 1, {{3, 4, 5}, {0, 0, 0}, {6, 2, 1}});
    double prop = 0, chisq, df, p, v = -1, ccc;
    o.STAT_Contingency1(t, 3, 3, prop, chisq, df, p, v, ccc);
    EXPECT_EQ(df, 2.0);
    // One row: no degrees of freedom, the missing marker, Cramer's V untouched.
    Array2<int32_t> one(1, 1, {{3, 4, 5}});
    v = -7;
    o.STAT_Contingency1(one, 1, 3, prop, chisq, df, p, v, ccc);
    EXPECT_EQ(df, 0.0);
    EXPECT_EQ(p, 1E-99);
    EXPECT_EQ(v, -7.0);
    // Tables beyond 100 rows are accepted.
    Array2<int32_t> big(1, 150, 1, 2);
    for (int32_t i = 1; i <= 150; ++i) {
        big(i, 1) = i % 7 + 1;
        big(i, 2) = (i * 3) % 5 + 1;
    }
    o.STAT_Contingency1(big, 150, 2, prop, chisq, df, p, v, ccc);
    EXPECT_EQ(df, 149.0);
    EXPECT_GT(p, 0.0);
    Array2<int32_t> empty(1, 2, 1, 2);
    EXPECT_THROW(o.STAT_Contingency1(empty, 2, 2, prop, chisq, df, p, v, ccc), OrvelError);
}

}  // namespace
