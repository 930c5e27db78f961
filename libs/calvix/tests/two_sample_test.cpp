// Two-sample rank and Kolmogorov-Smirnov tests against R's wilcox.test / ks.test and SciPy's
// mannwhitneyu / ks_2samp / kolmogorov (fixtures written by tests/gen/two_sample_reference.*).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "calvix/Orvel.h"
#include "reference_fixture.h"

using namespace calvix;

namespace {

using testdata::arr;
using testdata::faultOf;
using testdata::size;

const std::map<std::string, testdata::Rows>& rRef() {
    return testdata::cached("two_sample_r.txt");
}
const std::map<std::string, testdata::Rows>& scipyRef() {
    return testdata::cached("two_sample_scipy.txt");
}

struct Note {
    std::string title, text;
    Icon icon;
};

struct TwoSample : ::testing::Test {
    Orvel o;
    std::vector<Note> notes;
    void SetUp() override {
        o.setNotifier([this](const std::string& title, const std::string& text, Icon icon) {
            notes.push_back({title, text, icon});
        });
    }
    struct Mw {
        double D = -7, rv = -7, Var = -7, sig = -7;
        bool larger = true;
    };
    Mw mw(const std::vector<double>& x, const std::vector<double>& y) {
        Mw r;
        o.STAT_MannWhitney(arr(x), arr(y), r.D, r.rv, r.Var, r.sig, &r.larger);
        return r;
    }
};

TEST_F(TwoSample, MannWhitneyWorkedExamples) {
    struct Case {
        std::vector<double> x, y;
        double D, Var;
        bool larger;
    } cases[] = {
        {{1, 2, 3}, {4, 5, 6}, 4, 5.25, true},
        // Swapping the samples only flips the sign: the correction goes toward zero both ways.
        {{4, 5, 6}, {1, 2, 3}, -4, 5.25, false},
        // Three 2s share the mid-rank 3: rank sum 14, tie sum 24.
        {{1, 2, 2}, {2, 3, 4}, 3, 0.3 * (216 - 6 - 24) / 12, true},
        {{2, 3, 4}, {1, 2, 2}, -3, 0.3 * (216 - 6 - 24) / 12, false},
        // Rank sum exactly at its expectation: no correction, D = 0.
        {{1, 4}, {2, 3}, 0, 4.0 / 12 * 60 / 12, false},
    };
    for (const auto& c : cases) {
        const Mw r = mw(c.x, c.y);
        EXPECT_DOUBLE_EQ(r.D, c.D) << c.x[0];
        EXPECT_DOUBLE_EQ(r.Var, c.Var) << c.x[0];
        EXPECT_DOUBLE_EQ(r.rv, std::fabs(c.D) / std::sqrt(c.Var));
        EXPECT_EQ(r.larger, c.larger);
        EXPECT_NEAR(r.sig, 0.5 * std::erfc(r.rv / std::sqrt(2.0)), 1e-10);
    }
    EXPECT_NEAR(mw({1, 2, 3}, {4, 5, 6}).sig, 0.0404, 1e-4);
    EXPECT_TRUE(notes.empty());
}

// R's and SciPy's two-sided p is twice the one-sided sig; the statistic W (U) of the second sample
// fixes D as W - n1 n2 / 2 moved half a unit toward zero.
TEST_F(TwoSample, MannWhitneyMatchesRAndSciPy) {
    for (const auto* ref : {&rRef(), &scipyRef()}) {
        const auto& rows = testdata::section(*ref, "mw");
        ASSERT_EQ(rows.size() % 3, 0u);
        for (std::size_t i = 0; i < rows.size(); i += 3) {
            const auto &x = rows[i], &y = rows[i + 1];
            const double W = rows[i + 2][0], p = rows[i + 2][1];
            const double centred = W - double(x.size()) * double(y.size()) / 2;
            const double expectD = centred - 0.5 * ((centred > 0) - (centred < 0));
            const Mw r = mw(x, y);
            SCOPED_TRACE("case " + std::to_string(i / 3) + " n1 " + std::to_string(x.size()));
            EXPECT_NEAR(r.D, expectD, 1e-9);
            EXPECT_EQ(r.larger, expectD > 0);
            EXPECT_NEAR(2 * r.sig, p, 1e-9 + 1e-7 * p);
            // Swapped samples: the same deviate and significance, D of the other sign.
            const Mw s = mw(y, x);
            EXPECT_NEAR(s.D, -r.D, 1e-9);
            EXPECT_DOUBLE_EQ(s.Var, r.Var);
            EXPECT_DOUBLE_EQ(s.sig, r.sig);
        }
    }
}

TEST_F(TwoSample, MannWhitneyReadsFromIndexOneToTheUpperBound) {
    Array<double> x(0, 3), y(0, 3);
    x(0) = 100, x(1) = 1, x(2) = 2, x(3) = 3;
    y(0) = -100, y(1) = 4, y(2) = 5, y(3) = 6;
    Mw r;
    o.STAT_MannWhitney(x, y, r.D, r.rv, r.Var, r.sig, &r.larger);
    EXPECT_DOUBLE_EQ(r.D, 4);
    EXPECT_DOUBLE_EQ(r.Var, 5.25);
    // The optional flag may be left out.
    double D = 0, rv = 0, Var = 0, sig = 0;
    o.STAT_MannWhitney(x, y, D, rv, Var, sig);
    EXPECT_DOUBLE_EQ(sig, r.sig);
}

TEST_F(TwoSample, MannWhitneyAllEqualAndTooLargeLeaveResults) {
    const Mw same = mw({2, 2}, {2, 2, 2});
    EXPECT_EQ(same.D, -7);
    EXPECT_EQ(same.rv, -7);
    EXPECT_EQ(same.Var, -7);
    EXPECT_EQ(same.sig, 1);
    EXPECT_FALSE(same.larger);
    EXPECT_TRUE(notes.empty());

    std::vector<double> x(1000), y(999);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = double(i % 37);
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = double(i % 41) + 0.5;
    const Mw fits = mw(x, y);  // 1999 values still fit
    EXPECT_GT(fits.Var, 0);
    EXPECT_TRUE(notes.empty());

    y.push_back(3);  // 2000 do not
    const Mw over = mw(x, y);
    EXPECT_EQ(over.D, -7);
    EXPECT_EQ(over.Var, -7);
    EXPECT_EQ(over.sig, 1);
    EXPECT_FALSE(over.larger);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].text, "STAT_MannWhitney: Over 2000 points");
    EXPECT_EQ(notes[0].title, "Calvix");
    EXPECT_EQ(notes[0].icon, Icon::Critical);
}

