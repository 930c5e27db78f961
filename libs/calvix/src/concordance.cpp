// Lin's concordance correlation from summary statistics, with Nickerson's version and the
// accuracy-times-precision coefficient (delta-method standard error under bivariate normality).
#include <cmath>

#include "calvix/Orvel.h"
#include "concordance_steps.h"

namespace calvix {

namespace {

using detail::Fp;
using detail::FpFlags;
using detail::StatementFailed;

// The matrix product of the numerical class with IEEE accumulation: a NaN element carries through
// to the result, while a fault raised in the accumulation fails the product.
Matrix multiply(Orvel& o, const Matrix& a, const Matrix& b, FpFlags& flags) {
    if (a.c != b.r)
        throw OrvelError(1000, "MatrixLib - MultiplyMatrix", "Matrices not comparable for multiplication!");
    Matrix out = o.Matrix_CreateMatrix(a.r, b.c);
    for (int32_t j = 1; j <= b.c; ++j)
        for (int32_t i = 1; i <= a.r; ++i) {
            Fp s(0, flags);
            for (int32_t k = 1; k <= a.c; ++k)
                s = s + Fp(a.Element(i, k), flags) * Fp(b.Element(k, j), flags);
            flags.test();
            out.Element(i, j) = s.v();
        }
    return out;
}

}  // namespace

void Orvel::STAT_CCC(const int32_t& n, const double& r, const double& MeanX, const double& MeanY,
                     const double& VarX, const double& VarY, double& Cb, double& u, double& V, double& rc,
                     double& SErc, double& z, double& pz, double& zll95, double& zul95, double& trc,
                     double& SEtrc, double& ztrc, double& pztrc, double& ztrcll95_1, double& ztrcul95_1,
                     double& ztrcll95_2, double& ztrcul95_2, const double& VarXY, double& rc_Nickerson,
                     double& Ar, double& Gr, double& SEGr, double& Grz, double& pGrz, double& Grzll95,
                     double& Grzul95, double& tGr, double& SEtGr, double& tGrz, double& ptGrz,
                     double& ztGrll95_1, double& ztGrll95_2, double& ztGrul95_1, double& ztGrul95_2) {
    FpFlags fl;
    auto F = [&fl](double v) { return Fp(v, fl); };
    auto sq = [](Fp v) { return detail::fpPow(v, 2); };
    auto pw = [](Fp v, int k) { return detail::fpPow(v, k); };
    // Two-sided p-value of a statistic; the normal routine fails for a NaN argument.
    auto pValue = [this](Fp s) {
        s.flags().test();
        if (std::isnan(s.v())) throw StatementFailed{};
        const double a = std::fabs(s.v());
        return 2 * (1 - Fp(STAT_NormProb1(a, false), s.flags()));
    };
    auto run = [&fl](auto&& body) { fl.statement(body); };

    double Sxy = 0, zcrit = 0, SDx = 0, SDy = 0, VarRc = 0, DGr = 0;
    // A coefficient on Fisher's z scale with its standard error: the deviate, its significance and the
    // 95 % limits, each limit also taken back to the correlation scale.
    auto fisherLimits = [&](const double& t, const double& se, double& dev, double& p, double& lo,
                            double& loBack, double& hi, double& hiBack) {
        run([&] { detail::store(dev, F(t) / F(se)); });
        run([&] { detail::store(p, pValue(F(dev))); });
        run([&] { detail::store(lo, F(t) - F(zcrit) * F(se)); });
        run([&] { detail::store(loBack, detail::fpBackTransform(F(lo))); });
        run([&] { detail::store(hi, F(zcrit) * F(se) + F(t)); });
        run([&] { detail::store(hiBack, detail::fpBackTransform(F(hi))); });
    };
    Matrix GradGr, SigmaGr, QGr;

    run([&] { detail::store(Sxy, detail::fpSqrt(F(VarX) * F(VarY)) * F(r)); });
    run([&] {
        fl.test();
        detail::store(zcrit, -1 * F(STAT_InvNorm(0.05 / 2)));
    });
    run([&] { detail::store(SDy, detail::fpSqrt(F(VarY))); });
    run([&] { detail::store(SDx, detail::fpSqrt(F(VarX))); });
    run([&] { detail::store(V, F(SDy) / F(SDx)); });
    run([&] {
        const Fp d = F(MeanY) - F(MeanX);
        detail::store(u, d / detail::fpSqrt(F(SDy) * F(SDx)));
    });
    // The bracket with the scale shift is formed before the square of the location shift.
    run([&] {
        const Fp scale = 1 / F(V) + F(V);
        detail::store(Cb, 2 / (sq(F(u)) + scale));
    });
    run([&] {
        const Fp num = 2 * F(Sxy);
        const Fp d2 = sq(F(MeanY) - F(MeanX));
        detail::store(rc, num / (d2 + (F(VarX) + F(VarY))));
    });
    // Lin's large-sample variance; its terms are formed in this order, on which the last digits depend.
    run([&] {
        Fp t1 = 1 - sq(F(r));
        t1 = t1 * sq(F(rc));
        t1 = t1 * (1 - sq(F(rc)));
        t1 = t1 / sq(F(r));
        Fp t2 = pw(F(rc), 3);
        t2 = t2 + pw(F(rc), 3);
        t2 = t2 * (1 - F(rc));
        t2 = t2 * sq(F(u));
        t2 = t2 / F(r) + t1;
        Fp t3 = pw(F(rc), 4);
        t3 = pw(F(u), 4) * t3;
        t3 = t3 / (sq(F(r)) + sq(F(r)));
        const Fp bracket = t2 - t3;
        const int32_t df = detail::subLong(n, 2);
        detail::store(VarRc, bracket / F(static_cast<double>(df)));
    });
    run([&] { detail::store(SErc, detail::fpSqrt(F(VarRc))); });
    run([&] {
        if (F(SErc) > 0)
            detail::store(z, F(rc) / F(SErc));
        else
            z = 0;
    });
    run([&] { detail::store(pz, pValue(F(z))); });
    run([&] { detail::store(zll95, F(rc) - F(zcrit) * F(SErc)); });
    run([&] { detail::store(zul95, F(zcrit) * F(SErc) + F(rc)); });

    // A NaN coefficient counts as below 1.
    const bool below = std::isnan(rc) ? (fl.raise(), true) : F(rc) < 1;
    if (below) {
        run([&] { detail::store(trc, detail::fpLog((1 + F(rc)) / (1 - F(rc))) / 2); });
        run([&] {
            const Fp shrink = sq(1 - sq(F(rc)));
            detail::store(SEtrc, detail::fpSqrt(F(VarRc) / shrink));
        });
        fisherLimits(trc, SEtrc, ztrc, pztrc, ztrcll95_1, ztrcll95_2, ztrcul95_1, ztrcul95_2);
    }

    run([&] {
        const Fp num = 2 * F(Sxy);
        const Fp d2 = sq(F(MeanY) - F(MeanX));
        const Fp den = d2 + (F(VarX) + F(VarY)) - F(VarXY) / F(static_cast<double>(n));
        detail::store(rc_Nickerson, num / den);
    });
    run([&] {
        const Fp cross = 4 * F(SDy) * F(SDx);
        const Fp sx2 = sq(F(SDx));
        const Fp sum = sx2 + sq(F(SDy));
        const Fp num = cross - sum * F(r);
        const Fp d2 = sq(F(MeanY) - F(MeanX));
        const Fp sx2b = sq(F(SDx));
        const Fp sumb = sx2b + sq(F(SDy));
        const Fp den = d2 + sumb * (2 - F(r));
        detail::store(Ar, num / den);
    });
    run([&] {
        fl.test();
        GradGr = Matrix_CreateMatrix(4, 1);
    });
    run([&] {
        fl.test();
        SigmaGr = Matrix_CreateMatrix(4, 4);
    });

    // n times the large-sample covariance matrix of (VarY, VarX, covariance, MeanX - MeanY).
    auto setSigma = [&](int i, int j, auto&& value) {
        run([&] {
            const Fp v = value();
            SigmaGr.Element(i, j) = v.v();
            fl.test();
        });
    };
    auto sigma = [&](int i, int j) { return F(SigmaGr.Element(i, j)); };
    setSigma(1, 1, [&] { return 2 * pw(F(SDy), 4); });
    setSigma(1, 2, [&] {
        Fp v = 2 * sq(F(r));
        v = v * sq(F(SDy));
        return v * sq(F(SDx));
    });
    setSigma(1, 3, [&] {
        const Fp v = 2 * F(r);
        return v * pw(F(SDy), 3) * F(SDx);
    });
    setSigma(1, 4, [&] { return F(0); });
    setSigma(2, 1, [&] { return sigma(1, 2); });
    setSigma(2, 2, [&] { return 2 * pw(F(SDx), 4); });
    setSigma(2, 3, [&] {
        const Fp v = 2 * F(r) * F(SDy);
        return v * pw(F(SDx), 3);
    });
    setSigma(2, 4, [&] { return F(0); });
    setSigma(3, 1, [&] { return sigma(1, 3); });
    setSigma(3, 2, [&] { return sigma(2, 3); });
    setSigma(3, 3, [&] {
        Fp v = sq(F(r)) + 1;
        v = v * sq(F(SDy));
        return v * sq(F(SDx));
    });
    setSigma(3, 4, [&] { return F(0); });
    setSigma(4, 1, [&] { return F(0); });
    setSigma(4, 2, [&] { return F(0); });
    setSigma(4, 3, [&] { return F(0); });
    setSigma(4, 4, [&] {
        const Fp sx2 = sq(F(SDx));
        const Fp sum = sx2 + sq(F(SDy));
        return sum - 2 * F(r) * F(SDy) * F(SDx);
    });

    run([&] {
        const Fp d2 = sq(F(MeanX) - F(MeanY));
        const Fp sx2 = sq(F(SDx));
        const Fp sum = sx2 + sq(F(SDy));
        const Fp first = d2 + sum * (2 - F(r));
        const Fp sx2b = sq(F(SDx));
        detail::store(DGr, first * (sx2b * sq(F(SDy))));
    });
    run([&] { detail::store(Gr, F(Ar) * F(r)); });

    // Partial derivatives of Gr with respect to VarY, VarX, the covariance and MeanX - MeanY, each
    // over DGr. Rows 1 and 2 divide their first term before the calls of the second, so that with
    // DGr = 0 they fail and stay 0.
    auto setGrad = [&](int i, auto&& value) {
        run([&] {
            const Fp v = value();
            GradGr.Element(i, 1) = v.v();
            fl.test();
        });
    };
    // Row for the variance of the first (a) or second (b) series: with c the covariance,
    // dGr/da = (c^2 / a^2 - Gr * (2 - r + r (a + b) / (2 a))) / denominator of Ar.
    // sd is the standard deviation of the other series.
    auto varianceRow = [&](double sd) {
        Fp first = sq(F(r));
        first = first * pw(F(sd), 4) / F(DGr);
        Fp x2y2 = sq(F(SDx));
        x2y2 = x2y2 * sq(F(SDy));
        Fp shift = 2 * x2y2;
        const Fp half = 0.5 * F(r);
        shift = shift + half * pw(F(sd), 4);
        shift = shift - 0.5 * F(r) * x2y2;
        return first - shift * F(Gr) / F(DGr);
    };
    setGrad(1, [&] { return varianceRow(SDx); });
    setGrad(2, [&] { return varianceRow(SDy); });
    setGrad(3, [&] {
        Fp second = 4 * sq(F(SDy));
        second = second * sq(F(SDx));
        const Fp term1 = 2 * F(r) * F(SDy);
        second = second - term1 * pw(F(SDx), 3);
        const Fp term2 = 2 * F(r);
        second = (second - term2 * pw(F(SDy), 3) * F(SDx)) / F(DGr);
        const Fp sx2 = sq(F(SDx));
        const Fp sum = sx2 + sq(F(SDy));
        return sum * (F(SDy) * F(SDx)) * F(Gr) / F(DGr) + second;
    });
    setGrad(4, [&] {
        Fp v = 2 * sq(F(SDx));
        v = v * sq(F(SDy));
        return v * (F(MeanX) - F(MeanY)) * (-F(Gr)) / F(DGr);
    });

    run([&] {
        fl.test();
        const Matrix row = Matrix_TransposeMatrix(GradGr);
        const Matrix left = multiply(*this, row, SigmaGr, fl);
        QGr = multiply(*this, left, GradGr, fl);
    });
    run([&] {
        // With |r| <= 1 the moments' covariance matrix is positive semi-definite, so a negative form
        // is the rounding of a zero variance: at |r| = 1 the gradient is orthogonal to the only
        // direction the moments can move in. Taken as 0 rather than failing the root.
        double q = QGr.Element(1, 1);
        if (q < 0 && std::fabs(r) <= 1) q = 0;
        detail::store(SEGr, detail::fpSqrt(F(q) / F(static_cast<double>(n))));
    });
    run([&] { detail::store(Grz, F(Gr) / F(SEGr)); });
    run([&] { detail::store(pGrz, pValue(F(Grz))); });
    run([&] { detail::store(Grzll95, F(Gr) - F(zcrit) * F(SEGr)); });
    run([&] { detail::store(Grzul95, F(zcrit) * F(SEGr) + F(Gr)); });
    run([&] { detail::store(tGr, detail::fpLog((1 + F(Gr)) / (1 - F(Gr))) / 2); });
    run([&] { detail::store(SEtGr, F(SEGr) / (1 - sq(F(Gr)))); });
    fisherLimits(tGr, SEtGr, tGrz, ptGrz, ztGrll95_1, ztGrll95_2, ztGrul95_1, ztGrul95_2);
}

}  // namespace calvix
