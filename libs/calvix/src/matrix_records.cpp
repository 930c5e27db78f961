// Matrix record operations; determinant and inverse by Gaussian elimination with partial pivoting.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {
namespace {

using detail::fin;

[[noreturn]] void matrixError(const char* op, const char* description) {
    throw OrvelError(1000, std::string("MatrixLib - ") + op, description);
}

// Dense copy of rows/columns 1..n, row-major from index 0.
std::vector<double> dense(const Matrix& m, int32_t n) {
    std::vector<double> a(static_cast<std::size_t>(n) * n);
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= n; ++j) a[(i - 1) * n + (j - 1)] = m.Element(i, j);
    return a;
}

// A pivot at rounding-noise level counts as zero, so numerically singular matrices come out singular
// as they would by exact elimination. The noise of an entry is bounded by running along the
// elimination the sum of the magnitudes that went into it (bound, same layout as a), so the test
// follows each entry's own scale: rows or columns in very different units stay regular.
double noise(const std::vector<double>& bound, int32_t n, int32_t r, int32_t c) {
    return n * std::numeric_limits<double>::epsilon() * bound[r * n + c];
}

std::vector<double> magnitudes(const std::vector<double>& a) {
    std::vector<double> m(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) m[i] = std::fabs(a[i]);
    return m;
}

// Pivot row for column c among rows from..n-1: the largest entry that stands clear of its own noise;
// -1 when none does.
int32_t choosePivot(const std::vector<double>& a, const std::vector<double>& bound, int32_t n, int32_t c,
                    int32_t from) {
    int32_t p = -1;
    for (int32_t r = from; r < n; ++r) {
        const double v = std::fabs(a[r * n + c]);
        if (v > noise(bound, n, r, c) && (p < 0 || v > std::fabs(a[p * n + c]))) p = r;
    }
    return p;
}

void swapRows(std::vector<double>& a, int32_t n, int32_t i, int32_t p) {
    for (int32_t k = 0; k < n; ++k) std::swap(a[i * n + k], a[p * n + k]);
}

// Eliminates in place with row exchanges; returns the determinant (0 when a pivot vanishes).
double eliminate(std::vector<double>& a, int32_t n) {
    std::vector<double> bound = magnitudes(a);
    double det = 1.0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t p = choosePivot(a, bound, n, i, i);
        if (p < 0) return 0.0;
        if (p != i) {
            swapRows(a, n, i, p);
            swapRows(bound, n, i, p);
            det = -det;
        }
        const double piv = a[i * n + i];
        for (int32_t j = i + 1; j < n; ++j) {
            const double ratio = a[j * n + i] / piv;
            if (ratio == 0.0) continue;
            for (int32_t k = i; k < n; ++k) {
                a[j * n + k] = fin(a[j * n + k] - ratio * a[i * n + k]);
                bound[j * n + k] += std::fabs(ratio) * bound[i * n + k];
            }
        }
        det = fin(det * piv);
    }
    return det;
}

// Lays src over dest from (mPos, nPos), cut to dest's size; each covered cell becomes put(old, new).
// A block that would fall outside dest is a subscript fault.
template <class Put>
Matrix placeBlock(const Matrix& dest, const Matrix& src, int32_t mPos, int32_t nPos, Put put) {
    Matrix out = dest;
    const int32_t rows = std::min(src.r, dest.r), cols = std::min(src.c, dest.c);
    for (int32_t i = 1; i <= rows; ++i)
        for (int32_t j = 1; j <= cols; ++j) {
            const int64_t ti = int64_t(i) + mPos - 1, tj = int64_t(j) + nPos - 1;
            if (ti < 1 || ti > out.r || tj < 1 || tj > out.c) detail::raise(fault::Subscript);
            out.Element(ti, tj) = put(out.Element(ti, tj), src.Element(i, j));
        }
    return out;
}

}  // namespace

Matrix Orvel::Matrix_CreateMatrix(int32_t m, int32_t n, const std::vector<Variant>& Values) {
    if (m == 0 || n == 0) matrixError("CreateMatrix", "Cannot create matrix with dimention = 0!");
    if (m < 0 || n < 0) detail::raise(fault::Subscript);
    Matrix out;
    out.r = m;
    out.c = n;
    out.Element.redim(0, m, 0, n);
    std::size_t k = 0;
    for (int32_t i = 1; i <= m && k < Values.size(); ++i)
        for (int32_t j = 1; j <= n && k < Values.size(); ++j) out.Element(i, j) = Values[k++].toDouble();
    return out;
}

