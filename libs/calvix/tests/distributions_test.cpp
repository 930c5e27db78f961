// Gamma, chi-square, normal, t and studentized-range members against R and SciPy reference values.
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

struct Fixture : ::testing::Test {
    Orvel o;
    std::vector<std::string> notes;
    void SetUp() override {
        o.setNotifier([this](const std::string& title, const std::string& text, Icon) {
            EXPECT_EQ(title, "Calvix");
            notes.push_back(text);
        });
    }
};

::testing::AssertionResult near(double got, double want, double rel, double abs = 0) {
    const double tol = std::max(abs, rel * std::fabs(want));
    if (std::fabs(got - want) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << got << " want " << want << " (diff " << got - want << ", tol " << tol << ")";
}

using IncompleteGamma = Fixture;

TEST_F(IncompleteGamma, LogGammaMatchesReferenceToLanczosAccuracy) {
    for (const auto& row : testdata::section(scipy(), "gammaln"))
        EXPECT_TRUE(near(o.Gamma_gammln(row[0]), row[1], 1e-13, 2e-9)) << "x=" << row[0];
    EXPECT_TRUE(near(o.Gamma_gammln(0.5), std::log(std::sqrt(std::acos(-1.0))), 0, 1e-10));
}

TEST_F(IncompleteGamma, LogGammaOfNonPositiveArgumentRaises) {
    EXPECT_THROW(o.Gamma_gammln(0.0), OrvelError);
    EXPECT_THROW(o.Gamma_gammln(-1.5), OrvelError);
}

// Includes arguments up to 1E5 that the published 100-term cap could not reach.
TEST_F(IncompleteGamma, IncompleteGammaMatchesReferenceIncludingLargeArguments) {
    for (const auto& row : testdata::section(scipy(), "gammainc")) {
        const double a = row[0], x = row[1];
        EXPECT_TRUE(near(o.Gamma_gammp(a, x), row[2], 2e-6, 1e-12)) << "P a=" << a << " x=" << x;
        EXPECT_TRUE(near(o.Gamma_gammq(a, x), row[3], 2e-6, 1e-12)) << "Q a=" << a << " x=" << x;
        double s = 0, gln = 0;
        if (x < a + 1) {
            o.Gamma_gser(s, a, x, gln);
            EXPECT_TRUE(near(s, row[2], 2e-6, 1e-12));
        } else {
            o.Gamma_gcf(s, a, x, gln);
            EXPECT_TRUE(near(s, row[3], 2e-6, 1e-12));
        }
        EXPECT_TRUE(near(gln, std::lgamma(a), 1e-12, 2e-9));
    }
    EXPECT_TRUE(notes.empty());
}

TEST_F(IncompleteGamma, InvalidArgumentsAreReportedAndGiveNoProbability) {
    struct Case {
        double a, x;
    } cases[] = {{0, 1}, {-1, 1}, {2, -0.5}};
    for (auto c : cases) {
        notes.clear();
        EXPECT_TRUE(std::isnan(o.Gamma_gammp(c.a, c.x)));
        EXPECT_TRUE(std::isnan(o.Gamma_gammq(c.a, c.x)));
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes[0], "Error in Incomplete Gamma function P(a,x)");
        EXPECT_EQ(notes[1], "Error in Incomplete Gamma function Q(a,x) = 1 - P(a,x)");
    }
    notes.clear();
    double g = 5, gln = 0;
    o.Gamma_gser(g, 2, -1, gln);
    EXPECT_TRUE(std::isnan(g));
    EXPECT_EQ(notes, std::vector<std::string>{"X < 0 in gser"});
    // x = 0 is a valid argument: P(a, 0) = 0 silently.
    notes.clear();
    EXPECT_EQ(o.Gamma_gammp(3, 0), 0.0);
    EXPECT_TRUE(notes.empty());
}

// The series worker used far outside its region (x much above a) does not converge: it says so and
// gives no number rather than a plausible 0.
TEST_F(IncompleteGamma, SeriesNonConvergenceIsReported) {
    double g = 0.5, gln = 0;
    o.Gamma_gser(g, 1.0, 1e6, gln);
    EXPECT_TRUE(std::isnan(g));
    EXPECT_EQ(notes,
              std::vector<std::string>{"GSER function: a parameter is too large and/or ITMAX is too small"});
    // The front ends never send it there: P(1, 1E6) is 1.
    notes.clear();
    EXPECT_EQ(o.Gamma_gammp(1.0, 1e6), 1.0);
    EXPECT_TRUE(notes.empty());
}

