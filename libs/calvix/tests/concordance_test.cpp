// Concordance correlation from summary statistics: Lin's coefficient and its limits, Nickerson's
// version and the accuracy-times-precision coefficient against R, its delta-method standard error
// against a finite-difference gradient, and what each output holds at degenerate inputs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calvix/Orvel.h"
#include "reference_fixture.h"

using namespace calvix;

namespace {

using testdata::sameBits;

// Output positions, in argument order (VarXY, an input, is left out).
enum Out {
    Cb,
    u,
    V,
    rc,
    SErc,
    z,
    pz,
    zll95,
    zul95,
    trc,
    SEtrc,
    ztrc,
    pztrc,
    ztrcll95_1,
    ztrcul95_1,
    ztrcll95_2,
    ztrcul95_2,
    rc_Nickerson,
    Ar,
    Gr,
    SEGr,
    Grz,
    pGrz,
    Grzll95,
    Grzul95,
    tGr,
    SEtGr,
    tGrz,
    ptGrz,
    ztGrll95_1,
    ztGrll95_2,
    ztGrul95_1,
    ztGrul95_2,
    kOutputs
};
const char* const kNames[kOutputs] = {
    "Cb",         "u",          "V",          "rc",           "SErc",      "z",     "pz",
    "zll95",      "zul95",      "trc",        "SEtrc",        "ztrc",      "pztrc", "ztrcll95_1",
    "ztrcul95_1", "ztrcll95_2", "ztrcul95_2", "rc_Nickerson", "Ar",        "Gr",    "SEGr",
    "Grz",        "pGrz",       "Grzll95",    "Grzul95",      "tGr",       "SEtGr", "tGrz",
    "ptGrz",      "ztGrll95_1", "ztGrll95_2", "ztGrul95_1",   "ztGrul95_2"};

// What the caller put in every output before the call; compared bit for bit.
constexpr double kCaller = -777.25;

struct Inputs {
    int32_t n;
    double r, MeanX, MeanY, VarX, VarY, VarXY;
};

using Outputs = std::array<double, kOutputs>;

Outputs ccc(const Inputs& in, double fill = kCaller) {
    Orvel o;
    Outputs v;
    v.fill(fill);
    o.STAT_CCC(in.n, in.r, in.MeanX, in.MeanY, in.VarX, in.VarY, v[Cb], v[u], v[V], v[rc], v[SErc], v[z],
               v[pz], v[zll95], v[zul95], v[trc], v[SEtrc], v[ztrc], v[pztrc], v[ztrcll95_1], v[ztrcul95_1],
               v[ztrcll95_2], v[ztrcul95_2], in.VarXY, v[rc_Nickerson], v[Ar], v[Gr], v[SEGr], v[Grz],
               v[pGrz], v[Grzll95], v[Grzul95], v[tGr], v[SEtGr], v[tGrz], v[ptGrz], v[ztGrll95_1],
               v[ztGrll95_2], v[ztGrul95_1], v[ztGrul95_2]);
    return v;
}

void expectClose(double got, double want, double relTol, const std::string& what) {
    if (want == 0)
        EXPECT_NEAR(got, 0, 1e-15) << what;
    else
        EXPECT_NEAR(got, want, relTol * std::fabs(want)) << what;
}

constexpr Inputs kExample{20, 0.9, 10, 10.5, 4, 5, 1};

TEST(Concordance, WorkedExampleWithTrueGradient) {
    const Outputs v = ccc(kExample);
    // Seven significant digits; the Gr standard error and what follows from it come from the
    // true partial derivatives.
    const std::pair<Out, double> want[] = {
        {Cb, 0.9669483},           {u, 0.2364354},         {V, 1.118034},           {rc, 0.8702535},
        {SErc, 0.05407011},        {z, 16.09491},          {zll95, 0.7642780},      {zul95, 0.9762290},
        {trc, 1.334123},           {SEtrc, 0.2228236},     {ztrc, 5.987353},        {pztrc, 2.132835e-9},
        {ztrcll95_1, 0.8973971},   {ztrcul95_1, 1.770849}, {ztrcll95_2, 0.7150281}, {ztrcul95_2, 0.9437024},
        {rc_Nickerson, 0.8749831}, {Ar, 0.9643886},        {Gr, 0.8679497},         {SEGr, 0.05098375},
        {Grz, 17.02405},           {Grzll95, 0.7680234},   {Grzul95, 0.9678760},    {tGr, 1.324707},
        {SEtGr, 0.2066937},        {tGrz, 6.409034},       {ptGrz, 1.464444e-10},   {ztGrll95_1, 0.9195947},
        {ztGrll95_2, 0.7257056},   {ztGrul95_1, 1.729819}, {ztGrul95_2, 0.9390345}};
    for (const auto& [k, value] : want) expectClose(v[k], value, 6e-7, kNames[k]);
    // Statistics beyond 7 give p-values of exactly 0.
    EXPECT_EQ(v[pz], 0.0);
    EXPECT_EQ(v[pGrz], 0.0);
    // The critical value is the library's normal quantile, not 1.96.
    EXPECT_NEAR((v[zul95] - v[rc]) / v[SErc], 1.9599639822884, 1e-12);
    EXPECT_EQ(v[Gr], v[Ar] * 0.9);
    EXPECT_NEAR(v[rc], 0.9 * v[Cb], 1e-15);
}

TEST(Concordance, StandardErrorsScaleWithPairs) {
    Inputs three = kExample;
    three.n = 3;
    const Outputs a = ccc(kExample), b = ccc(three);
    EXPECT_NEAR(b[SErc], 0.2294001, 1e-7);
    // Lin's variance scales with 1 / (n - 2), the delta-method one with 1 / n.
    EXPECT_NEAR(b[SErc], a[SErc] * std::sqrt(18.0), 1e-12);
    EXPECT_NEAR(b[SEGr], a[SEGr] * std::sqrt(20.0 / 3.0), 1e-12);
}

TEST(Concordance, MatchesRFromPublishedFormulas) {
    const auto& all = testdata::cached("concordance_r.txt");
    auto check = [](const Inputs& in, const std::vector<double>& row, std::size_t first) {
        const Outputs v = ccc(in);
        for (int k = 0; k < kOutputs; ++k) {
            const double want = row[first + k];
            const std::string what =
                std::string(kNames[k]) + " n=" + std::to_string(in.n) + " r=" + std::to_string(in.r);
            // p-values below the library's normal tail cut-off are exactly 0 here.
            if ((k == pz || k == pztrc || k == pGrz || k == ptGrz) && want < 1e-12) {
                EXPECT_LT(v[k], 1e-11) << what;
                continue;
            }
            // The normal tail and quantile routines carry about 1E-9 relative (a small p-value loses
            // more to 1 - area); the numerical gradient of the reference about 1E-9.
            if (k == pz || k == pztrc || k == pGrz || k == ptGrz)
                EXPECT_NEAR(v[k], want, 2e-6 * want + 1e-14) << what;
            else
                expectClose(v[k], want, 2e-8, what);
        }
    };
    for (const auto& row : testdata::section(all, "ccc_summary"))
        check({static_cast<int32_t>(row[0]), row[1], row[2], row[3], row[4], row[5], row[6]}, row, 7);
    const auto& data = testdata::section(all, "ccc_data")[0];
    const Inputs fromData{
        static_cast<int32_t>(data[0]), data[1], data[2], data[3], data[4], data[5], data[6]};
    check(fromData, data, 8);
    // Rebuilt from the correlation, the covariance gives the coefficient computed from the data.
    EXPECT_NEAR(ccc(fromData)[rc], data[7], 1e-13);
}

// Gr as a function of (VarY, VarX, covariance, MeanX - MeanY), through the member itself.
double grAt(const std::array<double, 4>& th) {
    const double r = th[2] / std::sqrt(th[0] * th[1]);
    return ccc({20, r, 3 + th[3], 3, th[1], th[0], 1})[Gr];
}

TEST(Concordance, GrStandardErrorUsesTheTruePartialDerivatives) {
    struct Case {
        double n, r, VarX, VarY, d;  // d = MeanX - MeanY
    } cases[] = {
        {20, 0.9, 4, 5, -0.5}, {12, 0.6, 1.5, 0.7, 0.8}, {60, -0.3, 9, 4, 2.5}, {35, 0.95, 2, 2.6, 0}};
    for (const auto& c : cases) {
        const std::array<double, 4> th{c.VarY, c.VarX, c.r * std::sqrt(c.VarX * c.VarY), c.d};
        double g[4];
        for (int k = 0; k < 4; ++k) {
            const double h = 1e-4 * std::max(1.0, std::fabs(th[k]));
            auto at = [&](double step) {
                std::array<double, 4> p = th;
                p[k] += step;
                return grAt(p);
            };
            g[k] = (-at(2 * h) + 8 * at(h) - 8 * at(-h) + at(-2 * h)) / (12 * h);
        }
        // n times the large-sample covariance of the sample moments under bivariate normality.
        const double sy = std::sqrt(c.VarY), sx = std::sqrt(c.VarX), r = c.r;
        const double S[4][4] = {
            {2 * std::pow(sy, 4), 2 * r * r * c.VarX * c.VarY, 2 * r * sy * sy * sy * sx, 0},
            {2 * r * r * c.VarX * c.VarY, 2 * std::pow(sx, 4), 2 * r * sy * sx * sx * sx, 0},
            {2 * r * sy * sy * sy * sx, 2 * r * sy * sx * sx * sx, (r * r + 1) * c.VarX * c.VarY, 0},
            {0, 0, 0, c.VarX + c.VarY - 2 * r * sx * sy}};
        double q = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) q += g[i] * S[i][j] * g[j];
        const Outputs v = ccc({static_cast<int32_t>(c.n), c.r, 3 + c.d, 3, c.VarX, c.VarY, 1});
        EXPECT_NEAR(v[SEGr], std::sqrt(q / c.n), 1e-8 * v[SEGr]) << "r=" << c.r;
    }
}