Matrix Orvel::Matrix_TransposeMatrix(const Matrix& dMat) {
    Matrix out;
    out.r = dMat.c;
    out.c = dMat.r;
    out.Element.redim(0, dMat.c, 0, dMat.r);
    for (int32_t i = 1; i <= dMat.r; ++i)
        for (int32_t j = 1; j <= dMat.c; ++j) out.Element(j, i) = dMat.Element(i, j);
    return out;
}

Matrix Orvel::Matrix_ScaleMatrix(const Matrix& dMat, double Multiplier) {
    Matrix out = dMat;
    for (int32_t i = 1; i <= dMat.r; ++i)
        for (int32_t j = 1; j <= dMat.c; ++j) out.Element(i, j) = fin(dMat.Element(i, j) * Multiplier);
    return out;
}

Matrix Orvel::Matrix_AddMatrix(const Matrix& dMat1, const Matrix& dMat2) {
    if (dMat1.r != dMat2.r || dMat1.c != dMat2.c)
        matrixError("AddMatrix", "Cannot add matrices of different dimentions!");
    Matrix out = Matrix_CreateMatrix(dMat1.r, dMat1.c);
    for (int32_t i = 1; i <= dMat1.r; ++i)
        for (int32_t j = 1; j <= dMat1.c; ++j) out.Element(i, j) = fin(dMat1.Element(i, j) + dMat2.Element(i, j));
    return out;
}

Matrix Orvel::Matrix_SubMatrix(const Matrix& dMat1, const Matrix& dMat2) {
    if (dMat1.r != dMat2.r || dMat1.c != dMat2.c)
        matrixError("SubMatrix", "Cannot subtract matrices of different dimentions!");
    Matrix out = Matrix_CreateMatrix(dMat1.r, dMat1.c);
    for (int32_t i = 1; i <= dMat1.r; ++i)
        for (int32_t j = 1; j <= dMat1.c; ++j) out.Element(i, j) = fin(dMat1.Element(i, j) - dMat2.Element(i, j));
    return out;
}

void Orvel::Matrix_FillHalf(Matrix& dMat1, const bool& FillBottom) {
    if (dMat1.r != dMat1.c) return;
    for (int32_t i = 1; i <= dMat1.r; ++i)
        for (int32_t j = i + 1; j <= dMat1.c; ++j) {
            if (FillBottom)
                dMat1.Element(j, i) = dMat1.Element(i, j);
            else
                dMat1.Element(i, j) = dMat1.Element(j, i);
        }
}

Matrix Orvel::Matrix_MultiplyMatrix(const Matrix& dMat1, const Matrix& dMat2) {
    if (dMat1.c != dMat2.r) matrixError("MultiplyMatrix", "Matrices not comparable for multiplication!");
    Matrix out = Matrix_CreateMatrix(dMat1.r, dMat2.c);
    for (int32_t i = 1; i <= dMat1.r; ++i)
        for (int32_t j = 1; j <= dMat2.c; ++j) {
            double s = 0.0;
            for (int32_t k = 1; k <= dMat1.c; ++k) s = fin(s + dMat1.Element(i, k) * dMat2.Element(k, j));
            out.Element(i, j) = s;
        }
    return out;
}

double Orvel::Matrix_Determinant(const Matrix& dMat) {
    if (dMat.r != dMat.c) matrixError("Determinant", "Cannot calculate Determinant of non-square matrix!");
    if (dMat.r == 0) matrixError("Determinant", "Matrix too small to calculate Determinant! ");
    const int32_t n = dMat.c;
    if (n == 1) return dMat.Element(1, 1);
    if (n == 2)
        return fin(dMat.Element(1, 1) * dMat.Element(2, 2) - dMat.Element(2, 1) * dMat.Element(1, 2));
    std::vector<double> a = dense(dMat, n);
    return eliminate(a, n);
}

