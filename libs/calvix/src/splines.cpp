// Cubic splines: natural spline from a tridiagonal system of second derivatives (two scalings), and the
// clamped or free-ended spline of Numerical Recipes' spline/splint with bisection search.
#include <string>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {
namespace {

using detail::fdiv;
using detail::fin;

constexpr double kNoValue = -1E-99;
constexpr double kZeroWidth = 1E-99;
constexpr double kFreeEnd = 9.9E+29;
constexpr const char* kSplineError = "InterpolateCubicSpline function encountered an error. Code: ";

void blockMessage(std::string* Msg, std::exception_ptr p) {
    if (Msg) *Msg = detail::errorBlockText(kSplineError, p);
}

Array<double> sized(int64_t lower, int64_t upper) {
    if (upper < lower) detail::raise(fault::Subscript);
    return Array<double>(static_cast<int32_t>(lower), static_cast<int32_t>(upper));
}

// Value on [xi, xi1] from the second derivatives at both ends.
double segment(double xi, double xi1, double yi, double yi1, double mi, double mi1, double x) {
    const double w = xi1 - xi, A = x - xi, B = xi1 - x;
    return fin(mi * B * B * B / (6 * w) + mi1 * A * A * A / (6 * w) + (yi / w - mi * w / 6) * B +
               (yi1 / w - mi1 * w / 6) * A);
}

// The Tarvik scaling: rows 1..n-2 of the system for M(2..n-1), solved without pivot test.
double tarvik(const Array<double>& X, const Array<double>& Y, int32_t n, double x, double* dY, double* d2Y) {
    Array<double> e = sized(0, int64_t(n) - 1), f = sized(0, int64_t(n) - 1), g = sized(0, int64_t(n) - 1),
                  r = sized(0, int64_t(n) - 1), M = sized(0, n);
    // Fewer than three points leave no interior row to solve.
    if (n < 3) detail::raise(fault::Subscript);
    for (int32_t k = 1; k <= n - 2; ++k) {
        f(k) = fin(2 * (X(k + 2) - X(k)));
        g(k) = X(k + 2) - X(k + 1);
        if (k >= 2) e(k) = X(k + 1) - X(k);
        r(k) = fin(fdiv(6, X(k + 2) - X(k + 1)) * (Y(k + 2) - Y(k + 1)) + fdiv(6, X(k + 1) - X(k)) * (Y(k) - Y(k + 1)));
    }
    for (int32_t k = 2; k <= n - 2; ++k) {
        e(k) = fdiv(e(k), f(k - 1));
        f(k) = fin(f(k) - e(k) * g(k - 1));
    }
    for (int32_t k = 2; k <= n - 2; ++k) r(k) = fin(r(k) - e(k) * r(k - 1));
    M(n - 1) = fdiv(r(n - 2), f(n - 2));
    for (int32_t k = n - 2; k >= 2; --k) M(k) = fdiv(r(k - 1) - g(k - 1) * M(k + 1), f(k - 1));
    for (int32_t i = 1; i <= n - 1; ++i) {
        if (!(X(i) <= x && x <= X(i + 1))) continue;
        const double w = X(i + 1) - X(i), A = x - X(i), B = X(i + 1) - x;
        const double c1 = fdiv(M(i) / 6, w), c2 = fdiv(M(i + 1) / 6, w);
        const double c3 = fdiv(Y(i), w) - M(i) * w / 6, c4 = fdiv(Y(i + 1), w) - M(i + 1) * w / 6;
        const double value = fin(c1 * B * B * B + c2 * A * A * A + c3 * B + c4 * A);
        if (dY) *dY = fin(-3 * c1 * B * B + 3 * c2 * A * A - c3 + c4);
        if (d2Y) *d2Y = fin(6 * c1 * B + 6 * c2 * A);
        return value;
    }
    return kNoValue;
}

// Second derivatives of the clamped/free spline (tridiagonal decomposition and back substitution).
void secondDerivatives(const Array<double>& X, const Array<double>& Y, int32_t lo, int32_t hi, double dY1,
                       double dYn, Array<double>& y2, Array<double>& u) {
    if (dY1 > kFreeEnd) {
        y2(lo) = 0.0;
        u(lo) = 0.0;
    } else {
        y2(lo) = -0.5;
        const double w = X(lo + 1) - X(lo);
        u(lo) = fin(fdiv(3, w) * (fdiv(Y(lo + 1) - Y(lo), w) - dY1));
    }
    for (int32_t i = lo + 1; i <= hi - 1; ++i) {
        const double sig = fdiv(X(i) - X(i - 1), X(i + 1) - X(i - 1));
        const double p = fin(sig * y2(i - 1) + 2);
        y2(i) = fdiv(sig - 1, p);
        const double slopes = fdiv(Y(i + 1) - Y(i), X(i + 1) - X(i)) - fdiv(Y(i) - Y(i - 1), X(i) - X(i - 1));
        u(i) = fdiv(fdiv(slopes * 6, X(i + 1) - X(i - 1)) - sig * u(i - 1), p);
    }
    double qn = 0.0, un = 0.0;
    if (!(dYn > kFreeEnd)) {
        qn = 0.5;
        const double w = X(hi) - X(hi - 1);
        un = fin(fdiv(3, w) * (dYn - fdiv(Y(hi) - Y(hi - 1), w)));
    }
    y2(hi) = fdiv(un - qn * u(hi - 1), qn * y2(hi - 1) + 1);
    for (int32_t k = hi - 1; k >= lo; --k) y2(k) = fin(y2(k) * y2(k + 1) + u(k));
}

// Bisection for the interval, then the cubic; a zero-width interval gives +1E-99.
double splint(const Array<double>& X, const Array<double>& Y, const Array<double>& y2, int32_t lo, int32_t hi,
              double x, bool& zeroWidth) {
    int32_t klo = lo, khi = hi;
    while (khi - klo > 1) {
        const auto k = static_cast<int32_t>(detail::evenMidpoint(klo, khi));
        if (X(k) > x)
            khi = k;
        else
            klo = k;
    }
    const double w = X(khi) - X(klo);
    zeroWidth = w == 0.0;
    if (zeroWidth) return kZeroWidth;
    const double a = (X(khi) - x) / w, b = (x - X(klo)) / w;
    return fin(((b * b * b - b) * y2(khi) + (a * a * a - a) * y2(klo)) * (w * w) / 6 + (b * Y(khi) + a * Y(klo)));
}

}  // namespace

