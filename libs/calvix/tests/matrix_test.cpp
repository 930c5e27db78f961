// Matrices on plain arrays and on Matrix records: R's determinants and inverses (including matrices that
// need row exchanges), shapes, raised errors and the text rendering.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calvix/Orvel.h"

using namespace calvix;

namespace {

struct RCase {
    std::string name;
    int n = 0;
    std::vector<std::vector<double>> a, inv;
    double det = 0;
    bool singular = false;
};

std::vector<RCase> loadR() {
    std::ifstream f(std::string(CALVIX_TEST_DATA) + "/matrix_r.txt");
    std::vector<RCase> out;
    std::string line;
    auto row = [](const std::string& l) {
        std::istringstream in(l);
        std::vector<double> v;
        double d;
        while (in >> d) v.push_back(d);
        return v;
    };
    while (std::getline(f, line)) {
        if (line.rfind("M ", 0) != 0) continue;
        RCase c;
        std::istringstream in(line.substr(2));
        in >> c.n >> c.name;
        for (int i = 0; i < c.n; ++i) {
            std::getline(f, line);
            c.a.push_back(row(line));
        }
        std::getline(f, line);
        c.det = std::stod(line.substr(2));
        std::getline(f, line);
        if (line == "I") {
            c.singular = true;
        } else {
            c.inv.push_back(row(line));
            for (int i = 1; i < c.n; ++i) {
                std::getline(f, line);
                c.inv.push_back(row(line));
            }
        }
        out.push_back(c);
    }
    return out;
}

Matrix record(Orvel& o, const std::vector<std::vector<double>>& a) {
    std::vector<Variant> v;
    for (const auto& r : a)
        for (double d : r) v.emplace_back(d);
    return o.Matrix_CreateMatrix(static_cast<int32_t>(a.size()), static_cast<int32_t>(a[0].size()), v);
}

Array2<double> plain(const std::vector<std::vector<double>>& a) {
    Array2<double> m(1, static_cast<int32_t>(a.size()), 1, static_cast<int32_t>(a[0].size()));
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < a[0].size(); ++j) m(i + 1, j + 1) = a[i][j];
    return m;
}

// Relative agreement scaled by the largest entry of the reference (inverses of ill-conditioned
// matrices are only good to about cond * eps).
void expectClose(double got, double want, double scale, double rel, const std::string& what) {
    EXPECT_NEAR(got, want, rel * std::max(scale, 1e-300)) << what;
}

void expectRaises(const std::function<void()>& f, const std::string& source, const std::string& description) {
    try {
        f();
        ADD_FAILURE() << "no error raised; expected " << source;
    } catch (const OrvelError& e) {
        EXPECT_EQ(e.number(), 1000);
        EXPECT_EQ(e.source(), source);
        EXPECT_EQ(e.description(), description);
    }
}

TEST(MatrixReference, DeterminantsAndInversesAgreeWithR) {
    const auto cases = loadR();
    ASSERT_GE(cases.size(), 8u);
    Orvel o;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double rel = c.name == "hilbert5" ? 1e-9 : 1e-11;
        Matrix m = record(o, c.a);
        expectClose(o.Matrix_Determinant(m), c.det, std::fabs(c.det), c.singular ? 0 : 1e-10, "det");
        Array2<double> work = plain(c.a), inv;
        std::string msg;
        const bool ok = o.Matrix_Invert(work, inv, msg);
        if (c.singular) {
            EXPECT_EQ(o.Matrix_Determinant(m), 0.0);
            expectRaises([&] { o.Matrix_InvertMatrix(m); }, "MatrixLib - InvertMatrix",
                         "Cannot invert matrix with Determinant = 0!");
            continue;
        }
        ASSERT_TRUE(ok) << msg;
        EXPECT_EQ(msg, "Normal end");
        Matrix recInv = o.Matrix_InvertMatrix(m);
        double scale = 0;
        for (const auto& r : c.inv)
            for (double d : r) scale = std::max(scale, std::fabs(d));
        for (int i = 1; i <= c.n; ++i)
            for (int j = 1; j <= c.n; ++j) {
                const double want = c.inv[i - 1][j - 1];
                expectClose(inv(i, j), want, scale, rel, "array inverse " + std::to_string(i) + "," + std::to_string(j));
                expectClose(recInv.Element(i, j), want, scale, rel, "record inverse");
                // The working copy is reduced to the identity.
                EXPECT_NEAR(work(i, j), i == j ? 1.0 : 0.0, 1e-9);
            }
    }
}