// With equal means and variances Gr equals r and moves with the moments as r does, so its standard
// error is the large-sample one of a correlation, (1 - r^2) / sqrt(n), and 1 / sqrt(n) on the z scale.
TEST(Concordance, GrStandardErrorReducesToThatOfACorrelation) {
    for (double r : {0.2, 0.5, 0.9, -0.4})
        for (int32_t n : {10, 40, 250}) {
            const Outputs v = ccc({n, r, 7, 7, 2.5, 2.5, 1});
            EXPECT_NEAR(v[Gr], r, 1e-15);
            EXPECT_NEAR(v[SEGr], (1 - r * r) / std::sqrt(double(n)), 1e-14);
            EXPECT_NEAR(v[SEtGr], 1 / std::sqrt(double(n)), 1e-14);
        }
}

// With |r| = 1 and equal means the moments can move only along a line on which Gr is constant, so
// its variance is 0; rounding leaves the quadratic form a hair either side of 0, and the side below
// must not fail the root and hand back the caller's value.
TEST(Concordance, GrStandardErrorAtPerfectCorrelationIsZeroUpToRounding) {
    const std::pair<double, double> variances[] = {{1e-3, 1e-3}, {0.7, 0.7},         {2.2, 2.2}, {3, 3},
                                                   {10.1, 10.1}, {123.456, 123.456}, {4, 5},     {0.3, 2.9}};
    for (double r : {1.0, -1.0})
        for (const auto& [vx, vy] : variances) {
            const Outputs v = ccc({20, r, 10, 10, vx, vy, 1});
            const std::string what =
                "r=" + std::to_string(r) + " VarX=" + std::to_string(vx) + " VarY=" + std::to_string(vy);
            EXPECT_GE(v[SEGr], 0) << what;
            EXPECT_LT(v[SEGr], 1e-7) << what;
            EXPECT_EQ(v[pGrz], 0.0) << what;
            EXPECT_NEAR(v[Grzll95], v[Gr], 1e-6) << what;
        }
}