TEST_F(IncompleteGamma, ChiSquareTailsAndQuantiles) {
    EXPECT_TRUE(near(o.STAT_Chi2p(3.84, 1), 0.94996, 1e-4));
    EXPECT_TRUE(near(o.STAT_Chi2q(3.84, 1), 0.05004, 1e-3));
    for (const auto& row : testdata::section(r(), "qchisq")) {
        const int32_t df = static_cast<int32_t>(row[1]);
        EXPECT_TRUE(near(o.STAT_Chi2_CDF_INV(row[0], df), row[2], 2e-5)) << "p=" << row[0] << " df=" << df;
    }
    EXPECT_TRUE(notes.empty());
}

// Where the terms fall fast (x / (a + 1) below one half) the series must still run until its last
// term is below the sum times EPS. Q(0.5, x) = erfc(sqrt(x)); the chi-square quantile for one
// degree of freedom at 0.9 is 2.705543454095404.
TEST_F(IncompleteGamma, SeriesRunsUntilItsLastTermIsSmall) {
    const struct {
        double a, x, q;
    } cases[] = {
        {0.5, 0.3, std::erfc(std::sqrt(0.3))},   {0.5, 0.1, std::erfc(std::sqrt(0.1))},
        {0.5, 0.02, std::erfc(std::sqrt(0.02))}, {1.0, 0.4, std::exp(-0.4)},
        {2.0, 0.5, std::exp(-0.5) * 1.5},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(near(o.Gamma_gammq(c.a, c.x), c.q, 5e-8)) << "a=" << c.a << " x=" << c.x;
    EXPECT_TRUE(near(o.STAT_Chi2_CDF_INV(0.9, 1), 2.705543454095404, 5e-8));
    EXPECT_TRUE(notes.empty());
}

TEST_F(IncompleteGamma, ChiSquareQuantileRefusesProbabilitiesOutsideItsRange) {
    EXPECT_EQ(o.STAT_Chi2_CDF_INV(1E-06, 3), 0.0);
    EXPECT_EQ(notes, std::vector<std::string>{"CHI_SQUARE_CDF_INV - Fatal error!"});
    notes.clear();
    EXPECT_GT(o.STAT_Chi2_CDF_INV(0.999998, 3), 29.0);
    EXPECT_TRUE(notes.empty());
    EXPECT_THROW(o.STAT_Chi2_CDF_INV(0.5, 0), OrvelError);  // no degrees of freedom
}

using NormalDistribution = Fixture;

TEST_F(NormalDistribution, DistributionFunctionsMatchReference) {
    for (const auto& row : testdata::section(scipy(), "norm")) {
        const double z = row[0], lower = row[1], upper = row[2], pdf = row[3];
        // AS 66: about 1E-9 absolute (its tail switch is fixed at 7 for the lower tail).
        EXPECT_TRUE(near(o.STAT_NormProb1(z, true), upper, 1e-7, 1e-9)) << z;
        EXPECT_TRUE(near(o.STAT_NormProb1(z, false), lower, 1e-7, 1e-9)) << z;
        double P = 0, Q = 0, d = 0;
        o.STAT_NormProb2(z, P, Q, d);  // Hart 5666: near double precision
        EXPECT_TRUE(near(P, lower, 1e-13, 1e-16)) << z;
        EXPECT_TRUE(near(Q, upper, 1e-13, 1e-16)) << z;
        EXPECT_TRUE(near(d, pdf, 1e-14)) << z;
        o.STAT_NormProb3(z, P, Q, d);
        EXPECT_TRUE(near(P, lower, 1e-7, 1e-9)) << z;
        EXPECT_TRUE(near(Q, upper, 1e-7, 1e-9)) << z;
        EXPECT_TRUE(near(d, pdf, 1e-10)) << z;
        o.STAT_CUMNOR(z, P, Q);  // ACM 715: double precision
        EXPECT_TRUE(near(P, lower, 1e-14, 1e-300)) << z;
        EXPECT_TRUE(near(Q, upper, 1e-14, 1e-300)) << z;
    }
}

TEST_F(NormalDistribution, QuantilesMatchReferenceToEachAlgorithmsAccuracy) {
    for (const auto& row : testdata::section(scipy(), "normppf")) {
        const double p = row[0], z = row[1];
        EXPECT_TRUE(near(o.STAT_Normal_CDF_INV(p), z, 1e-14, 1e-15)) << p;  // AS 241: 1E-16
        double ier = 7;
        // AS 111: about 1E-7 in the centre; its tail formula is coarser (about 2E-5 relative).
        const double tol111 = std::fabs(p - 0.5) <= 0.42 ? 2e-7 : 3e-5 * std::fabs(z);
        EXPECT_TRUE(near(o.STAT_InvNorm(p, &ier), z, 0, tol111)) << p;
        EXPECT_EQ(ier, 0.0);
        const double q = 1 - p;
        EXPECT_TRUE(near(o.STAT_DINVNR(p, q).toDouble(), z, 1e-12, 1e-13)) << p;
    }
}

TEST_F(NormalDistribution, EdgeValues) {
    EXPECT_EQ(o.STAT_Normal_CDF_INV(0.0), -9E+99);
    EXPECT_EQ(o.STAT_Normal_CDF_INV(1.0), 9E+99);
    EXPECT_EQ(o.STAT_Normal_CDF_INV(0.5), 0.0);
    double ier = 0;
    EXPECT_EQ(o.STAT_InvNorm(1.0, &ier), 0.0);
    EXPECT_EQ(ier, 1.0);
    EXPECT_EQ(o.STAT_NormProb1(40, true), 0.0);
    EXPECT_EQ(o.STAT_NormProb1(40, false), 1.0);
    EXPECT_GT(o.STAT_NormProb1(10, true), 0.0);  // below 18.66 the upper tail is still computed
    double P = 0, Q = 0, d = 0;
    o.STAT_NormProb3(13, P, Q, d);
    EXPECT_EQ(P, 1.0);
    EXPECT_EQ(Q, 0.0);
    EXPECT_EQ(d, 0.0);
    o.STAT_NormProb2(13, P, Q, d);
    EXPECT_GT(d, 0.0);
    o.STAT_CUMNOR(0, P, Q);
    EXPECT_EQ(P, 0.5);
    EXPECT_EQ(Q, 0.5);
    o.STAT_CUMNOR(10, P, Q);
    EXPECT_EQ(P, 1.0);
    EXPECT_TRUE(near(Q, 7.6198530241605269e-24, 1e-13));
    EXPECT_THROW(o.STAT_STVALN(0.0), OrvelError);
}

TEST_F(NormalDistribution, MachineConstants) {
    EXPECT_EQ(o.STAT_SPMPAR(1), 2.220446049250313E-16);
    EXPECT_EQ(o.STAT_SPMPAR(2), 2.2250738585072014E-308);
    EXPECT_EQ(o.STAT_SPMPAR(3), 1.7976931348623157E+308);
    EXPECT_EQ(o.STAT_SPMPAR(4), 1E-99);
    EXPECT_EQ(o.STAT_IPMPAR(3), 2147483647.0);
    EXPECT_EQ(o.STAT_IPMPAR(0), 0.0);
    EXPECT_THROW(o.STAT_IPMPAR(11), OrvelError);
    const Array<double> a(1, {1, 2, 3});
    EXPECT_EQ(o.STAT_DEVLPL(a, 3, 2.0), 17.0);
    EXPECT_EQ(o.STAT_DEVLPL(a, 1, 2.0), 1.0);
}

using StudentT = Fixture;

TEST_F(StudentT, DistributionMatchesReferenceForWholeAndFractionalDegrees) {
    for (const auto& row : testdata::section(r(), "pt")) {
        double t = row[0], iFault = 9;
        const double p = o.STAT_PROBST(t, row[1], &iFault);
        if (row[1] < 1) {
            EXPECT_EQ(p, 0.0);
            EXPECT_EQ(iFault, 1.0);
            continue;
        }
        EXPECT_EQ(iFault, 0.0);
        EXPECT_EQ(t, std::fabs(row[0]));
        // The member gives the lower tail at |t|.
        const double want = row[0] >= 0 ? row[2] : 1 - row[2];
        // Whole degrees: the AS 3 series, whose 1/pi is held to ten digits (about 1E-11).
        EXPECT_TRUE(near(p, want, 0, 3e-11)) << "t=" << row[0] << " df=" << row[1];
        double t2 = row[0];
        EXPECT_TRUE(near(o.STAT_PROBST(t2, row[1], nullptr, true), 2 * want - 1, 0, 6e-11));
    }
}

TEST_F(StudentT, WorkedExamples) {
    double t = 2.228138852, f = 0;
    EXPECT_TRUE(near(o.STAT_PROBST(t, 10, &f), 0.975, 1e-9));
    t = -2.228138852;
    EXPECT_TRUE(near(o.STAT_PROBST(t, 10, &f, true), 0.95, 1e-9));
    EXPECT_EQ(t, 2.228138852);
    t = 1;
    EXPECT_TRUE(near(o.STAT_PROBST(t, 1, &f), 0.75, 0, 2e-11));
    double P = 0.05;
    EXPECT_TRUE(near(o.STAT_TINV(P, 10, true, true), 2.2281388519862739, 1e-8));
    EXPECT_EQ(P, 0.025);
    P = 5;
    EXPECT_TRUE(near(o.STAT_TINV(P, 10, true, true), 2.2281388519862739, 1e-8));
    P = 0.975;
    EXPECT_TRUE(near(o.STAT_TINV(P, 10), 2.2281388519862739, 1e-8));
    // The expansion alone gave about 6.01 here; the refined value is the true quantile.
    P = 0.95;
    EXPECT_TRUE(near(o.STAT_TINV(P, 1), 6.3137515146750376, 1e-8));
}

TEST_F(StudentT, QuantileMatchesReferenceToOneInHundredMillion) {
    for (const auto& row : testdata::section(r(), "qt")) {
        double P = row[0];
        EXPECT_TRUE(near(o.STAT_TINV(P, row[1]), row[2], 1e-8)) << "p=" << row[0] << " df=" << row[1];
        P = row[0];
        EXPECT_TRUE(near(o.STAT_TINV(P, row[1], false, true), -row[2], 1e-8));
    }
    double P = 0.5;
    EXPECT_EQ(o.STAT_TINV(P, 4), 0.0);
    P = 1.0;
    EXPECT_THROW(o.STAT_TINV(P, 4), OrvelError);
}

using StudentizedRange = Fixture;

TEST_F(StudentizedRange, DistributionMatchesReferenceToTheAlgorithmsAccuracy) {
    for (const auto& row : testdata::section(r(), "ptukey")) {
        double f = 9;
        // AS 190's fixed grid is good to about 3E-4; above 120 degrees it is the infinite-degrees value.
        EXPECT_TRUE(near(o.STAT_PRTRNG(row[0], row[1], row[2], f), row[3], 0, 3e-4))
            << "q=" << row[0] << " v=" << row[1] << " r=" << row[2];
        EXPECT_EQ(f, 0.0);
    }
}

TEST_F(StudentizedRange, QuantileIteratesToTheDistributionsRoot) {
    for (const auto& row : testdata::section(r(), "qtukey")) {
        double f = 9;
        const double q = o.STAT_QTRNG(row[0], row[1], row[2], f);
        EXPECT_EQ(f, 0.0);
        // The root of this member's own distribution function, which is within AS 190's accuracy of R.
        double f2 = 0;
        EXPECT_TRUE(near(o.STAT_PRTRNG(q, row[1], row[2], f2), row[0], 0, 1e-9));
        EXPECT_TRUE(near(q, row[3], 2e-3)) << "p=" << row[0] << " v=" << row[1] << " r=" << row[2];
    }
}

TEST_F(StudentizedRange, FaultCodes) {
    double f = 0;
    EXPECT_EQ(o.STAT_PRTRNG(3, 0.5, 3, f), 0.0);
    EXPECT_EQ(f, 1.0);
    EXPECT_EQ(o.STAT_PRTRNG(3, 10, 1, f), 0.0);
    EXPECT_EQ(f, 1.0);
    EXPECT_EQ(o.STAT_PRTRNG(-1, 10, 3, f), 0.0);
    EXPECT_EQ(f, 0.0);
    EXPECT_EQ(o.STAT_QTRNG(0.995, 10, 3, f), 0.0);
    EXPECT_EQ(f, 2.0);
    EXPECT_EQ(o.STAT_QTRNG(0.95, 0.5, 3, f), 0.0);
    EXPECT_EQ(f, 1.0);
    EXPECT_EQ(o.STAT_QTRNG0(1.0, 10, 3, f), 0.0);  // InvNorm of 1 fails with its flag
    EXPECT_EQ(f, 1.0);
    EXPECT_NEAR(o.STAT_QTRNG0(0.95, 10, 3, f), 3.88, 0.05);
    EXPECT_EQ(f, 0.0);
}

}  // namespace
