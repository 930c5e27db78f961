// Descriptive statistics against SciPy and the worked examples: ranges with write-back, missing
// markers, moments, median of any count, distances and correlation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "reference_fixture.h"
#include "calvix/Orvel.h"

using namespace calvix;

namespace {

using testdata::scipy;

struct DescriptiveStats : ::testing::Test {
    Orvel o;
    std::vector<std::string> notes;
    void SetUp() override {
        o.setNotifier([this](const std::string&, const std::string& text, Icon) { notes.push_back(text); });
    }
};

TEST_F(DescriptiveStats, MeanAndVarianceOverCorrectedRange) {
    const Array<double> a(1, {2, 4, 6, 1E-99});
    EXPECT_EQ(o.STAT_Mean(a, nullptr, nullptr, true), 4.0);
    EXPECT_DOUBLE_EQ(o.STAT_Mean(a), 3.0);
    const Array<double> b(1, {1, 2, 3, 4, 5});
    int32_t from = 0, to = 99;
    EXPECT_EQ(o.STAT_Mean(b, &from, &to), 3.0);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 5);
    from = 2;
    to = 3;
    EXPECT_EQ(o.STAT_Mean(b, &from, &to), 2.5);
    const Array<double> c(1, {1, 2, 3, 4});
    EXPECT_DOUBLE_EQ(o.STAT_Var(c), 5.0 / 3);
    EXPECT_DOUBLE_EQ(o.STAT_Var(c, nullptr, nullptr, true), 5.0 / 4);
    const Array<double> d(1, {1, 1E-99, 3, 1E-99});
    EXPECT_DOUBLE_EQ(o.STAT_Var(d, nullptr, nullptr, false, true), 2.0);
    // Position 0 is not part of the sample; an array ending at 0 gives 0.
    EXPECT_EQ(o.STAT_Mean(Array<double>(0, {5.0})), 0.0);
}

TEST_F(DescriptiveStats, MeanAndVarianceFaults) {
    const Array<double> allMissing(1, {1E-99, 1E-99});
    EXPECT_THROW(o.STAT_Mean(allMissing, nullptr, nullptr, true), OrvelError);
    const Array<double> one(1, {3.0});
    EXPECT_THROW(o.STAT_Var(one), OrvelError);
    EXPECT_EQ(o.STAT_Var(one, nullptr, nullptr, true), 0.0);
    int32_t from = 3, to = 2;
    EXPECT_THROW(o.STAT_Mean(Array<double>(1, {1, 2, 3}), &from, &to), OrvelError);
}

TEST_F(DescriptiveStats, MomentsMatchReference) {
    const auto& rows = testdata::section(scipy(), "moments");
    const auto& in = rows[0];
    const auto& want = rows[1];
    const int32_t n = static_cast<int32_t>(in[0]);
    Array<double> data(0, n);
    for (int32_t i = 1; i <= n; ++i) data(i) = in[i];
    double ave, med, adev, sdev, var, skew, kurt, lo, hi;
    o.STAT_Moments(data, n, ave, med, adev, sdev, var, skew, kurt, &lo, &hi);
    const double got[] = {ave, med, adev, sdev, var, skew, kurt, lo, hi};
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(got[k], want[k], 1e-12 * std::fabs(want[k]) + 1e-14) << k;
}

TEST_F(DescriptiveStats, MomentsWorkedExampleAndGuards) {
    const Array<double> a(1, {1, 2, 3, 4, 5});
    double ave, med, adev, sdev, var, skew, kurt, lo = 0, hi = 0;
    o.STAT_Moments(a, 5, ave, med, adev, sdev, var, skew, kurt, &lo, &hi);
    EXPECT_EQ(ave, 3.0);
    EXPECT_DOUBLE_EQ(adev, 1.2);
    EXPECT_DOUBLE_EQ(var, 2.5);
    EXPECT_NEAR(skew, 0, 1e-15);
    EXPECT_DOUBLE_EQ(kurt, 34 / (5 * 2.5 * 2.5));
    EXPECT_EQ(lo, 1.0);
    EXPECT_EQ(hi, 5.0);
    EXPECT_EQ(med, 3.0);
    // Only the first n values count, the median included.
    const Array<double> longer(1, {1, 2, 3, 4, 5, 100, 200});
    o.STAT_Moments(longer, 5, ave, med, adev, sdev, var, skew, kurt);
    EXPECT_EQ(ave, 3.0);
    EXPECT_EQ(med, 3.0);
    const Array<double> flat(1, {2, 2, 2});
    o.STAT_Moments(flat, 3, ave, med, adev, sdev, var, skew, kurt);
    EXPECT_EQ(skew, 0.0);
    EXPECT_EQ(kurt, 0.0);
    EXPECT_TRUE(notes.empty());
    ave = 77;
    o.STAT_Moments(a, 1, ave, med, adev, sdev, var, skew, kurt);
    EXPECT_EQ(notes, std::vector<std::string>{"MOMENT sub: n must be at least 2"});
    EXPECT_EQ(ave, 77.0);
}