TEST(MatrixArrays, ShapesAndMessages) {
    Orvel o;
    std::string msg = "old";
    Array2<double> r;
    Array2<double> a23(1, 1, {{1, 2, 3}, {4, 5, 6}});
    ASSERT_TRUE(o.Matrix_Transpose(a23, r, msg));
    EXPECT_EQ(msg, "Normal end");
    EXPECT_EQ(r, (Array2<double>(1, 1, {{1, 4}, {2, 5}, {3, 6}})));

    Array2<double> untouched(1, 1, {{9}});
    r = untouched;
    EXPECT_FALSE(o.Matrix_Invert(a23, r, msg));
    EXPECT_EQ(msg, "Number of rows and columns has to be equal");
    EXPECT_EQ(r, untouched);

    EXPECT_FALSE(o.Matrix_Multiply(a23, a23, r, msg));
    EXPECT_EQ(msg, "Rows of matrix 1 is not equal to columns of matrix 2");
    EXPECT_EQ(r, untouched);
    Array2<double> a32(1, 1, {{1, 0}, {0, 1}, {2, 2}});
    ASSERT_TRUE(o.Matrix_Multiply(a23, a32, r, msg));
    EXPECT_EQ(r, (Array2<double>(1, 1, {{7, 8}, {16, 17}})));

    Array2<double> swap(1, 1, {{0, 1}, {1, 0}});
    ASSERT_TRUE(o.Matrix_Invert(swap, r, msg));
    EXPECT_EQ(r, (Array2<double>(1, 1, {{0, 1}, {1, 0}})));

    Array2<double> sing(1, 1, {{1, 2}, {2, 4}});
    EXPECT_FALSE(o.Matrix_Invert(sing, r, msg));
    EXPECT_EQ(msg, "Singular matrix");

    // A lower bound above 1 is a fault inside the error block.
    Array2<double> shifted(2, 3, 2, 3);
    EXPECT_FALSE(o.Matrix_Transpose(shifted, r, msg));
    EXPECT_EQ(msg, "Error found:\r\n   Number:  9\r\n   Description: Subscript out of range\r\n   Source: Calvix");
}

TEST(MatrixArrays, InvertPivotsOnTheLargestElement) {
    // First usable pivot 1e-20 would wreck the result; the largest pivot gives the exact inverse.
    Orvel o;
    Array2<double> a(1, 1, {{1e-20, 1}, {1, 1}}), r;
    std::string msg;
    ASSERT_TRUE(o.Matrix_Invert(a, r, msg));
    EXPECT_NEAR(r(1, 1), -1, 1e-15);
    EXPECT_NEAR(r(1, 2), 1, 1e-15);
    EXPECT_NEAR(r(2, 1), 1, 1e-15);
    EXPECT_NEAR(r(2, 2), 0, 1e-15);
}