bool Orvel::GetDerivatives(const Array<double>& XArray, const Array<double>& YArray, Array<double>& Deriv,
                           Array<double>& h, const int32_t& n, double& ErrorTolerance) {
    Array<double> a = sized(0, n), b = sized(0, n), c = sized(0, n);
    for (int32_t k = 0; k <= n - 1; ++k) {
        h(k) = 0.0;
        Deriv(k) = 0.0;
    }
    for (int32_t k = 1; k <= n - 1; ++k) {
        h(k) = XArray(k) - XArray(k - 1);
        Deriv(k) = fdiv(YArray(k) - YArray(k - 1), h(k));
    }
    for (int32_t k = 1; k <= n - 2; ++k) {
        b(k - 1) = 2;
        c(k - 1) = fdiv(h(k + 1), h(k + 1) + h(k));
        a(k - 1) = 1 - c(k - 1);
        Deriv(k - 1) = fdiv(fin((Deriv(k + 1) - Deriv(k)) * 6), h(k + 1) + h(k));
    }
    return Matrix_TriDiagonal(n - 2, a, b, c, Deriv, Variant(ErrorTolerance));
}

double Orvel::Interpolate_CubicSpline_Varden(const Array<double>& XArray, const Array<double>& YArray,
                                             const int32_t& n, const double& x, double* ErrorTolerance,
                                             std::string* Msg) {
    Array<double> deriv = sized(0, n), h = sized(0, n), cx = sized(0, n), cy = sized(0, n);
    double tol = ErrorTolerance ? *ErrorTolerance : 0.0;
    if (tol == 0.0) {
        tol = 1E-11;
        if (ErrorTolerance) *ErrorTolerance = tol;
    }
    for (int32_t k = 1; k <= n; ++k) {
        cx(k - 1) = XArray(k);
        cy(k - 1) = YArray(k);
    }
    try {
        if (!GetDerivatives(cx, cy, deriv, h, n, tol)) {
            if (Msg) *Msg = "Derivative error";
            return kNoValue;
        }
        for (int32_t i = 0; i <= n - 2; ++i) {
            if (!(cx(i) <= x && x <= cx(i + 1))) continue;
            const double mi = i == 0 ? 0.0 : deriv(i - 1);
            const double mi1 = i + 1 == n - 1 ? 0.0 : deriv(i);
            return segment(cx(i), cx(i + 1), cy(i), cy(i + 1), mi, mi1, x);
        }
        return kNoValue;
    } catch (...) {
        blockMessage(Msg, std::current_exception());
        return kNoValue;
    }
}

