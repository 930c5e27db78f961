// Complex arithmetic in polar form, small real helpers, rounding rule and Horner evaluation.
#include <cmath>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {

namespace {
// The library's decimal two pi (not the nearest double to 2 pi): angles must agree with RectToPolar.
constexpr double kTwoPi = 6.28318530717958;
}  // namespace

Complex Orvel::Complex_Add(const Complex& a, const Complex& b) {
    const Complex x = a, y = b;
    return {detail::fin(x.Re + y.Re), detail::fin(x.Im + y.Im)};
}

Complex Orvel::Complex_Subtract(const Complex& a, const Complex& b) {
    const Complex x = a, y = b;
    return {detail::fin(x.Re - y.Re), detail::fin(x.Im - y.Im)};
}

Complex Orvel::Complex_Multiply(const Complex& a, const Complex& b) {
    double ar = a.Re, ai = a.Im, br = b.Re, bi = b.Im;
    double ma = 0, aa = 0, mb = 0, ab = 0;
    RectToPolar(ar, ai, ma, aa);
    RectToPolar(br, bi, mb, ab);
    const double mod = detail::fin(ma * mb);
    double ang = aa + ab;
    if (ang >= kTwoPi) ang -= kTwoPi;
    Complex r;
    PolarToRect(r.Re, r.Im, mod, ang);
    return r;
}

Complex Orvel::Complex_Divide(const Complex& a, const Complex& b) {
    double ar = a.Re, ai = a.Im, br = b.Re, bi = b.Im;
    double ma = 0, aa = 0, mb = 0, ab = 0;
    RectToPolar(ar, ai, ma, aa);
    RectToPolar(br, bi, mb, ab);
    const double mod = detail::fdiv(ma, mb);
    double ang = aa - ab;
    if (ang < 0) ang += kTwoPi;
    Complex r;
    PolarToRect(r.Re, r.Im, mod, ang);
    return r;
}

Complex Orvel::Complex_Power(const Complex& a, const double& n) {
    double ar = a.Re, ai = a.Im, ma = 0, aa = 0;
    const double p = n;
    RectToPolar(ar, ai, ma, aa);
    if (ma == 0.0 && p < 0.0) detail::raise(fault::DivisionByZero);
    const double mod = detail::fin(std::pow(ma, p));
    double ang = aa * p;
    ang -= std::floor(ang / kTwoPi) * kTwoPi;
    Complex r;
    PolarToRect(r.Re, r.Im, mod, ang);
    return r;
}

Complex Orvel::Complex_Exp(const Complex& a) {
    const Complex x = a;
    const double e = detail::fin(std::exp(x.Re));
    return {detail::fin(e * std::cos(x.Im)), detail::fin(e * std::sin(x.Im))};
}

Complex Orvel::Complex_Log(const Complex& a) {
    double ar = a.Re, ai = a.Im, ma = 0, aa = 0;
    RectToPolar(ar, ai, ma, aa);
    return {ma == 0.0 ? 0.0 : detail::flog(ma), aa};
}

Variant Orvel::Complex_Root(const Complex& a, const int32_t& n, Array<Complex>& Root) {
    const int32_t count = n;
    double ar = a.Re, ai = a.Im;
    Root.redim(0, count);
    double ma = 0, aa = 0;
    RectToPolar(ar, ai, ma, aa);
    const double inv = detail::fdiv(1.0, count);
    const double mod = detail::fin(std::pow(ma, inv));
    const double base = aa / count;
    for (int32_t i = 1; i <= count; ++i) {
        Complex z;
        PolarToRect(z.Re, z.Im, mod, base + (i - 1) * kTwoPi / count);
        Root(i) = z;
    }
    return {};
}

double Orvel::Complex_Abs(const Complex& a) {
    return detail::fin(std::sqrt(a.Re * a.Re + a.Im * a.Im));
}

double Orvel::FUNC_Sq(const double& a) {
    return detail::fin(a * a);
}

double Orvel::FUNC_Abs(const double& a) {
    return std::fabs(a);
}

double Orvel::FUNC_Power(const double& a, const double& P) {
    const double b = std::fabs(a);
    if (b == 0.0 && P < 0.0) detail::raise(fault::DivisionByZero);
    return detail::fin(std::pow(b, P));
}

// Arc sine through the arc tangent; the ends of the domain are answered exactly, and a value
// outside [-1, 1] has no arc sine (NaN rather than a plausible-looking 0).
double Orvel::Math_Asin(const double& x) {
    const double v = x;
    const double t = -v * v + 1;
    if (t > 0) return std::atan(v / std::sqrt(t));
    if (v == 1.0) return std::acos(-1.0) / 2;
    if (v == -1.0) return -std::acos(-1.0) / 2;
    return std::nan("");
}

double Orvel::Math_Round(const double& x, bool Up) {
    const double v = x;
    const double a = std::floor(v * 10) / 10;
    const double whole = std::floor(a);
    if (whole == a) return v;
    if (!Up) return whole;
    return a > v ? whole : whole + 1;
}

double Orvel::LogY(const double& x, const double& y) {
    return detail::fdiv(detail::flog(x), detail::flog(y));
}

double Orvel::Poly_value(const int32_t& n, const Array<double>& a, const double& x) {
    double value = 0;
    for (int32_t i = n; i >= 1; --i) value = detail::fin(value * x + a(i));
    return value;
}

}  // namespace calvix
