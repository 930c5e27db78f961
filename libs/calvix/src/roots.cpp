// Polynomial roots by Laguerre's method with deflation (Numerical Recipes laguer and zroots).
#include <cmath>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {

namespace {
constexpr double kEpss = 2E-07;
constexpr int32_t kMaxIt = 80;  // 8 fractional steps times a cycle of 10
constexpr double kFrac[9] = {0, 0.5, 0.25, 0.75, 0.13, 0.38, 0.62, 0.88, 1};

Complex real(double v) {
    return {v, 0.0};
}

// Round half to even, as the platform's integer conversion does.
double roundEven(double v) {
    return std::nearbyint(v);
}
}  // namespace

Variant Orvel::Root_laguer(const Array<Complex>& a, const int32_t& m, Complex& x, int32_t& its) {
    const int32_t deg = m;
    for (int32_t iter = 1; iter <= kMaxIt; ++iter) {
        its = iter;
        Complex b = a(deg + 1);
        double err = Complex_Abs(b);
        Complex d{}, f{};
        const double abx = Complex_Abs(x);
        for (int32_t j = deg; j >= 1; --j) {
            f = Complex_Add(Complex_Multiply(x, f), d);
            d = Complex_Add(Complex_Multiply(x, d), b);
            b = Complex_Add(Complex_Multiply(x, b), a(j));
            err = Complex_Abs(b) + abx * err;
        }
        err *= kEpss;
        if (Complex_Abs(b) <= err) return {};

        const Complex g = Complex_Divide(d, b);
        const Complex g2 = Complex_Multiply(g, g);
        const Complex h = Complex_Subtract(g2, Complex_Divide(Complex_Multiply(real(2), f), b));
        const Complex inner =
            Complex_Multiply(real(deg - 1.0), Complex_Subtract(Complex_Multiply(real(deg), h), g2));
        const Complex sq = Complex_Power(inner, 0.5);
        Complex gp = Complex_Add(g, sq);
        const Complex gm = Complex_Subtract(g, sq);
        const double abp = Complex_Abs(gp);
        const double abm = Complex_Abs(gm);
        if (abp < abm) gp = gm;
        Complex dx;
        if (Max(abp, abm) > 0) {
            dx = Complex_Divide(real(deg), gp);
        } else {
            dx = Complex_Exp(Complex{std::log(1 + abx), static_cast<double>(iter)});
        }
        const Complex x1 = Complex_Subtract(x, dx);
        if (std::fabs(x.Re - x1.Re) <= kEpss && std::fabs(x.Im - x1.Im) <= kEpss) return {};
        if (iter % 10 != 0) {
            x = x1;
        } else {
            const double q = static_cast<double>(iter) / deg;
            const double frac = q > 8 ? 0.0 : kFrac[static_cast<int>(roundEven(q))];
            x = Complex_Subtract(x, Complex_Multiply(dx, real(frac)));
        }
    }
    notify("Function ROOT_LAGUER: too many iterations", Icon::Information);
    return {};
}

Variant Orvel::Root_zroots(const Array<Complex>& a, const int32_t& m, Array<Complex>& roots,
                           const bool& Polish) {
    const int32_t deg = m;
    // Working copy sized to the degree: any degree the caller's arrays hold is accepted.
    Array<Complex> ad(0, deg + 1);
    for (int32_t j = 1; j <= deg + 1; ++j) ad(j) = a(j);
    for (int32_t j = deg; j >= 1; --j) {
        Complex x{};
        int32_t its = 0;
        Root_laguer(ad, j, x, its);
        if (std::fabs(x.Im) <= 1E-06 * 1E-06 * 100 * std::fabs(x.Re)) x.Im = 0.0;
        roots(j) = x;
        Complex b = ad(j + 1);
        for (int32_t k = j; k >= 1; --k) {
            const Complex c = ad(k);
            ad(k) = b;
            b = Complex_Add(Complex_Multiply(x, b), c);
        }
    }
    if (Polish) {
        for (int32_t j = 1; j <= deg; ++j) {
            int32_t its = 0;
            Root_laguer(a, deg, roots(j), its);
        }
    }
    for (int32_t j = 2; j <= deg; ++j) {
        const Complex x = roots(j);
        int32_t i = j - 1;
        for (; i >= 1; --i) {
            if (roots(i).Re <= x.Re) break;
            roots(i + 1) = roots(i);
        }
        roots(i + 1) = x;
    }
    return {};
}

}  // namespace calvix