TEST_F(DescriptiveStats, MedianOfAnyCount) {
    struct Case {
        std::vector<double> v;
        bool base0;
        double want;
    } cases[] = {{{0, -5, -3, -1}, false, -3}, {{0, 4, 1, 3, 2}, false, 2.5},
                 {{0, 7}, false, 7},       // one value is its own median
                 {{0, 7, 2}, false, 4.5},  // two give their mean
                 {{9, 1, 5}, true, 5},     // Base0 takes position 0 in
                 {{9, 1, 5}, false, 3}};
    for (const auto& c : cases) {
        const Array<double> a = Array<double>::fromVector(0, c.v);
        const Array<double> before = a;
        EXPECT_EQ(o.STAT_Median(a, c.base0), c.want);
        EXPECT_EQ(a, before);  // the caller's array is not sorted
    }
    EXPECT_TRUE(std::isnan(o.STAT_Median(Array<double>(0, {1.0}))));
}

TEST_F(DescriptiveStats, AveVarAndMeanVarCoVar) {
    double ave = 9, var = 9;
    EXPECT_TRUE(o.STAT_AveVar(Array<double>(1, {5.0}), 1, ave, var).isEmpty());
    EXPECT_EQ(ave, 0.0);
    EXPECT_EQ(var, 0.0);
    const Array<double> x(1, {1, 2, 3, 4}), y(1, {2, 4, 5, 9});
    int32_t n = 0;
    double mx, my, vx, vy, mxy, vxy, cov = 0;
    for (int pass = 0; pass < 2; ++pass) {
        o.STAT_MeanVarCoVar(x, y, n, mx, my, vx, vy, mxy, vxy, cov);
        EXPECT_EQ(n, 4);
        EXPECT_DOUBLE_EQ(mx, 2.5);
        EXPECT_DOUBLE_EQ(my, 5.0);
        EXPECT_DOUBLE_EQ(vx, 5.0 / 3);
        EXPECT_DOUBLE_EQ(vy, 26.0 / 3);
        EXPECT_DOUBLE_EQ(cov, 11.0 / 4);  // divisor n, and the same on a second call
        EXPECT_DOUBLE_EQ(mxy, -2.5);
        EXPECT_DOUBLE_EQ(vxy, 3.0);
    }
}

TEST_F(DescriptiveStats, DistancesMatchReference) {
    const auto& rows = testdata::section(scipy(), "distance");
    const Array<double> x = Array<double>::fromVector(1, rows[0]);
    const Array<double> y = Array<double>::fromVector(1, rows[1]);
    const auto& w = rows[2];
    const Array<double> orders(1, {1, 3, 0.5});
    Array<double> mink(1, 3);
    double eu, can, cze, kl;
    o.STAT_Distance(x, y, eu, orders, mink, can, cze, kl);
    EXPECT_NEAR(eu, w[0], 1e-14);
    EXPECT_NEAR(mink(1), w[1], 1e-14);
    EXPECT_NEAR(mink(2), w[2], 1e-14);
    EXPECT_NEAR(mink(3), w[3], 1e-12);
    EXPECT_NEAR(can, w[4], 1e-14);
    EXPECT_NEAR(cze, w[5], 1e-14);
    EXPECT_NEAR(kl, w[6], 1e-14);
    const Array<double> zero(1, {0.0});
    EXPECT_THROW(
        o.STAT_Distance(Array<double>(1, {1.0}), Array<double>(1, {-1.0}), eu, orders, mink, can, cze, kl),
        OrvelError);
    EXPECT_THROW(o.STAT_Distance(x, y, eu, zero, mink, can, cze, kl), OrvelError);
}

TEST_F(DescriptiveStats, CorrelationOnePass) {
    const Array<double> x(1, {1, 2, 3, 4}), y(1, {3, 6, 9, 12});
    double mx, my, sx, sy, r, cov;
    o.STAT_Corr(4, x, y, mx, my, sx, sy, r, cov);
    EXPECT_DOUBLE_EQ(mx, 2.5);
    EXPECT_DOUBLE_EQ(my, 7.5);
    EXPECT_DOUBLE_EQ(sx, std::sqrt(1.25));
    EXPECT_DOUBLE_EQ(cov, 3.75);
    EXPECT_NEAR(r, 1.0, 1e-15);
    const Array<double> flat(1, {2, 2, 2, 2});
    EXPECT_THROW(o.STAT_Corr(4, x, flat, mx, my, sx, sy, r, cov), OrvelError);
}

}  // namespace