TEST(Concordance, DifferenceVarianceEntersOnlyNickersonsVersion) {
    const Outputs a = ccc(kExample);
    Inputs other = kExample;
    other.VarXY = 2.75;
    const Outputs b = ccc(other);
    for (int k = 0; k < kOutputs; ++k) {
        if (k == rc_Nickerson)
            EXPECT_NE(a[k], b[k]);
        else
            EXPECT_TRUE(sameBits(a[k], b[k])) << kNames[k];
    }
}

// What each output holds at the degenerate inputs: a value, the caller's value untouched, or an
// IEEE result stored before the fault was found.
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

struct Expect {
    Out k;
    double value;  // kCaller: untouched; NaN: any NaN
};

struct Degenerate {
    const char* name;
    Inputs in;
    std::vector<Expect> expect;
};

void checkOutcome(const Degenerate& c) {
    const Outputs v = ccc(c.in);
    for (const auto& e : c.expect) {
        const std::string what = std::string(c.name) + ": " + kNames[e.k];
        if (std::isnan(e.value))
            EXPECT_TRUE(std::isnan(v[e.k])) << what << " = " << v[e.k];
        else if (sameBits(e.value, kCaller))
            EXPECT_TRUE(sameBits(v[e.k], kCaller)) << what << " = " << v[e.k];
        else if (std::isinf(e.value) || e.value == 0 || std::fabs(e.value) == 1)
            EXPECT_EQ(v[e.k], e.value) << what;
        else
            EXPECT_NEAR(v[e.k], e.value, 1e-12 * std::fabs(e.value)) << what;
    }
}