TEST(MatrixArrays, TridiagonalSolvers) {
    Orvel o;
    // 4 x 4 system with known solution (1, 2, 3, 4).
    Array<double> a(1, {0, 1, 1, 1}), b(1, {4, 4, 4, 4}), c(1, {1, 1, 1, 0}), r(1, {6, 12, 18, 19}), u(1, 4);
    ASSERT_TRUE(o.Matrix_TriDiag(a, b, c, r, u, 4));
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(u(i), i, 1e-14);

    Array<double> one(1, 1);
    Array<double> b1(1, {2}), r1(1, {5});
    ASSERT_TRUE(o.Matrix_TriDiag(a, b1, c, r1, one, 1));
    EXPECT_EQ(one(1), 2.5);
    Array<double> zero(1, {0.0}), keep(1, {7.0});
    EXPECT_FALSE(o.Matrix_TriDiag(a, zero, c, r1, keep, 1));
    EXPECT_EQ(keep(1), 7.0);

    // No fixed work-array size: 2000 unknowns.
    const int n = 2000;
    Array<double> A(1, n), B(1, n), C(1, n), R(1, n), U(1, n);
    for (int i = 1; i <= n; ++i) {
        A(i) = 1;
        B(i) = 4;
        C(i) = 1;
        R(i) = 6;
    }
    R(1) = 5;
    R(n) = 5;
    ASSERT_TRUE(o.Matrix_TriDiag(A, B, C, R, U, n));
    for (int i = 1; i <= n; i += 199) EXPECT_NEAR(U(i), 1, 1e-12);

    // Zero-based solver: same system, solution in D.
    Array<double> a0(0, {0, 1, 1, 1}), b0(0, {4, 4, 4, 4}), c0(0, {1, 1, 1, 0}), d0(0, {6, 12, 18, 19});
    ASSERT_TRUE(o.Matrix_TriDiagonal(4, a0, b0, c0, d0, Variant(1e-10)));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(d0(i), i + 1, 1e-14);
    // A negative diagonal fails the signed tolerance test even though it is large.
    Array<double> an(0, {0, 1}), bn(0, {-10, 4}), cn(0, {1, 0}), dn(0, {1, 1});
    EXPECT_FALSE(o.Matrix_TriDiagonal(2, an, bn, cn, dn, Variant(1e-10)));
}

TEST(MatrixRecords, CreationAndRaisedErrors) {
    Orvel o;
    Matrix m = o.Matrix_CreateMatrix(2, 2, {1.0, 2.0, 3.0});
    EXPECT_EQ(m.Element(1, 1), 1);
    EXPECT_EQ(m.Element(1, 2), 2);
    EXPECT_EQ(m.Element(2, 1), 3);
    EXPECT_EQ(m.Element(2, 2), 0);
    EXPECT_EQ(m.Element.lbound(1), 0);
    EXPECT_EQ(m.Element.ubound(2), 2);
    Matrix five = o.Matrix_CreateMatrix(2, 2, {1.0, 2.0, 3.0, 4.0, 5.0});
    EXPECT_EQ(five.Element(2, 2), 4);
    EXPECT_EQ(o.Matrix_CreateMatrix(1, 1, {Variant("7")}).Element(1, 1), 7);

    Matrix e23 = o.Matrix_CreateMatrix(2, 3), e32 = o.Matrix_CreateMatrix(3, 2), z;
    expectRaises([&] { o.Matrix_CreateMatrix(0, 3); }, "MatrixLib - CreateMatrix",
                 "Cannot create matrix with dimention = 0!");
    expectRaises([&] { o.Matrix_AddMatrix(e23, e32); }, "MatrixLib - AddMatrix",
                 "Cannot add matrices of different dimentions!");
    expectRaises([&] { o.Matrix_SubMatrix(e23, e32); }, "MatrixLib - SubMatrix",
                 "Cannot subtract matrices of different dimentions!");
    expectRaises([&] { o.Matrix_MultiplyMatrix(e23, e23); }, "MatrixLib - MultiplyMatrix",
                 "Matrices not comparable for multiplication!");
    expectRaises([&] { o.Matrix_Determinant(e23); }, "MatrixLib - Determinant",
                 "Cannot calculate Determinant of non-square matrix!");
    expectRaises([&] { o.Matrix_Determinant(z); }, "MatrixLib - Determinant",
                 "Matrix too small to calculate Determinant! ");
    expectRaises([&] { o.Matrix_InvertMatrix(e23); }, "MatrixLib - InvertMatrix", "Cannot invert a non-square matrix!");
    expectRaises([&] { o.Matrix_InvertMatrix(o.Matrix_CreateMatrix(2, 2, {1.0, 2.0, 2.0, 4.0})); },
                 "MatrixLib - InvertMatrix", "Cannot invert matrix with Determinant = 0!");
    // An error of a called member passes through unchanged.
    expectRaises([&] { o.Matrix_AddMatrix(z, z); }, "MatrixLib - CreateMatrix",
                 "Cannot create matrix with dimention = 0!");
    expectRaises([&] { o.Matrix_SubMat(o.Matrix_CreateMatrix(1, 1), 1, 1); }, "MatrixLib - CreateMatrix",
                 "Cannot create matrix with dimention = 0!");
    // Not a raised error: a platform fault.
    try {
        o.Matrix_CreateMatrix(1, 1, {Variant("seven")});
        ADD_FAILURE();
    } catch (const OrvelError& e) {
        EXPECT_EQ(e.number(), 13);
    }
}

