// Matrix routines on plain arrays: transpose, Gauss-Jordan inverse with partial pivoting, product,
// and the two tridiagonal solvers (Thomas algorithm).
#include <cmath>
#include <string>
#include <vector>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {
namespace {

using detail::fin;
using detail::kCrLf;

std::string errorFound(std::exception_ptr p) {
    const OrvelError e = detail::toOrvelError(p);
    return std::string("Error found:") + kCrLf + "   Number: " + detail::strInt(e.number()) + kCrLf +
           "   Description: " + e.description() + kCrLf + "   Source: " + e.source();
}

}  // namespace

bool Orvel::Matrix_Transpose(const Array2<double>& Matrix1, Array2<double>& Result, std::string& Msg) {
    Msg.clear();
    try {
        const int32_t n = Matrix1.ubound(1), c = Matrix1.ubound(2);
        Result.redim(1, c, 1, n);
        for (int32_t i = 1; i <= n; ++i)
            for (int32_t j = 1; j <= c; ++j) Result(j, i) = Matrix1(i, j);
        Msg = "Normal end";
        return true;
    } catch (...) {
        Msg = errorFound(std::current_exception());
        return false;
    }
}

bool Orvel::Matrix_Invert(Array2<double>& Matrix1, Array2<double>& Result, std::string& Msg) {
    Msg.clear();
    try {
        const int32_t n = Matrix1.ubound(1);
        if (n != Matrix1.ubound(2)) {
            Msg = "Number of rows and columns has to be equal";
            return false;
        }
        Result.redim(1, n, 1, n);
        for (int32_t i = 1; i <= n; ++i) Result(i, i) = 1.0;
        for (int32_t j = 1; j <= n; ++j) {
            // Partial pivoting: the row with the largest magnitude in this column.
            int32_t k = 0;
            double best = 0.0;
            for (int32_t row = j; row <= n; ++row) {
                const double v = std::fabs(Matrix1(row, j));
                if (v > best) {
                    best = v;
                    k = row;
                }
            }
            if (k == 0) {
                Msg = "Singular matrix";
                return false;
            }
            for (int32_t d = 1; d <= n; ++d) {
                Swap(Matrix1(k, d), Matrix1(j, d));
                Swap(Result(k, d), Result(j, d));
            }
            const double g = detail::fdiv(1.0, Matrix1(j, j));
            for (int32_t h = 1; h <= n; ++h) {
                Matrix1(j, h) = fin(g * Matrix1(j, h));
                Result(j, h) = fin(g * Result(j, h));
            }
            for (int32_t o = 1; o <= n; ++o) {
                if (o == j) continue;
                const double v = -Matrix1(o, j);
                for (int32_t q = 1; q <= n; ++q) {
                    Matrix1(o, q) = fin(v * Matrix1(j, q) + Matrix1(o, q));
                    Result(o, q) = fin(v * Result(j, q) + Result(o, q));
                }
            }
        }
        Msg = "Normal end";
        return true;
    } catch (...) {
        Msg = errorFound(std::current_exception());
        return false;
    }
}

bool Orvel::Matrix_Multiply(const Array2<double>& Matrix1, const Array2<double>& Matrix2, Array2<double>& Result,
                            std::string& Msg) {
    Msg.clear();
    try {
        const int32_t r1 = Matrix1.ubound(1), c1 = Matrix1.ubound(2);
        const int32_t r2 = Matrix2.ubound(1), c2 = Matrix2.ubound(2);
        if (c1 != r2) {
            Msg = "Rows of matrix 1 is not equal to columns of matrix 2";
            return false;
        }
        Result.redim(1, r1, 1, c2);
        for (int32_t i = 1; i <= r1; ++i)
            for (int32_t j = 1; j <= c2; ++j) {
                double s = 0.0;
                for (int32_t k = 1; k <= c1; ++k) s = fin(s + Matrix1(i, k) * Matrix2(k, j));
                Result(i, j) = s;
            }
        Msg = "Normal end";
        return true;
    } catch (...) {
        Msg = errorFound(std::current_exception());
        return false;
    }
}

bool Orvel::Matrix_TriDiag(const Array<double>& a, const Array<double>& b, const Array<double>& c,
                           const Array<double>& r, Array<double>& u, const int32_t& n) {
    if (b(1) == 0.0) return false;
    std::vector<double> gam(static_cast<std::size_t>(std::max<int32_t>(n, 1)) + 1, 0.0);
    double bet = b(1);
    u(1) = fin(r(1) / bet);
    for (int32_t j = 2; j <= n; ++j) {
        gam[j] = fin(c(j - 1) / bet);
        bet = fin(b(j) - a(j) * gam[j]);
        if (bet == 0.0) return false;
        u(j) = fin((r(j) - a(j) * u(j - 1)) / bet);
    }
    for (int32_t j = n - 1; j >= 1; --j) u(j) = fin(u(j) - gam[j + 1] * u(j + 1));
    return true;
}

bool Orvel::Matrix_TriDiagonal(const int32_t& n, Array<double>& a, Array<double>& b, const Array<double>& c,
                               Array<double>& D, const Variant& ErrorTolerance) {
    const double tol = ErrorTolerance.toDouble();
    bool failed = b(0) < tol;
    for (int32_t i = 1; i <= n - 1; ++i) {
        if (failed) return false;
        a(i) = detail::fdiv(a(i), b(i - 1));
        b(i) = fin(b(i) - a(i) * c(i - 1));
        failed = b(i) < tol;
        D(i) = fin(D(i) - a(i) * D(i - 1));
    }
    if (failed) return false;
    D(n - 1) = detail::fdiv(D(n - 1), b(n - 1));
    for (int32_t i = n - 2; i >= 0; --i) D(i) = detail::fdiv(D(i) - c(i) * D(i + 1), b(i));
    return true;
}

}  // namespace calvix
