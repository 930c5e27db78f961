// Interpolating polynomials and cubic splines: SciPy's values on random data, the worked examples,
// and the failure conventions (sentinels, messages, faults before the error block).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calvix/Orvel.h"

using namespace calvix;

namespace {

struct Block {
    std::string kind;
    int n = 0;
    std::string s1, sn;
    std::vector<double> x, y;
    std::vector<std::vector<double>> evals;  // x, value[, d1, d2]
};

std::vector<double> nums(const std::string& l) {
    std::istringstream in(l);
    std::vector<double> v;
    double d;
    while (in >> d) v.push_back(d);
    return v;
}

std::vector<Block> load() {
    std::ifstream f(std::string(CALVIX_TEST_DATA) + "/interpolation_scipy.txt");
    std::vector<Block> out;
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == 'E') {
            out.back().evals.push_back(nums(line.substr(2)));
            continue;
        }
        Block b;
        std::istringstream in(line);
        in >> b.kind >> b.n;
        if (b.kind == "SPLINE") in >> b.s1 >> b.sn;
        std::getline(f, line);
        b.x = nums(line);
        std::getline(f, line);
        b.y = nums(line);
        out.push_back(b);
    }
    return out;
}

Array<double> at(int32_t lower, const std::vector<double>& v) { return Array<double>::fromVector(lower, v); }

double slope(const std::string& s) { return s == "free" ? 1E+30 : std::stod(s); }