TEST(MatrixRecords, Operations) {
    Orvel o;
    Matrix a = o.Matrix_CreateMatrix(2, 3, {1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
    Matrix t = o.Matrix_TransposeMatrix(a);
    EXPECT_EQ(t.r, 3);
    EXPECT_EQ(t.c, 2);
    EXPECT_EQ(t.Element(3, 1), 3);
    EXPECT_EQ(t.Element(1, 2), 4);
    EXPECT_EQ(o.Matrix_ScaleMatrix(a, 2).Element(2, 3), 12);
    EXPECT_EQ(o.Matrix_AddMatrix(a, a).Element(2, 1), 8);
    EXPECT_EQ(o.Matrix_SubMatrix(a, a).Element(2, 1), 0);
    Matrix p = o.Matrix_MultiplyMatrix(a, t);  // [[14, 32], [32, 77]]
    EXPECT_EQ(p.Element(1, 1), 14);
    EXPECT_EQ(p.Element(1, 2), 32);
    EXPECT_EQ(p.Element(2, 2), 77);

    Matrix s = o.Matrix_SwapRow(a, 1, 2);
    EXPECT_EQ(s.Element(1, 1), 4);
    EXPECT_EQ(s.Element(1, 3), 6);
    EXPECT_EQ(s.Element(2, 3), 3);
    Matrix sc = o.Matrix_SwapCol(a, 1, 3);
    EXPECT_EQ(sc.Element(1, 1), 3);
    EXPECT_EQ(sc.Element(2, 3), 4);

    Matrix nine = o.Matrix_CreateMatrix(3, 3, {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0});
    Matrix minor = o.Matrix_SubMat(nine, 2, 3);  // rows 1, 3; columns 1, 2
    EXPECT_EQ(minor.Element(1, 1), 1);
    EXPECT_EQ(minor.Element(1, 2), 2);
    EXPECT_EQ(minor.Element(2, 1), 7);
    EXPECT_EQ(minor.Element(2, 2), 8);
    Matrix dropLast = o.Matrix_SubMat(nine, 0, 9);  // outside: last row and column go
    EXPECT_EQ(dropLast.Element(2, 2), 5);

    Matrix half = nine;
    o.Matrix_FillHalf(half, true);
    EXPECT_EQ(half.Element(3, 1), 3);
    EXPECT_EQ(half.Element(2, 1), 2);
    EXPECT_EQ(half.Element(1, 3), 3);
    half = nine;
    o.Matrix_FillHalf(half, false);
    EXPECT_EQ(half.Element(1, 3), 7);
    Matrix rect = a;
    o.Matrix_FillHalf(rect, true);
    EXPECT_EQ(rect, a);

    Matrix dest = o.Matrix_CreateMatrix(3, 3);
    Matrix src = o.Matrix_CreateMatrix(2, 2, {1.0, 2.0, 3.0, 4.0});
    Matrix ins = o.Matrix_InsertMatrix(dest, src, 2, 2);
    EXPECT_EQ(ins.Element(2, 2), 1);
    EXPECT_EQ(ins.Element(3, 3), 4);
    EXPECT_EQ(ins.Element(1, 1), 0);
    Matrix comb = o.Matrix_CombineMatrix(ins, src, 2, 2);
    EXPECT_EQ(comb.Element(3, 3), 8);
    try {
        o.Matrix_InsertMatrix(dest, src, 3, 3);  // reaches beyond the destination
        ADD_FAILURE();
    } catch (const OrvelError& e) {
        EXPECT_EQ(e.number(), 9);
    }

    // Regular matrix with a zero corner: row exchanges give the true determinant.
    Matrix corner = o.Matrix_CreateMatrix(3, 3, {0.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 2.0});
    EXPECT_EQ(o.Matrix_Determinant(corner), -2);
    EXPECT_EQ(o.Matrix_InvertMatrix(o.Matrix_CreateMatrix(1, 1, {4.0})).Element(1, 1), 0.25);
    Matrix inv2 = o.Matrix_InvertMatrix(o.Matrix_CreateMatrix(2, 2, {4.0, 7.0, 2.0, 6.0}));
    EXPECT_DOUBLE_EQ(inv2.Element(1, 1), 0.6);
    EXPECT_DOUBLE_EQ(inv2.Element(1, 2), -0.7);
}

// The singular-pivot test follows each entry's own scale: a regular matrix whose rows or columns
// differ widely in size (values in very different units) keeps its determinant and inverse, while a
// singular one is still refused whatever its scale.
TEST(MatrixRecords, ColumnsOfVeryDifferentScale) {
    Orvel o;
    struct Case {
        const char* name;
        std::vector<Variant> values;
        double det;
    } regular[] = {
        {"diagonal", {1e-20, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0}, 1e-20},
        {"units", {2e-9, 1e-9, 0.0, 3.0, 5.0, 1.0, 4e9, 1e9, 2e9}, 16.0},
        {"large", {1e30, 0.0, 0.0, 0.0, 2.0, 1.0, 0.0, 1.0, 2.0}, 3e30},
    };
    for (const auto& c : regular) {
        SCOPED_TRACE(c.name);
        const Matrix m = o.Matrix_CreateMatrix(3, 3, c.values);
        EXPECT_NEAR(o.Matrix_Determinant(m), c.det, 1e-12 * std::fabs(c.det));
        const Matrix inv = o.Matrix_InvertMatrix(m);
        const Matrix id = o.Matrix_MultiplyMatrix(m, inv);
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) EXPECT_NEAR(id.Element(i, j), i == j ? 1.0 : 0.0, 1e-9) << i << "," << j;
    }
    const std::vector<Variant> singular[] = {
        {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0},
        {1e-9, 2.0, 3e9, 4e-9, 5.0, 6e9, 7e-9, 8.0, 9e9},
    };
    for (const auto& values : singular) {
        const Matrix m = o.Matrix_CreateMatrix(3, 3, values);
        EXPECT_EQ(o.Matrix_Determinant(m), 0.0);
        EXPECT_THROW(o.Matrix_InvertMatrix(m), OrvelError);
    }
}

TEST(MatrixRecords, PrintMatrix) {
    Orvel o;
    Matrix m = o.Matrix_CreateMatrix(2, 2, {1.4, 2.6, 0.2, 3.0});
    std::string text = "> ", fmt;
    o.Matrix_PrintMatrix(m, text, &fmt);
    EXPECT_EQ(text, "> 1 3 \r\n 3 \r\n");
    EXPECT_EQ(fmt, "#");
    std::string two;
    std::string f2 = "0.00";
    o.Matrix_PrintMatrix(m, two, &f2);
    EXPECT_EQ(two, "1.40 2.60 \r\n0.20 3.00 \r\n");
    std::string omitted;
    o.Matrix_PrintMatrix(m, omitted);
    EXPECT_EQ(omitted, "1 3 \r\n 3 \r\n");
}

}  // namespace