TEST(Concordance, DegenerateInputs) {
    const double arVarX0 = -0.9 * 5 / (0.25 + 1.1 * 5), arVarY0 = -0.9 * 4 / (0.25 + 1.1 * 4);
    const std::vector<Degenerate> cases = {
        {"two pairs",
         {2, 0.9, 10, 10.5, 4, 5, 1},
         {{SErc, kInf},
          {z, 0},
          {pz, 1},
          {zll95, -kInf},
          {zul95, kInf},
          {SEtrc, kInf},
          {ztrc, 0},
          {pztrc, 1},
          {ztrcll95_1, -kInf},
          {ztrcll95_2, -1},
          {ztrcul95_1, kInf},
          {ztrcul95_2, kCaller},
          {rc, 0.87025348313505346}}},
        {"one pair",
         {1, 0.9, 10, 10.5, 4, 5, 1},
         {{SErc, kCaller},
          {SEtrc, kCaller},
          {z, 0},
          {pz, 1},
          {zll95, 0.8702534831 - 1.9599639822884 * kCaller}}},
        {"no pairs",
         {0, 0.9, 10, 10.5, 4, 5, 1},
         {{SErc, kCaller}, {SEtrc, kCaller}, {rc_Nickerson, -0.0}, {SEGr, kCaller}, {z, 0}}},
        {"negative count",
         {-3, 0.9, 10, 10.5, 4, 5, 1},
         {{SErc, kCaller}, {SEtrc, kCaller}, {SEGr, kCaller}}},
        // n - 2 leaves the 32-bit range: Lin's variance is not formed and stays 0.
        {"count at the bottom of the range",
         {std::numeric_limits<int32_t>::min(), 0.9, 10, 10.5, 4, 5, 1},
         {{SErc, 0},
          {z, 0},
          {pz, 1},
          {zll95, 0.87025348313505346},
          {zul95, 0.87025348313505346},
          {SEtrc, 0},
          {SEGr, kCaller}}},
        {"no correlation",
         {20, 0, 10, 10.5, 4, 5, 1},
         {{rc, 0},
          {Gr, 0},
          {SErc, 0},
          {z, 0},
          {pz, 1},
          {zll95, 0},
          {zul95, 0},
          {trc, 0},
          {SEtrc, 0},
          {ztrc, kNaN},
          {pztrc, kCaller},
          {ztrcll95_1, 0},
          {ztrcul95_1, 0},
          {ztrcll95_2, 0},
          {ztrcul95_2, 0},
          {rc_Nickerson, 0},
          {Grz, 0},
          {pGrz, 1},
          {tGr, 0}}},
        {"first series constant",
         {20, 0.9, 10, 10.5, 0, 5, 1},
         {{u, kInf},
          {V, kInf},
          {Cb, 0},
          {rc, 0},
          {SErc, 0},
          {z, 0},
          {pz, 1},
          {ztrc, kNaN},
          {pztrc, kCaller},
          {rc_Nickerson, 0},
          {Ar, arVarX0},
          {Gr, arVarX0 * 0.9},
          {tGr, std::atanh(arVarX0 * 0.9)},
          {SEGr, kNaN},
          {Grz, kNaN},
          {Grzll95, kNaN},
          {Grzul95, kNaN},
          {SEtGr, kNaN},
          {tGrz, kNaN},
          {ztGrll95_1, kNaN},
          {ztGrll95_2, kNaN},
          {ztGrul95_1, kNaN},
          {ztGrul95_2, kNaN},
          {pGrz, kCaller},
          {ptGrz, kCaller}}},
        {"second series constant",
         {20, 0.9, 10, 10.5, 4, 0, 1},
         {{u, kInf},
          {V, 0},
          {Cb, kCaller},
          {rc, 0},
          {SErc, 0},
          {ztrc, kNaN},
          {Ar, arVarY0},
          {SEGr, kNaN},
          {pGrz, kCaller},
          {ptGrz, kCaller}}},
        // Gr is at its maximum: its true gradient vanishes along the normal moments' only direction,
        // so its standard error is 0 and the z-scale error is 0 / 0.
        {"perfect agreement",
         {20, 1, 10, 10, 4, 4, 1},
         {{rc, 1},
          {Cb, 1},
          {V, 1},
          {u, 0},
          {SErc, 0},
          {z, 0},
          {pz, 1},
          {zll95, 1},
          {zul95, 1},
          {trc, kCaller},
          {SEtrc, kCaller},
          {ztrc, kCaller},
          {pztrc, kCaller},
          {ztrcll95_1, kCaller},
          {ztrcul95_1, kCaller},
          {ztrcll95_2, kCaller},
          {ztrcul95_2, kCaller},
          {Ar, 1},
          {Gr, 1},
          {SEGr, 0},
          {Grz, kInf},
          {pGrz, 0},
          {Grzll95, 1},
          {Grzul95, 1},
          {tGr, kCaller},
          {SEtGr, kNaN},
          {tGrz, kNaN},
          {ptGrz, kCaller}}},
        {"perfect disagreement",
         {20, -1, 10, 10, 4, 4, 1},
         {{rc, -1}, {Gr, -1}, {trc, kCaller}, {SEtrc, kCaller}, {ztrc, 1}, {tGr, kCaller}, {SEtGr, kNaN}}},
        {"correlation above one",
         {20, 1.5, 10, 10, 4, 4, 1},
         {{rc, 1.5},
          {trc, kCaller},
          {ztrcul95_2, kCaller},
          {Gr, 1.5},
          {tGr, kCaller},
          {SEtGr, -0.2236067977499790}}},
        {"Nickerson denominator zero", {20, 0.5, 3, 3, 1, 1, 40}, {{rc_Nickerson, kInf}}},
        {"Nickerson zero over zero", {20, 0, 3, 3, 1, 1, 40}, {{rc_Nickerson, kNaN}}},
    };
    for (const auto& c : cases) checkOutcome(c);
    // The sign of the zero Nickerson coefficient with no pairs.
    EXPECT_TRUE(std::signbit(ccc({0, 0.9, 10, 10.5, 4, 5, 1})[rc_Nickerson]));
}

