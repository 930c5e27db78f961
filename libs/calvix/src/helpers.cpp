// Scalar and array helpers: min/max, exchange, sign transfer, array extremes, polar coordinates.
#include <cmath>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {

namespace {
constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;

// Sorts the caller's array in place: Shell sort for long arrays, bubble sort for short ones.
void sortForExtremes(Orvel& o, Array<double>& a) {
    int32_t work = 0, seconds = 0;
    if (a.size() >= 500)
        o.Sort_ShellNumbers(a, &work, &seconds);
    else
        o.Sort_BubbleNumbers(a, &work, &seconds);
}
}  // namespace

double Orvel::Min(const double& Value1, const double& Value2) { return Value1 >= Value2 ? Value2 : Value1; }

double Orvel::Max(const double& Value1, const double& Value2) { return Value1 > Value2 ? Value1 : Value2; }

void Orvel::Swap(double& Value1, double& Value2) {
    const double t = Value1;
    Value1 = Value2;
    Value2 = t;
}

double Orvel::Sign(const double& a, const double& b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// The smallest element is the first one after sorting, at the array's own lower bound.
double Orvel::MinMatrix(Array<double>& Matrix) {
    try {
        if (!Matrix.allocated() || Matrix.size() == 0) return 1E+99;
        sortForExtremes(*this, Matrix);
        return Matrix(Matrix.lbound());
    } catch (...) {
        return 1E+99;
    }
}

double Orvel::MaxMatrix(Array<double>& Matrix) {
    try {
        if (!Matrix.allocated() || Matrix.size() == 0) return 1E-99;
        sortForExtremes(*this, Matrix);
        return Matrix(Matrix.ubound());
    } catch (...) {
        return 1E-99;
    }
}

Variant Orvel::RectToPolar(double& x, double& y, double& u, double& V) {
    u = detail::fin(std::sqrt(detail::fin(x * x + y * y)));
    if (y == 0.0) y = std::pow(0.1, 30);
    if (x == 0.0) x = std::pow(0.1, 30);
    V = std::atan(detail::fdiv(y, x));
    if (x < 0.0) V = V + kPi;
    if (V < 0.0) V = V + kTwoPi;
    return {};
}

Variant Orvel::PolarToRect(double& x, double& y, const double& u, const double& V) {
    x = detail::fin(std::cos(V) * u);
    y = detail::fin(std::sin(V) * u);
    return {};
}

}  // namespace calvix
