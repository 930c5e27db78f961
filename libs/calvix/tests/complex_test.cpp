// Complex arithmetic, real helpers and polynomial roots, checked against exact values and R's polyroot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "reference_fixture.h"
#include "calvix/Orvel.h"

using namespace calvix;

namespace {

const double kPi = std::acos(-1.0);

struct ComplexFns : ::testing::Test {
    Orvel o;
    std::vector<std::string> notes;
    void SetUp() override {
        o.setNotifier([this](const std::string&, const std::string& text, Icon) { notes.push_back(text); });
    }
};

void expectComplex(const Complex& got, double re, double im, double tol = 1e-12) {
    EXPECT_NEAR(got.Re, re, tol);
    EXPECT_NEAR(got.Im, im, tol);
}

TEST_F(ComplexFns, ArithmeticInPolarForm) {
    const Complex i{0, 1};
    expectComplex(o.Complex_Add({1, 2}, {3, -5}), 4, -3);
    expectComplex(o.Complex_Subtract({1, 2}, {3, -5}), -2, 7);
    const Complex ii = o.Complex_Multiply(i, i);
    EXPECT_NEAR(ii.Re, -1, 1e-14);
    EXPECT_NEAR(ii.Im, 0, 1e-14);
    expectComplex(o.Complex_Multiply({3, 4}, {1, -2}), 11, -2, 1e-12);
    expectComplex(o.Complex_Divide({11, -2}, {1, -2}), 3, 4, 1e-12);
    expectComplex(o.Complex_Power(i, -1), 0, -1, 1e-12);
    expectComplex(o.Complex_Power({1, 1}, 2), 0, 2, 1e-12);
    expectComplex(o.Complex_Exp({0, kPi}), -1, 0, 1e-12);
    EXPECT_EQ(o.Complex_Abs({3, 4}), 5.0);
}

TEST_F(ComplexFns, ArgumentsAreNotChanged) {
    const Complex a{0, 2}, b{0, 0.5};
    Complex ca = a, cb = b;
    o.Complex_Multiply(ca, cb);
    o.Complex_Divide(ca, cb);
    o.Complex_Log(ca);
    EXPECT_EQ(ca, a);
    EXPECT_EQ(cb, b);
}

TEST_F(ComplexFns, LogarithmAngleLiesInZeroToTwoPi) {
    expectComplex(o.Complex_Log({-1, 0}), 0, 3.14159265358979, 1e-9);
    expectComplex(o.Complex_Log({0, -1}), 0, 1.5 * kPi, 1e-9);
    expectComplex(o.Complex_Log({0, 0}), 0, kPi / 4, 1e-12);
    expectComplex(o.Complex_Log({std::exp(2.0), 0}), 2, 0, 1e-12);
}

TEST_F(ComplexFns, RootsOfUnity) {
    Array<Complex> roots(0, 7);
    EXPECT_TRUE(o.Complex_Root({1, 0}, 3, roots).isEmpty());
    EXPECT_EQ(roots.lbound(), 0);
    EXPECT_EQ(roots.ubound(), 3);
    expectComplex(roots(0), 0, 0, 0);
    expectComplex(roots(1), 1, 0, 1e-12);
    expectComplex(roots(2), -0.5, std::sqrt(3.0) / 2, 1e-12);
    expectComplex(roots(3), -0.5, -std::sqrt(3.0) / 2, 1e-12);
}

TEST_F(ComplexFns, FaultsReachTheCaller) {
    EXPECT_THROW(o.Complex_Divide({1, 1}, {0, 0}), OrvelError);
    Array<Complex> roots;
    EXPECT_THROW(o.Complex_Root({1, 0}, 0, roots), OrvelError);
    EXPECT_EQ(roots.ubound(), 0);  // already re-dimensioned before the fault
    EXPECT_THROW(o.LogY(8, 1), OrvelError);
    EXPECT_THROW(o.LogY(-8, 2), OrvelError);
    EXPECT_THROW(o.LogY(8, 0), OrvelError);
}

TEST_F(ComplexFns, RealHelpers) {
    EXPECT_EQ(o.FUNC_Sq(-3), 9.0);
    EXPECT_EQ(o.FUNC_Abs(-2.5), 2.5);
    EXPECT_NEAR(o.FUNC_Power(-8, 1.0 / 3), 2, 1e-14);
    EXPECT_NEAR(o.LogY(8, 2), 3, 1e-15);
    const Array<double> a(0, {99, 1, 2, 3});  // a(0) is never read
    EXPECT_EQ(o.Poly_value(3, a, 2), 17.0);
    EXPECT_EQ(o.Poly_value(0, a, 2), 0.0);
}

// Arc sine over its whole domain: the ends are +-pi/2, outside there is no value.
TEST_F(ComplexFns, ArcSine) {
    struct Case {
        double x, want;
    } cases[] = {{0.5, kPi / 6}, {-0.5, -kPi / 6}, {0, 0},
                 {1, kPi / 2},   {-1, -kPi / 2},   {0.999999, std::asin(0.999999)}};
    for (auto c : cases) EXPECT_NEAR(o.Math_Asin(c.x), c.want, 1e-12) << c.x;
    EXPECT_TRUE(std::isnan(o.Math_Asin(1.5)));
    EXPECT_TRUE(std::isnan(o.Math_Asin(-2)));
}

TEST_F(ComplexFns, RoundingLooksAtTheFirstDecimalOnly) {
    struct Case {
        double x;
        bool up;
        double want;
    } cases[] = {{2.05, false, 2.05}, {2.15, false, 2}, {-2.15, false, -3}, {-2.05, false, -3},
                 {5, false, 5},       {2.15, true, 3},  {-2.15, true, -2},  {2.05, true, 2.05}};
    for (auto c : cases) EXPECT_EQ(o.Math_Round(c.x, c.up), c.want) << c.x << " up=" << c.up;
}

using PolynomialRoots = ComplexFns;

TEST_F(PolynomialRoots, CubeRootsOfUnitySortedByRealPart) {
    const Array<Complex> a(1, {{-1, 0}, {0, 0}, {0, 0}, {1, 0}});
    for (bool polish : {false, true}) {
        Array<Complex> roots(1, 3);
        o.Root_zroots(a, 3, roots, polish);
        EXPECT_NEAR(roots(1).Re, -0.5, 1e-7);
        EXPECT_NEAR(roots(2).Re, -0.5, 1e-7);
        EXPECT_LE(roots(1).Re, roots(2).Re);
        EXPECT_NEAR(std::fabs(roots(1).Im), std::sqrt(3.0) / 2, 1e-7);
        EXPECT_NEAR(roots(1).Im, -roots(2).Im, 1e-7);
        EXPECT_NEAR(roots(3).Re, 1, 1e-7);
        EXPECT_EQ(roots(3).Im, 0.0);
    }
    EXPECT_TRUE(notes.empty());
}

TEST_F(PolynomialRoots, RealRootsGetExactlyZeroImaginaryPart) {
    const Array<Complex> a(1, {{0, 0}, {-1, 0}, {1, 0}});
    Array<Complex> roots(1, 2);
    o.Root_zroots(a, 2, roots, false);
    EXPECT_NEAR(roots(1).Re, 0, 1e-7);
    EXPECT_EQ(roots(1).Im, 0.0);
    EXPECT_NEAR(roots(2).Re, 1, 1e-7);
    EXPECT_EQ(roots(2).Im, 0.0);
}

TEST_F(PolynomialRoots, MatchRPolyroot) {
    const auto data = testdata::load("stats_r.txt");
    const auto& rows = testdata::section(data, "roots");
    ASSERT_EQ(rows.size() % 3, 0u);
    for (std::size_t k = 0; k < rows.size(); k += 3) {
        const int32_t m = static_cast<int32_t>(rows[k][0]);
        Array<Complex> a(1, m + 1);
        for (int32_t j = 0; j <= m; ++j) a(j + 1) = {rows[k + 1][2 * j], rows[k + 1][2 * j + 1]};
        Array<Complex> roots(1, m);
        o.Root_zroots(a, m, roots, true);
        // Laguerre stops when the polynomial is below 2E-07 of its bound: about 1E-5 on clustered roots.
        for (int32_t j = 0; j < m; ++j) {
            // Roots with equal real parts may come in either order: match by the imaginary part too.
            bool found = false;
            for (int32_t i = 1; i <= m; ++i)
                found |= std::fabs(roots(i).Re - rows[k + 2][2 * j]) < 1e-4 &&
                         std::fabs(roots(i).Im - rows[k + 2][2 * j + 1]) < 1e-4;
            EXPECT_TRUE(found) << "degree " << m << " root " << rows[k + 2][2 * j] << ","
                               << rows[k + 2][2 * j + 1];
        }
        for (int32_t i = 2; i <= m; ++i) EXPECT_LE(roots(i - 1).Re, roots(i).Re);
    }
}

// The working table follows the degree: no fixed limit of 100.
TEST_F(PolynomialRoots, HighDegreeIsAccepted) {
    const int32_t m = 110;
    Array<Complex> a(1, m + 1);
    a(1) = {-1, 0};
    a(m + 1) = {1, 0};
    Array<Complex> roots(1, m);
    o.Root_zroots(a, m, roots, true);
    for (int32_t i = 1; i <= m; ++i) EXPECT_NEAR(o.Complex_Abs(roots(i)), 1.0, 1e-6);
    EXPECT_TRUE(notes.empty());
}

TEST_F(PolynomialRoots, LaguerreIterations) {
    const Array<Complex> a(1, {{-1, 0}, {0, 0}, {0, 0}, {1, 0}});
    Complex x{1, 0};
    int32_t its = 0;
    o.Root_laguer(a, 3, x, its);
    EXPECT_EQ(its, 1);
    expectComplex(x, 1, 0, 0);
    // From 0 the first step is the fallback step; the iteration still reaches a cube root.
    x = {0, 0};
    o.Root_laguer(a, 3, x, its);
    EXPECT_NEAR(o.Complex_Abs(x), 1.0, 1e-6);
    EXPECT_GT(its, 1);
    // Too few coefficients for the degree: the subscript fault.
    EXPECT_THROW(o.Root_laguer(a, 4, x, its), OrvelError);
}

}  // namespace