// An output no step writes is the caller's, whatever the caller put there.
TEST(Concordance, UnwrittenOutputsKeepTheCallersBits) {
    const double fills[] = {std::nan("7"), -0.0, 1e300, kInf};
    for (double fill : fills) {
        const Outputs v = ccc({20, 1, 10, 10, 4, 4, 1}, fill);
        for (Out k : {trc, SEtrc, ztrc, pztrc, ztrcll95_1, ztrcul95_1, ztrcll95_2, ztrcul95_2, tGr})
            EXPECT_TRUE(sameBits(v[k], fill)) << kNames[k];
    }
}

TEST(Concordance, PValuesAtTheEnds) {
    // z of exactly 0 gives 1; above 7 exactly 0.
    const Outputs none = ccc({20, 0, 10, 10.5, 4, 5, 1});
    EXPECT_EQ(none[pz], 1.0);
    EXPECT_EQ(none[pGrz], 1.0);
    EXPECT_EQ(none[ptGrz], 1.0);
    const Outputs strong = ccc({400, 0.97, 10, 10.1, 4, 4.2, 1});
    EXPECT_GT(strong[ztrc], 7);
    EXPECT_EQ(strong[pztrc], 0.0);
    EXPECT_GT(strong[tGrz], 7);
    EXPECT_EQ(strong[ptGrz], 0.0);
}

}  // namespace