double Orvel::Interpolate_CubicSpline_Tarvik(const Array<double>& XArray, const Array<double>& YArray,
                                             const int32_t& n, const double& x, double* dY, double* d2Y,
                                             std::string* Msg) {
    if (n <= 0) detail::raise(fault::Subscript);
    try {
        // Works on its own copies of the points.
        Array<double> X(1, n), Y(1, n);
        for (int32_t k = 1; k <= n; ++k) {
            X(k) = XArray(k);
            Y(k) = YArray(k);
        }
        return tarvik(X, Y, n, x, dY, d2Y);
    } catch (...) {
        blockMessage(Msg, std::current_exception());
        return kNoValue;
    }
}

double Orvel::Interpolate_CubicSpline_Tarvik2(const Array<double>& XArray, const Array<double>& YArray,
                                              const int32_t& n, const double& x, double* dY, double* d2Y,
                                              std::string* Msg) {
    if (n <= 0) detail::raise(fault::Subscript);
    try {
        return tarvik(XArray, YArray, n, x, dY, d2Y);
    } catch (...) {
        blockMessage(Msg, std::current_exception());
        return kNoValue;
    }
}

Variant Orvel::Interpolate_CubicSplineBase0(const Array<double>& XArray, const Array<double>& YArray,
                                            const int32_t& n, const double& x, double dY1, double dYn,
                                            std::string* Msg) {
    Array<double> y2 = sized(0, int64_t(n) - 1), u = sized(0, int64_t(n) - 1);
    try {
        secondDerivatives(XArray, YArray, 0, n - 1, dY1, dYn, y2, u);
        bool zero = false;
        return Variant(splint(XArray, YArray, y2, 0, n - 1, x, zero));
    } catch (...) {
        blockMessage(Msg, std::current_exception());
        return Variant(kNoValue);
    }
}

void Orvel::Interpolate_CubicSplineBase0Matrix(const Array<double>& XArray, const Array<double>& YArray,
                                               const int32_t& n, const Array<double>& x, Array<double>& y,
                                               double dY1, double dYn, std::string* Msg) {
    Array<double> y2 = sized(0, int64_t(n) - 1), u = sized(0, int64_t(n) - 1);
    try {
        secondDerivatives(XArray, YArray, 0, n - 1, dY1, dYn, y2, u);
        const int32_t last = x.ubound();
        for (int32_t i = 0; i <= last; ++i) {
            bool zero = false;
            const double v = splint(XArray, YArray, y2, 0, n - 1, x(i), zero);
            y(i) = v;
            if (zero) return;
        }
    } catch (...) {
        blockMessage(Msg, std::current_exception());
    }
}

Variant Orvel::Interpolate_CubicSplineBase1(const Array<double>& XArray, const Array<double>& YArray,
                                            const int32_t& n, const double& x, double dY1, double dYn,
                                            std::string* Msg) {
    Array<double> y2 = sized(0, n), u = sized(0, n);
    try {
        secondDerivatives(XArray, YArray, 1, n, dY1, dYn, y2, u);
        bool zero = false;
        return Variant(splint(XArray, YArray, y2, 1, n, x, zero));
    } catch (...) {
        blockMessage(Msg, std::current_exception());
        return Variant(kNoValue);
    }
}

}  // namespace calvix