Matrix Orvel::Matrix_InvertMatrix(const Matrix& dMat) {
    if (dMat.r != dMat.c) matrixError("InvertMatrix", "Cannot invert a non-square matrix!");
    if (dMat.r == 1) {
        Matrix out = Matrix_CreateMatrix(1, 1);
        out.Element(1, 1) = detail::fdiv(1.0, dMat.Element(1, 1));
        return out;
    }
    const double det = Matrix_Determinant(dMat);
    if (det == 0.0) matrixError("InvertMatrix", "Cannot invert matrix with Determinant = 0!");
    const int32_t n = dMat.r;
    if (n == 2) {
        Matrix adj = Matrix_CreateMatrix(2, 2, {dMat.Element(2, 2), -dMat.Element(1, 2), -dMat.Element(2, 1),
                                                dMat.Element(1, 1)});
        return Matrix_ScaleMatrix(adj, 1.0 / det);
    }
    // Gauss-Jordan with partial pivoting on [A | I].
    std::vector<double> a = dense(dMat, n);
    std::vector<double> bound = magnitudes(a);
    std::vector<double> inv(static_cast<std::size_t>(n) * n, 0.0);
    for (int32_t i = 0; i < n; ++i) inv[i * n + i] = 1.0;
    for (int32_t col = 0; col < n; ++col) {
        const int32_t p = choosePivot(a, bound, n, col, col);
        if (p < 0) matrixError("InvertMatrix", "Cannot invert matrix with Determinant = 0!");
        if (p != col) {
            swapRows(a, n, col, p);
            swapRows(bound, n, col, p);
            swapRows(inv, n, col, p);
        }
        const double g = 1.0 / a[col * n + col];
        for (int32_t k = 0; k < n; ++k) {
            a[col * n + k] *= g;
            bound[col * n + k] *= std::fabs(g);
            inv[col * n + k] = fin(inv[col * n + k] * g);
        }
        for (int32_t r = 0; r < n; ++r) {
            if (r == col) continue;
            const double v = a[r * n + col];
            if (v == 0.0) continue;
            for (int32_t k = 0; k < n; ++k) {
                a[r * n + k] -= v * a[col * n + k];
                bound[r * n + k] += std::fabs(v) * bound[col * n + k];
                inv[r * n + k] = fin(inv[r * n + k] - v * inv[col * n + k]);
            }
        }
    }
    Matrix out = Matrix_CreateMatrix(n, n);
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= n; ++j) out.Element(i, j) = inv[(i - 1) * n + (j - 1)];
    return out;
}

Matrix Orvel::Matrix_InsertMatrix(const Matrix& dMatDest, const Matrix& dMatSrc, int32_t mPos, int32_t nPos) {
    return placeBlock(dMatDest, dMatSrc, mPos, nPos, [](double, double v) { return v; });
}

Matrix Orvel::Matrix_CombineMatrix(const Matrix& dMatDest, const Matrix& dMatSrc, int32_t mPos, int32_t nPos) {
    return placeBlock(dMatDest, dMatSrc, mPos, nPos, [](double old, double v) { return fin(old + v); });
}

Matrix Orvel::Matrix_SwapRow(const Matrix& dMat, int32_t RowA, int32_t RowB) {
    Matrix out = dMat;
    for (int32_t j = 1; j <= dMat.c; ++j) std::swap(out.Element(RowA, j), out.Element(RowB, j));
    return out;
}

Matrix Orvel::Matrix_SwapCol(const Matrix& dMat, int32_t ColA, int32_t ColB) {
    Matrix out = dMat;
    for (int32_t i = 1; i <= dMat.r; ++i) std::swap(out.Element(i, ColA), out.Element(i, ColB));
    return out;
}

Matrix Orvel::Matrix_SubMat(const Matrix& dMat, int32_t eRow, int32_t eCol) {
    Matrix out = Matrix_CreateMatrix(dMat.r - 1, dMat.c - 1);
    const int32_t er = (eRow < 1 || eRow > dMat.r) ? dMat.r : eRow;
    const int32_t ec = (eCol < 1 || eCol > dMat.c) ? dMat.c : eCol;
    for (int32_t i = 1; i <= dMat.r - 1; ++i)
        for (int32_t j = 1; j <= dMat.c - 1; ++j)
            out.Element(i, j) = dMat.Element(i < er ? i : i + 1, j < ec ? j : j + 1);
    return out;
}

void Orvel::Matrix_PrintMatrix(const Matrix& dMat, std::string& MatrixForm, std::string* fmt) {
    static const std::string kWhole(1, '#');
    if (fmt && fmt->empty()) *fmt = kWhole;
    const std::string& pattern = (fmt && !fmt->empty()) ? *fmt : kWhole;
    for (int32_t i = 1; i <= dMat.r; ++i) {
        for (int32_t j = 1; j <= dMat.c; ++j) {
            MatrixForm += detail::formatNumber(dMat.Element(i, j), pattern);
            MatrixForm += ' ';
        }
        MatrixForm += detail::kCrLf;
    }
}

}  // namespace calvix