TEST(Polynomials, AgreeWithScipy) {
    Orvel o;
    int checked = 0;
    for (const auto& b : load()) {
        if (b.kind != "POLY") continue;
        const Array<double> x0 = at(0, b.x), y0 = at(0, b.y), x1 = at(1, b.x), y1 = at(1, b.y);
        for (const auto& e : b.evals) {
            const double t = e[0], want = e[1], tol = 1e-9 * std::max(1.0, std::fabs(want));
            std::string msg = "kept";
            EXPECT_NEAR(o.Interpolate_LagrangeBase0(x0, y0, b.n, t, msg), want, tol);
            EXPECT_NEAR(o.Interpolate_LagrangeBase1(x1, y1, b.n, t, msg), want, tol);
            EXPECT_NEAR(o.Interpolate_BarycentricBase0(x0, y0, b.n, t, msg), want, tol);
            EXPECT_NEAR(o.Interpolate_BarycentricBase1(x1, y1, b.n, t, msg), want, tol);
            EXPECT_NEAR(o.Interpolate_NewtonBase0(x0, y0, b.n, t, false, msg), want, tol);
            EXPECT_NEAR(o.Interpolate_NewtonBase1(x1, y1, b.n, t, false, msg), want, tol);
            EXPECT_EQ(msg, "kept");
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
}

TEST(Polynomials, CubicThroughFivePointsInEveryForm) {
    Orvel o;
    std::vector<double> xs = {1, 2, 3, 4, 5}, ys;
    for (double x : xs) ys.push_back(x * x * x - 2 * x);
    const Array<double> x0 = at(0, xs), y0 = at(0, ys), x1 = at(1, xs), y1 = at(1, ys);
    for (double t : {2.5, 7.0}) {
        const double want = t * t * t - 2 * t;
        std::string msg;
        EXPECT_NEAR(o.Interpolate_LagrangeBase0(x0, y0, 5, t, msg), want, 1e-12);
        EXPECT_NEAR(o.Interpolate_LagrangeBase1(x1, y1, 5, t, msg), want, 1e-12);
        EXPECT_NEAR(o.Interpolate_BarycentricBase0(x0, y0, 5, t, msg), want, 1e-12);
        EXPECT_NEAR(o.Interpolate_BarycentricBase1(x1, y1, 5, t, msg), want, 1e-12);
        for (bool eq : {false, true}) {
            EXPECT_NEAR(o.Interpolate_NewtonBase0(x0, y0, 5, t, eq, msg), want, 1e-12);
            EXPECT_NEAR(o.Interpolate_NewtonBase1(x1, y1, 5, t, eq, msg), want, 1e-12);
        }
    }
    std::string msg;
    EXPECT_NEAR(o.Interpolate_LagrangeBase0(x0, y0, 5, 7, msg), 329, 1e-12);
    // Exactly at an abscissa the barycentric form returns that ordinate itself.
    EXPECT_EQ(o.Interpolate_BarycentricBase1(x1, y1, 5, 3, msg), 21);
}

TEST(Polynomials, EqualSpacingAssumedIgnoresTheOtherAbscissae) {
    Orvel o;
    // Abscissae 0, 1, 5: with equal spacing assumed the nodes are 0, 1, 2.
    const Array<double> x = at(1, {0, 1, 5}), y = at(1, {0, 1, 4});
    const Array<double> even = at(1, {0, 1, 2});
    std::string msg;
    const double assumed = o.Interpolate_NewtonBase1(x, y, 3, 1.5, true, msg);
    EXPECT_NEAR(assumed, o.Interpolate_LagrangeBase1(even, y, 3, 1.5, msg), 1e-12);
    EXPECT_GT(std::fabs(assumed - o.Interpolate_NewtonBase1(x, y, 3, 1.5, false, msg)), 0.1);
}

TEST(Polynomials, FailureConventions) {
    Orvel o;
    std::string msg = "kept";
    const Array<double> x = at(1, {1, 2, 2}), y = at(1, {1, 2, 3});
    EXPECT_EQ(o.Interpolate_LagrangeBase0(x, y, 0, 1.5, msg), 0);
    EXPECT_EQ(msg, "kept");

    struct Case {
        const char* name;
        std::function<double(std::string&)> call;
        const char* msg;
    };
    const Array<double> x0 = at(0, {1, 2, 2}), y0 = at(0, {1, 2, 3}), same = at(0, {1, 2, 2});
    const Case cases[] = {
        {"barycentric equal abscissae",
         [&](std::string& m) { return o.Interpolate_BarycentricBase1(x, y, 3, 1.5, m); },
         "InterpolateBarycentric function encountered an error. Code:  11. Description: Division by zero."},
        {"lagrange equal abscissae",
         [&](std::string& m) { return o.Interpolate_LagrangeBase0(x0, y0, 3, 1.5, m); },
         "InterpolateLagrange function encountered an error. Code:  11. Description: Division by zero."},
        {"newton equal abscissae and ordinates (0/0)",
         [&](std::string& m) { return o.Interpolate_NewtonBase0(x0, same, 3, 1.5, false, m); },
         "InterpolateNewton function encountered an error. Code:  6. Description: Overflow."},
        {"n beyond the arrays",
         [&](std::string& m) { return o.Interpolate_LagrangeBase1(x, y, 4, 1.5, m); },
         "InterpolateLagrange function encountered an error. Code:  9. Description: Subscript out of range."},
        {"barycentric with no point: 0/0",
         [&](std::string& m) { return o.Interpolate_BarycentricBase1(x, y, 0, 1.5, m); },
         "InterpolateBarycentric function encountered an error. Code:  6. Description: Overflow."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string m = "before";
        EXPECT_EQ(c.call(m), -1E-99);
        EXPECT_EQ(m, c.msg);
    }

    // Faults before the error block reach the caller; Msg is untouched.
    const Array<double> lone = at(1, {1}), ly = at(1, {5});
    std::string m = "before";
    try {
        o.Interpolate_NewtonBase1(lone, ly, 1, 1, false, m);
        ADD_FAILURE();
    } catch (const OrvelError& e) {
        EXPECT_EQ(e.number(), 9);
    }
    EXPECT_THROW(o.Interpolate_BarycentricBase0(x0, y0, 0, 1, m), OrvelError);
    EXPECT_EQ(m, "before");
}

TEST(Splines, AgreeWithScipy) {
    Orvel o;
    int checked = 0;
    for (const auto& b : load()) {
        if (b.kind != "SPLINE") continue;
        SCOPED_TRACE("spline " + b.s1 + " " + b.sn + " n=" + std::to_string(b.n));
        const Array<double> x0 = at(0, b.x), y0 = at(0, b.y), x1 = at(1, b.x), y1 = at(1, b.y);
        const double d1 = slope(b.s1), dn = slope(b.sn);
        const bool natural = b.s1 == "free" && b.sn == "free";
        std::vector<double> ts;
        for (const auto& e : b.evals) ts.push_back(e[0]);
        Array<double> tx = at(0, ts), ty(0, static_cast<int32_t>(ts.size()) - 1);
        std::string msg = "kept";
        o.Interpolate_CubicSplineBase0Matrix(x0, y0, b.n, tx, ty, d1, dn, &msg);
        for (std::size_t k = 0; k < b.evals.size(); ++k) {
            const auto& e = b.evals[k];
            const double t = e[0], want = e[1], tol = 1e-9 * std::max(1.0, std::fabs(want));
            EXPECT_NEAR(o.Interpolate_CubicSplineBase0(x0, y0, b.n, t, d1, dn, &msg).toDouble(), want, tol) << t;
            EXPECT_NEAR(o.Interpolate_CubicSplineBase1(x1, y1, b.n, t, d1, dn, &msg).toDouble(), want, tol) << t;
            EXPECT_NEAR(ty(k), want, tol) << t;
            const bool inside = t >= b.x.front() && t <= b.x.back();
            if (natural) {
                double tolerance = 0.5, dy = -7, d2 = -7, dy2 = -7, d22 = -7;
                const double varden = o.Interpolate_CubicSpline_Varden(x1, y1, b.n, t, &tolerance, &msg);
                const double tarvik = o.Interpolate_CubicSpline_Tarvik(x1, y1, b.n, t, &dy, &d2, &msg);
                const double tarvik2 = o.Interpolate_CubicSpline_Tarvik2(x1, y1, b.n, t, &dy2, &d22, &msg);
                if (inside) {
                    EXPECT_NEAR(varden, want, tol) << t;
                    EXPECT_NEAR(tarvik, want, tol) << t;
                    EXPECT_NEAR(tarvik2, want, tol) << t;
                    EXPECT_NEAR(dy, e[2], 1e-9 * std::max(1.0, std::fabs(e[2]))) << t;
                    EXPECT_NEAR(d2, e[3], 1e-9 * std::max(1.0, std::fabs(e[3]))) << t;
                    EXPECT_EQ(dy, dy2);
                    EXPECT_EQ(d2, d22);
                } else {
                    EXPECT_EQ(varden, -1E-99);
                    EXPECT_EQ(tarvik, -1E-99);
                    EXPECT_EQ(dy, -7);  // untouched
                }
            }
            ++checked;
        }
        EXPECT_EQ(msg, "kept");
    }
    EXPECT_GT(checked, 100);
}

TEST(Splines, WorkedExamplesOfThreePoints) {
    Orvel o;
    const Array<double> x1 = at(1, {0, 1, 2}), y1 = at(1, {0, 1, 0});
    const Array<double> x0 = at(0, {0, 1, 2}), y0 = at(0, {0, 1, 0});
    for (double t : {0.5, 1.5}) {
        double dy = 0, d2 = 0;
        EXPECT_NEAR(o.Interpolate_CubicSpline_Varden(x1, y1, 3, t), 11.0 / 16, 1e-15);
        EXPECT_NEAR(o.Interpolate_CubicSpline_Tarvik(x1, y1, 3, t, &dy, &d2), 11.0 / 16, 1e-15);
        EXPECT_NEAR(dy, t < 1 ? 9.0 / 8 : -9.0 / 8, 1e-15);
        EXPECT_NEAR(d2, -1.5, 1e-15);
        EXPECT_NEAR(o.Interpolate_CubicSplineBase0(x0, y0, 3, t, 1E+30, 1E+30).toDouble(), 0.6875, 1e-15);
        EXPECT_NEAR(o.Interpolate_CubicSplineBase0(x0, y0, 3, t).toDouble(), 0.5, 1e-15);  // omitted: zero slopes
    }
    double dy = 0, d2 = 0;
    EXPECT_NEAR(o.Interpolate_CubicSpline_Tarvik2(x1, y1, 3, 1, &dy, &d2), 1, 1e-15);
    EXPECT_NEAR(dy, 0, 1e-15);
    EXPECT_NEAR(d2, -3, 1e-15);
    EXPECT_NEAR(o.Interpolate_CubicSplineBase1(x1, y1, 3, -1, 1E+30, 1E+30).toDouble(), -1, 1e-15);
    EXPECT_NEAR(o.Interpolate_CubicSplineBase1(x1, y1, 3, 3, 1E+30, 1E+30).toDouble(), -1, 1e-15);
    EXPECT_NEAR(o.Interpolate_CubicSplineBase0(x0, y0, 3, 0.5, 1, -1).toDouble(), 0.625, 1e-15);
    // 9.9E+29 still clamps; only a larger value frees the end.
    EXPECT_NE(o.Interpolate_CubicSplineBase0(x0, y0, 3, 0.5, 9.9E+29, 1E+30).toDouble(),
              o.Interpolate_CubicSplineBase0(x0, y0, 3, 0.5, 1E+30, 1E+30).toDouble());
    Array<double> tx = at(0, {0.5, 1.5, 3}), ty(0, 2);
    o.Interpolate_CubicSplineBase0Matrix(x0, y0, 3, tx, ty, 1E+30, 1E+30);
    EXPECT_NEAR(ty(0), 0.6875, 1e-15);
    EXPECT_NEAR(ty(1), 0.6875, 1e-15);
    EXPECT_NEAR(ty(2), -1, 1e-15);
    // Two points with free ends: a straight line.
    EXPECT_NEAR(o.Interpolate_CubicSplineBase0(at(0, {0, 2}), at(0, {0, 4}), 2, 0.5, 1E+30, 1E+30).toDouble(), 1,
                1e-15);

    Array<double> deriv(0, 2), h(0, 2);
    double tol = 1e-11;
    ASSERT_TRUE(o.GetDerivatives(x0, y0, deriv, h, 3, tol));
    EXPECT_EQ(deriv, at(0, {-3, 1, -1}));
    EXPECT_EQ(h, at(0, {0, 1, 1}));
}

TEST(Splines, FailureConventions) {
    Orvel o;
    const Array<double> x1 = at(1, {0, 1, 2}), y1 = at(1, {0, 1, 0});
    double tol = 0;
    std::string msg = "kept";
    o.Interpolate_CubicSpline_Varden(x1, y1, 3, 0.5, &tol, &msg);
    EXPECT_EQ(tol, 1E-11);  // written back
    EXPECT_EQ(o.Interpolate_CubicSpline_Varden(x1, y1, 2, 0.5, &tol, &msg), -1E-99);
    EXPECT_EQ(msg, "Derivative error");

    msg = "kept";
    double dy = 5;
    EXPECT_EQ(o.Interpolate_CubicSpline_Tarvik(x1, y1, 3, 2.0001, &dy, nullptr, &msg), -1E-99);
    EXPECT_EQ(msg, "kept");
    EXPECT_EQ(dy, 5);
    EXPECT_EQ(o.Interpolate_CubicSpline_Tarvik(x1, y1, 2, 0.5, &dy, nullptr, &msg), -1E-99);
    EXPECT_EQ(msg,
              "InterpolateCubicSpline function encountered an error. Code:  9. Description: Subscript out of range.");

    const Array<double> dup = at(1, {0, 1, 1, 2}), dy4 = at(1, {0, 1, 2, 0});
    const std::string divByZero =
        "InterpolateCubicSpline function encountered an error. Code:  11. Description: Division by zero.";
    msg.clear();
    EXPECT_EQ(o.Interpolate_CubicSpline_Tarvik2(dup, dy4, 4, 0.5, nullptr, nullptr, &msg), -1E-99);
    EXPECT_EQ(msg, divByZero);
    msg.clear();
    EXPECT_EQ(o.Interpolate_CubicSpline_Varden(dup, dy4, 4, 0.5, nullptr, &msg), -1E-99);
    EXPECT_EQ(msg, divByZero);
    msg.clear();
    EXPECT_EQ(o.Interpolate_CubicSplineBase1(dup, dy4, 4, 0.5, 1E+30, 1E+30, &msg).toDouble(), -1E-99);
    EXPECT_EQ(msg, divByZero);

    // One point, free ends: Base1 meets a zero-width interval (+1E-99); Base0 fails in its block.
    const Array<double> p1 = at(1, {3}), q1 = at(1, {4}), p0 = at(0, {3}), q0 = at(0, {4});
    msg = "kept";
    EXPECT_EQ(o.Interpolate_CubicSplineBase1(p1, q1, 1, 3, 1E+30, 1E+30, &msg).toDouble(), 1E-99);
    EXPECT_EQ(msg, "kept");
    EXPECT_EQ(o.Interpolate_CubicSplineBase0(p0, q0, 1, 3, 1E+30, 1E+30, &msg).toDouble(), -1E-99);
    EXPECT_NE(msg.find("Subscript out of range"), std::string::npos);
    // Sizing failures come before the block.
    msg = "kept";
    EXPECT_THROW(o.Interpolate_CubicSplineBase0(p0, q0, 0, 3, 0, 0, &msg), OrvelError);
    EXPECT_THROW(o.Interpolate_CubicSpline_Tarvik(p1, q1, 0, 3, nullptr, nullptr, &msg), OrvelError);
    EXPECT_EQ(msg, "kept");
}

}  // namespace