TEST_F(TwoSample, MannWhitneyFailsOnAnEmptySample) {
    EXPECT_EQ(faultOf([&] { mw({}, {1, 2}); }), fault::Subscript);
    EXPECT_NE(faultOf([&] { mw({1, 2}, {}); }), 0);  // no variance to divide by
}

// A value that does not compare has no rank: the call fails instead of ranking it somewhere.
TEST_F(TwoSample, MannWhitneyRefusesValuesThatDoNotCompare) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> x, y;
    } cases[] = {
        {{1, 2, 3}, {4, nan, nan}},  // would rank as a complete separation
        {{1, 2, nan, 4}, {3, 5, 6}},
        {{nan, 2, 3}, {4, 5, 6}},
        {{nan}, {nan}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x.size()) + " " + std::to_string(c.y.size()));
        Mw r;
        EXPECT_EQ(
            faultOf([&] { o.STAT_MannWhitney(arr(c.x), arr(c.y), r.D, r.rv, r.Var, r.sig, &r.larger); }),
            fault::InvalidCall);
        EXPECT_EQ(r.D, -7);
        EXPECT_EQ(r.rv, -7);
        EXPECT_EQ(r.Var, -7);
    }
    // Infinite values still rank at the ends.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_DOUBLE_EQ(mw({1, 2, -inf}, {inf, 4, 5}).D, 4);
}

TEST_F(TwoSample, KolmogorovSmirnov2WorkedExampleKeepsCallerOrder) {
    const Array<double> a = arr({3, 1, 2}), b = arr({6, 4, 5});
    const Array<double> a0 = a, b0 = b;
    double KS = 0, en = 0, p = 0;
    o.STAT_KolmogorovSmirnov2(a, 3, b, 3, KS, en, p);
    EXPECT_DOUBLE_EQ(KS, 1);
    EXPECT_DOUBLE_EQ(en, 1.5);
    EXPECT_NEAR(p, 0.0326, 1e-4);
    EXPECT_EQ(a, a0);
    EXPECT_EQ(b, b0);
}

// The series stops once a term is below a thousandth of the one before, which leaves errors of a
// few parts in 1E-7 near the median of the distribution.
constexpr double kSeriesTol = 5e-7;

