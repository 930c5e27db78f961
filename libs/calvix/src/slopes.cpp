// Six regression slopes for data without known errors: OLS(Y|X), OLS(X|Y), bisector, orthogonal,
// reduced major axis and mean of the OLS slopes, with their heteroscedastic standard errors. Every statement that fails is skipped and the next one runs.
#include <functional>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {
namespace {

using detail::fdiv;
using detail::fin;
using detail::fsqrt;

// One statement: computed completely before anything is stored; a fault skips it.
inline void statement(const std::function<void()>& s) {
    try {
        s();
    } catch (...) {
    }
}

double sq(double v) { return fin(v * v); }

}  // namespace

Variant Orvel::Reg_Slopes(const Array<double>& XArray, const Array<double>& YArray, const int32_t& n,
                          Array<double>& intercept, Array<double>& slope, Array<double>& sigintercept,
                          Array<double>& sigslope) {
    double sumx = 0, sumy = 0, Sxx = 0, Syy = 0, Sxy = 0, S1 = 0, S2 = 0, S3 = 0;
    double xbar = 0, ybar = 0, sgn = 0, g1 = 0, g2 = 0, cov = 0;
    const int32_t nn = n;
    Array<double> dx, dy;
    statement([&] {
        if (n < 0) detail::raise(fault::Subscript);
        dx.redim(0, n);
        dy.redim(0, n);
    });
    for (int32_t i = 1; i <= n; ++i) {
        statement([&] { sumx = fin(sumx + XArray(i)); });
        statement([&] { sumy = fin(sumy + YArray(i)); });
    }
    statement([&] { xbar = fdiv(sumx, nn); });
    statement([&] { ybar = fdiv(sumy, nn); });
    for (int32_t i = 1; i <= n; ++i) {
        statement([&] { dx(i) = fin(XArray(i) - xbar); });
        statement([&] { dy(i) = fin(YArray(i) - ybar); });
        statement([&] { Sxx = fin(Sxx + sq(dx(i))); });
        statement([&] { Syy = fin(Syy + sq(dy(i))); });
        statement([&] { Sxy = fin(Sxy + dx(i) * dy(i)); });
    }
    if (Sxy == 0.0) return {};
    sgn = 1;
    if (Sxy < 0) sgn = -1;
    // b(k) is read from the caller's slope(k) at every use.
    auto b = [&](int k) { return slope(k); };
    statement([&] { slope(1) = fdiv(Sxy, Sxx); });
    statement([&] { slope(2) = fdiv(Syy, Sxy); });
    statement([&] {
        slope(3) = fdiv(b(1) * b(2) - 1 + fsqrt(fin((1 + sq(b(1))) * (1 + sq(b(2))))), b(1) + b(2));
    });
    statement([&] {
        const double t = b(2) - fdiv(1, b(1));
        slope(4) = fin(0.5 * (t + sgn * fsqrt(4 + sq(t))));
    });
    statement([&] { slope(5) = sgn * fsqrt(fin(b(1) * b(2))); });
    statement([&] { slope(6) = fin(0.5 * (b(1) + b(2))); });
    for (int k = 1; k <= 6; ++k) statement([&] { intercept(k) = fin(ybar - xbar * b(k)); });
    statement([&] {
        g1 = fdiv(b(3), fin((b(1) + b(2)) * fsqrt(fin((1 + sq(b(1))) * (1 + sq(b(2)))))));
    });
    statement([&] { g2 = fdiv(b(4), fsqrt(fin(4 * sq(b(1)) + sq(b(1) * b(2) - 1)))); });
    for (int32_t i = 1; i <= n; ++i) {
        statement([&] { S1 = fin(S1 + sq(dx(i) * (dy(i) - b(1) * dx(i)))); });
        statement([&] { S2 = fin(S2 + sq(dy(i) * (dy(i) - b(2) * dx(i)))); });
        statement([&] {
            S3 = fin(S3 + dx(i) * dy(i) * (dy(i) - b(1) * dx(i)) * (dy(i) - b(2) * dx(i)));
        });
    }
    statement([&] { cov = fdiv(S3, fin(b(1) * sq(Sxx))); });
    auto ss = [&](int k) { return sigslope(k); };
    statement([&] { sigslope(1) = fdiv(S1, sq(Sxx)); });
    statement([&] { sigslope(2) = fdiv(S2, sq(Sxy)); });
    statement([&] {
        sigslope(3) = fin(sq(g1) * (sq(1 + sq(b(2))) * ss(1) + 2 * (1 + sq(b(1))) * (1 + sq(b(2))) * cov +
                                    sq(1 + sq(b(1))) * ss(2)));
    });
    statement([&] { sigslope(4) = fin(sq(g2) * (fdiv(ss(1), sq(b(1))) + 2 * cov + sq(b(1)) * ss(2))); });
    statement([&] { sigslope(5) = fin(0.25 * (fdiv(b(2) * ss(1), b(1)) + 2 * cov + fdiv(b(1) * ss(2), b(2)))); });
    statement([&] { sigslope(6) = fin(0.25 * (ss(1) + 2 * cov + ss(2))); });
    for (int k = 1; k <= 6; ++k) statement([&] { sigintercept(k) = 0; });
    for (int32_t i = 1; i <= n; ++i) {
        auto d = [&] { return dx(i); };
        auto e = [&] { return dy(i); };
        statement([&] {
            sigintercept(1) =
                fin(sigintercept(1) + sq((e() - b(1) * d()) * (1 - fdiv(nn * xbar * d(), Sxx))));
        });
        statement([&] {
            sigintercept(2) =
                fin(sigintercept(2) + sq((e() - b(2) * d()) * (1 - fdiv(nn * xbar * e(), Sxy))));
        });
        statement([&] {
            const double t = (fdiv(d() * (e() - b(1) * d()) * (1 + sq(b(2))), Sxx) +
                              fdiv(e() * (e() - b(2) * d()) * (1 + sq(b(1))), Sxy)) *
                                 g1 * xbar * nn -
                             e() + b(3) * d();
            sigintercept(3) = fin(sigintercept(3) + sq(t));
        });
        statement([&] {
            const double t = fdiv((fdiv(d() * (e() - b(1) * d()), Sxx) + fdiv(e() * (e() - b(2) * d()) * sq(b(1)), Sxy)) *
                                      g2 * xbar * nn,
                                  fsqrt(sq(b(1)))) -
                             e() + b(4) * d();
            sigintercept(4) = fin(sigintercept(4) + sq(t));
        });
        statement([&] {
            const double t = (fdiv(d() * (e() - b(1) * d()) * fsqrt(fdiv(b(2), b(1))), Sxx) +
                              fdiv(e() * (e() - b(2) * d()) * fsqrt(fdiv(b(1), b(2))), Sxy)) *
                                 0.5 * nn * xbar -
                             e() + b(5) * d();
            sigintercept(5) = fin(sigintercept(5) + sq(t));
        });
        statement([&] {
            const double t = (fdiv(d() * (e() - b(1) * d()), Sxx) + fdiv(e() * (e() - b(2) * d()), Sxy)) * 0.5 * nn *
                                 xbar -
                             e() + b(6) * d();
            sigintercept(6) = fin(sigintercept(6) + sq(t));
        });
    }
    for (int k = 1; k <= 6; ++k) {
        statement([&] { sigslope(k) = fsqrt(sigslope(k)); });
        statement([&] { sigintercept(k) = fdiv(fsqrt(sigintercept(k)), nn); });
    }
    return {};
}

}  // namespace calvix
