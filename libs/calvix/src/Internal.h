#pragma once
// Helpers shared by the member files: checked floating-point steps that turn overflow, division by
// zero and invalid arguments into numbered faults (callers test the numbers, never a NaN), the integer
// text of Str, the number-pattern formatter and error capture.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "calvix/Array.h"
#include "calvix/Error.h"

namespace calvix::detail {

inline constexpr const char* kCrLf = "\r\n";

[[noreturn]] inline void raise(int32_t number) { throw OrvelError::runtime(number); }

// A non-finite value is the overflow fault.
inline double fin(double v) {
    if (!std::isfinite(v)) raise(fault::Overflow);
    return v;
}
// Division as the platform checked it: x / 0 is division by zero, 0 / 0 an invalid operation
// (reported as overflow), an infinite quotient an overflow.
inline double fdiv(double a, double b) {
    if (b == 0.0) raise(a == 0.0 || std::isnan(a) ? fault::Overflow : fault::DivisionByZero);
    return fin(a / b);
}
inline double fsqrt(double v) {
    if (std::isnan(v) || v < 0.0) raise(fault::InvalidCall);
    return fin(std::sqrt(v));
}
inline double flog(double v) {
    if (std::isnan(v) || v <= 0.0) raise(fault::InvalidCall);
    return fin(std::log(v));
}

// Midpoint of two non-negative indices; a half goes to the even neighbour, as the platform's
// integer conversion rounds.
inline int64_t evenMidpoint(int64_t a, int64_t b) {
    const int64_t sum = a + b;
    int64_t mid = sum / 2;
    if (sum % 2 != 0 && mid % 2 != 0) ++mid;
    return mid;
}

// Elements 1..n of a caller's array, after `lead` unused slots, for members that order them: an array
// that does not cover them is the subscript fault, a NaN the invalid-argument fault, since a value
// that does not compare has no place in an order.
inline std::vector<double> comparableValues(const Array<double>& a, int64_t n, std::size_t lead = 0) {
    std::vector<double> v(lead);
    v.reserve(lead + static_cast<std::size_t>(std::clamp<int64_t>(n, 0, static_cast<int64_t>(a.size()))));
    for (int64_t i = 1; i <= n; ++i) {
        v.push_back(a(i));
        if (std::isnan(v.back())) raise(fault::InvalidCall);
    }
    return v;
}

// Str of a whole number: a blank in front of a non-negative number, a minus sign in front of a negative.
inline std::string strInt(int64_t v) { return (v >= 0 ? " " : "") + std::to_string(v); }

// Continued fraction of the regularised incomplete beta function (modified Lentz) with at most
// maxit terms; converged tells whether a term changed the value by less than eps before that.
double betaFraction(double a, double b, double x, double fpMin, double eps, long long maxit, bool& converged);

// Any exception met inside a member, as the numbered error the caller sees.
OrvelError toOrvelError(std::exception_ptr e);

// The one-line text an error block hands back: opening, the error's number, its description.
std::string errorBlockText(const char* opening, std::exception_ptr e);

// Number-format patterns ("0.00", "#", "####0.0###", "##.", "#,##0", "0.00E+00", "0%", sections
// separated by ';'). Caller-supplied patterns only ever go through this, never into printf.
std::string formatNumber(double value, std::string_view pattern);

}  // namespace calvix::detail