// The statistic agrees with R and SciPy, also with ties, and R's asymptotic p is Q_KS(sqrt(en) D).
TEST_F(TwoSample, KolmogorovSmirnov2MatchesRAndSciPy) {
    for (const auto* ref : {&rRef(), &scipyRef()}) {
        const auto& rows = testdata::section(*ref, "ks2");
        for (std::size_t i = 0; i < rows.size(); i += 3) {
            const auto &x = rows[i], &y = rows[i + 1];
            SCOPED_TRACE("case " + std::to_string(i / 3));
            double KS = 0, en = 0, p = 0;
            o.STAT_KolmogorovSmirnov2(arr(x), size(x), arr(y), size(y), KS, en, p);
            EXPECT_NEAR(KS, rows[i + 2][0], 1e-12);
            EXPECT_DOUBLE_EQ(en, double(x.size()) * double(y.size()) / double(x.size() + y.size()));
            if (ref == &rRef()) {
                EXPECT_NEAR(o.STAT_ProbKS(std::sqrt(en) * KS), rows[i + 2][1], kSeriesTol);
            }
            EXPECT_GE(p, 0);
            EXPECT_LE(p, 1);
            // Moving both samples by the same amount changes nothing.
            std::vector<double> xs = x, ys = y;
            for (double& v : xs) v -= 1000;
            for (double& v : ys) v -= 1000;
            double KS2 = 0, en2 = 0, p2 = 0;
            o.STAT_KolmogorovSmirnov2(arr(xs), size(xs), arr(ys), size(ys), KS2, en2, p2);
            EXPECT_EQ(KS2, KS);
            EXPECT_EQ(p2, p);
        }
    }
}

TEST_F(TwoSample, KolmogorovSmirnov2ComparesOnlyAfterWholeRunsOfTies) {
    struct Case {
        std::vector<double> x, y;
        double KS;
    } cases[] = {{{2, 2, 2, 2}, {1, 2}, 0.5},
                 {{1, 2}, {2, 2, 2, 2}, 0.5},
                 {{5, 5}, {5, 5, 5}, 0},
                 {{1, 1, 3}, {1, 2, 2}, 1.0 / 3}};
    for (const auto& c : cases) {
        double KS = -1, en = 0, p = 0;
        o.STAT_KolmogorovSmirnov2(arr(c.x), size(c.x), arr(c.y), size(c.y), KS, en, p);
        EXPECT_DOUBLE_EQ(KS, c.KS) << c.x.size() << " " << c.y.size();
    }
}

TEST_F(TwoSample, KolmogorovSmirnov2Errors) {
    double KS = 0, en = 0, p = 0;
    const Array<double> a = arr({1, 2, 3});
    EXPECT_EQ(faultOf([&] { o.STAT_KolmogorovSmirnov2(a, 0, a, 3, KS, en, p); }), fault::DivisionByZero);
    EXPECT_EQ(faultOf([&] { o.STAT_KolmogorovSmirnov2(a, 4, a, 3, KS, en, p); }), fault::Subscript);
    const Array<double> withNan = arr({1, std::nan(""), 3});
    EXPECT_EQ(faultOf([&] { o.STAT_KolmogorovSmirnov2(withNan, 3, a, 3, KS, en, p); }), fault::InvalidCall);
}

double normalCdf(double x, double m, double s) {
    return 0.5 * std::erfc(-(x - m) / (s * std::sqrt(2.0)));
}

// Both forms of the one-sample test against R's ks.test with a fully specified distribution.
TEST_F(TwoSample, KolmogorovSmirnov1MatchesR) {
    const auto& rows = testdata::section(rRef(), "ks1");
    for (std::size_t i = 0; i < rows.size(); i += 2) {
        const auto& x = rows[i];
        const auto& d = rows[i + 1];
        std::function<double(double)> F;
        if (d[0] == 1)
            F = [m = d[1], s = d[2]](double v) { return normalCdf(v, m, s); };
        else
            F = [rate = d[1]](double v) { return v <= 0 ? 0.0 : -std::expm1(-rate * v); };
        std::vector<double> probs;
        for (double v : x) probs.push_back(F(v));
        SCOPED_TRACE("case " + std::to_string(i / 2));

        double KS = 0, p = 0, KSf = 0, pf = 0;
        o.STAT_KolmogorovSmirnov1(arr(probs), size(probs), KS, p);
        o.STAT_KolmogorovSmirnov1(arr(x), size(x), F, KSf, pf);
        EXPECT_NEAR(KS, d[3], 1e-12);
        EXPECT_NEAR(o.STAT_ProbKS(std::sqrt(double(x.size())) * KS), d[4], kSeriesTol);
        EXPECT_DOUBLE_EQ(KSf, KS);
        EXPECT_DOUBLE_EQ(pf, p);
        EXPECT_GT(p, 0);
        EXPECT_LE(p, 1);
    }
}

