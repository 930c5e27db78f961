// Polynomial interpolation through n points: Lagrange form, barycentric form (Berrut-Trefethen weights)
// and Newton's divided differences, each read from index 0 or from index 1.
#include <string>
#include <vector>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {
namespace {

using detail::fdiv;
using detail::fin;

constexpr double kNoValue = -1E-99;

void blockMessage(std::string& Msg, const char* opening, std::exception_ptr p) {
    Msg = detail::errorBlockText(opening, p);
}

// Work arrays cover the caller's index range: 0..n-1 for the Base0 form and 0..n for the Base1 form,
// so every point indexes them directly; a size that cannot exist is the subscript fault, raised
// before any error block so callers see one kind of failure for a bad count.
std::vector<double> workArray(int32_t n, int32_t lo) {
    const int64_t upper = lo == 0 ? int64_t(n) - 1 : n;
    if (upper < 0) detail::raise(fault::Subscript);
    return std::vector<double>(static_cast<std::size_t>(upper) + 1, 0.0);
}

double lagrange(const Array<double>& X, const Array<double>& Y, int32_t lo, int32_t hi, double x) {
    double sum = 0.0;
    for (int32_t i = lo; i <= hi; ++i) {
        double t = Y(i);
        for (int32_t j = lo; j <= hi; ++j)
            if (j != i) t = fdiv(fin((x - X(j)) * t), X(i) - X(j));
        sum = fin(sum + t);
    }
    return sum;
}

double barycentric(const Array<double>& X, const Array<double>& Y, int32_t lo, int32_t hi, double x,
                   std::vector<double>& w) {
    for (int32_t i = lo; i <= hi; ++i) {
        double c = 1.0;
        for (int32_t j = lo; j <= hi; ++j)
            if (j != i) c = fin((X(i) - X(j)) * c);
        w[i] = fdiv(1.0, c);
    }
    double num = 0.0, den = 0.0;
    for (int32_t j = lo; j <= hi; ++j) {
        if (x == X(j)) {
            num = Y(j);
            den = 1.0;
            break;
        }
        const double t = fdiv(w[j], x - X(j));
        num = fin(num + t * Y(j));
        den = fin(den + t);
    }
    return fdiv(num, den);
}

double newton(const Array<double>& X, const Array<double>& Y, int32_t lo, int32_t hi, double x, bool equal,
              double x0, double h, std::vector<double>& a) {
    for (int32_t k = lo; k <= hi; ++k) a[k] = Y(k);
    for (int32_t m = 1; m <= hi - lo; ++m)
        for (int32_t j = hi; j >= lo + m; --j)
            a[j] = equal ? fdiv(a[j - 1] - a[j], -h * m) : fdiv(a[j - 1] - a[j], X(j - m) - X(j));
    double p = a[hi];
    for (int32_t e = hi - 1; e >= lo; --e) {
        const double node = equal ? x0 + (e - lo) * h : X(e);
        p = fin((x - node) * p + a[e]);
    }
    return p;
}

constexpr const char* kLagrange = "InterpolateLagrange function encountered an error. Code: ";
constexpr const char* kBarycentric = "InterpolateBarycentric function encountered an error. Code: ";
constexpr const char* kNewton = "InterpolateNewton function encountered an error. Code: ";

}  // namespace

double Orvel::Interpolate_LagrangeBase0(const Array<double>& XArray, const Array<double>& YArray, const int32_t& n,
                                        const double& x, std::string& Msg) {
    try {
        return lagrange(XArray, YArray, 0, n - 1, x);
    } catch (...) {
        blockMessage(Msg, kLagrange, std::current_exception());
        return kNoValue;
    }
}

double Orvel::Interpolate_LagrangeBase1(const Array<double>& XArray, const Array<double>& YArray, const int32_t& n,
                                        const double& x, std::string& Msg) {
    try {
        return lagrange(XArray, YArray, 1, n, x);
    } catch (...) {
        blockMessage(Msg, kLagrange, std::current_exception());
        return kNoValue;
    }
}

double Orvel::Interpolate_BarycentricBase0(const Array<double>& XArray, const Array<double>& YArray,
                                           const int32_t& n, const double& x, std::string& Msg) {
    std::vector<double> w = workArray(n, 0);
    try {
        return barycentric(XArray, YArray, 0, n - 1, x, w);
    } catch (...) {
        blockMessage(Msg, kBarycentric, std::current_exception());
        return kNoValue;
    }
}

double Orvel::Interpolate_BarycentricBase1(const Array<double>& XArray, const Array<double>& YArray,
                                           const int32_t& n, const double& x, std::string& Msg) {
    std::vector<double> w = workArray(n, 1);
    try {
        return barycentric(XArray, YArray, 1, n, x, w);
    } catch (...) {
        blockMessage(Msg, kBarycentric, std::current_exception());
        return kNoValue;
    }
}

double Orvel::Interpolate_NewtonBase0(const Array<double>& XArray, const Array<double>& YArray, const int32_t& n,
                                      const double& x, const bool& Equidistant, std::string& Msg) {
    std::vector<double> a = workArray(n, 0);
    const double x0 = XArray(0);
    const double h = XArray(1) - XArray(0);
    try {
        return newton(XArray, YArray, 0, n - 1, x, Equidistant, x0, h, a);
    } catch (...) {
        blockMessage(Msg, kNewton, std::current_exception());
        return kNoValue;
    }
}

double Orvel::Interpolate_NewtonBase1(const Array<double>& XArray, const Array<double>& YArray, const int32_t& n,
                                      const double& x, const bool& Equidistant, std::string& Msg) {
    std::vector<double> a = workArray(n, 1);
    const double x0 = XArray(1);
    const double h = XArray(2) - XArray(1);
    try {
        return newton(XArray, YArray, 1, n, x, Equidistant, x0, h, a);
    } catch (...) {
        blockMessage(Msg, kNewton, std::current_exception());
        return kNoValue;
    }
}

}  // namespace calvix