// Worked by hand: the largest distance, lambda = (sqrt(n) + 0.12 + 0.11 / sqrt(n)) D, and the
// significance SciPy's kolmogorov gives for that lambda.
TEST_F(TwoSample, KolmogorovSmirnov1WorkedExamples) {
    struct Case {
        std::vector<double> probs;
        double KS, p;
    } cases[] = {
        {{0.9, 0.1, 0.5}, 0.7 / 3, 0.9883352304122824},  // lambda 0.44696
        {{0.99, 0.05, 0.1, 0.15, 0.2, 0.6, 0.62, 0.64, 0.7, 0.95}, 0.2, 0.7709529446765867},  // 0.66341
    };
    for (const auto& c : cases) {
        double KS = 0, p = 0;
        o.STAT_KolmogorovSmirnov1(arr(c.probs), size(c.probs), KS, p);
        EXPECT_NEAR(KS, c.KS, 1e-15) << c.probs.size();
        EXPECT_NEAR(p, c.p, 1e-9) << c.probs.size();
    }
}

TEST_F(TwoSample, KolmogorovSmirnov1RefusesWhatIsNoDistribution) {
    double KS = -1, p = -1;
    for (const std::vector<double>& probs :
         {std::vector<double>{0.2, 1.5, 0.4}, {-0.1, 0.5, 0.9}, {0.2, std::nan(""), 0.3}}) {
        EXPECT_EQ(faultOf([&] { o.STAT_KolmogorovSmirnov1(arr(probs), 3, KS, p); }), fault::InvalidCall);
    }
    const Array<double> x = arr({1, 2, 3});
    const std::function<double(double)> falling = [](double v) { return 1 / (1 + v); };
    const std::function<double(double)> none;
    EXPECT_EQ(faultOf([&] { o.STAT_KolmogorovSmirnov1(x, 3, falling, KS, p); }), fault::InvalidCall);
    EXPECT_EQ(faultOf([&] { o.STAT_KolmogorovSmirnov1(x, 3, none, KS, p); }), fault::InvalidCall);
    EXPECT_EQ(faultOf([&] { o.STAT_KolmogorovSmirnov1(x, 0, KS, p); }), fault::DivisionByZero);
    EXPECT_EQ(KS, -1);
    EXPECT_EQ(p, -1);
}

TEST_F(TwoSample, ProbKSMatchesSciPyAndItsLimits) {
    for (const auto& row : testdata::section(scipyRef(), "kolmogorov"))
        EXPECT_NEAR(o.STAT_ProbKS(row[0]), row[1], kSeriesTol) << row[0];
    EXPECT_EQ(o.STAT_ProbKS(0), 1);  // terms alternate 2, -2 without converging
    EXPECT_NEAR(o.STAT_ProbKS(3), 2 * std::exp(-18.0) - 2 * std::exp(-72.0), 1e-15);
    EXPECT_EQ(o.STAT_ProbKS(40), 0);
    // Small lambdas, where the series converges slowly, still give a probability.
    for (double lambda = 0; lambda <= 0.3; lambda += 1e-4) {
        const double q = o.STAT_ProbKS(lambda);
        ASSERT_GE(q, 0) << lambda;
        ASSERT_LE(q, 1) << lambda;
    }
}

// The series stops at the first term below a thousandth of the one before or below 1E-8 of the sum,
// and gives up after 100 terms: each case ends at a known term, and the next term would move the
// sum by far more than rounding.
TEST_F(TwoSample, ProbKSStopsWhereThePublishedSeriesStops) {
    struct Case {
        double lambda;
        int terms;
        const char* rule;
    } cases[] = {
        {1.08, 2, "third term would be 1.5E-9: the ratio test ends at the second"},
        {0.3, 11, "the ratio test never met; term 11 is the first below 1E-8 of the sum"},
        {0.04, 78, "past fifty terms, and the sum still a little below 1"},
    };
    for (const auto& c : cases) {
        double sum = 0;
        for (int j = 1; j <= c.terms; ++j)
            sum += (j % 2 ? 2 : -2) * std::exp(-2.0 * j * j * c.lambda * c.lambda);
        EXPECT_NEAR(o.STAT_ProbKS(c.lambda), sum, 1e-15) << c.rule;
    }
    EXPECT_LT(o.STAT_ProbKS(0.04), 1 - 1e-9);
    EXPECT_EQ(o.STAT_ProbKS(0.02), 1);  // would need about 150 terms
}

}  // namespace
