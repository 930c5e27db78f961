// Model evaluation (mean bias, MAE, MSEP and its parts: squared bias, squared difference of the
// standard deviations and lack of correlation, or slope and random parts; modelling efficiency), a
// median-based R2, straight-line influence diagnostics (leverage, Cook's distance, studentized and
// deleted residuals, DFFITS, PRESS, Blom normal scores) and the mean-response and prediction limits
// of a multiple regression.
#include <cmath>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {

// Every statement runs with failures skipped: a statement that reads a missing position adds
// nothing, a quotient by zero is stored as its IEEE value, a square root that cannot be taken
// leaves its target as it was.
Variant Orvel::STAT_ModelMeasures(const Array<double>& x, const Array<double>& y, const int32_t& size,
                                  const double& MeanX, const double& MeanY, double& r2, double& mb,
                                  double& MAE, double& pMAE, double& MSEP, double& VarMSEP,
                                  Array<double>& MSEPComp, double& MEF, double& MxE, double& CD) {
    int64_t N = size;
    if (N < 1) {
        if (!x.allocated()) return {};
        N = x.ubound();
    }
    if (N <= 2) return {};
    const double mx = MeanX, my = MeanY, n = static_cast<double>(N);
    mb = 0;
    MAE = 0;
    pMAE = 0;
    MSEP = 0;
    MxE = 0;
    double sxx = 0, syy = 0, sxy = 0, sxo = 0;
    Array<double> q(0, static_cast<int32_t>(N));
    for (int64_t i = 1; i <= N; ++i) {
        const bool hx = x.contains(i), hy = y.contains(i);
        if (hx && hy) {
            const double e = y(i) - x(i);
            mb += e;
            MAE += std::fabs(e);
            if (y(i) > 0) pMAE += std::fabs(e) / std::fabs(y(i));
            q(i) = e * e;
            MSEP += q(i);
            sxy += (x(i) - mx) * (y(i) - my);
            if (std::fabs(x(i) - y(i)) > MxE) MxE = std::fabs(x(i) - y(i));
        }
        if (hx) {
            sxx += (x(i) - mx) * (x(i) - mx);
            sxo += (x(i) - my) * (x(i) - my);
        }
        if (hy) syy += (y(i) - my) * (y(i) - my);
    }
    mb /= n;
    MAE /= n;
    pMAE = pMAE * 100 / n;
    MSEP /= n;
    MEF = 1 - n * MSEP / syy;
    CD = syy / sxo;
    const double sx = std::sqrt(sxx / n), sy = std::sqrt(syy / n);
    if (sx != 0 && sy != 0) {
        const double rr = sxy / n / (sx * sy);
        r2 = rr * rr;
    }
    double v = 0;
    for (int64_t i = 1; i <= N; ++i) v += (q(i) - MSEP) * (q(i) - MSEP);
    VarMSEP = v / (n - 1);
    const auto put = [&](int64_t k, double value) {
        if (MSEPComp.contains(k)) MSEPComp(k) = value;
    };
    put(1, (mx - my) * (mx - my));
    put(2, (sx - sy) * (sx - sy));
    const double r2v = r2;
    if (r2v >= 0) {
        const double r = std::sqrt(r2v);
        put(3, 2 * (1 - r) * sx * sy);
        put(4, (sx - r * sy) * (sx - r * sy));
    }
    put(5, sy * sy * (1 - r2v));
    return {};
}

void Orvel::STAT_ResistantR2(const int32_t& n, const Array<double>& y, const double& MeanY,
                             const Array<double>& Pred, double& ResistantR2, double& AdjResistantR2) {
    const int32_t count = n;
    if (count < 0) return;
    Array<double> dev(0, count), spread(0, count);
    for (int32_t i = 1; i <= count; ++i) {
        if (y.contains(i) && Pred.contains(i)) dev(i) = std::fabs(y(i) - Pred(i));
        if (y.contains(i)) spread(i) = std::fabs(y(i) - MeanY);
    }
    const double m1 = STAT_Median(dev, false);
    const double m2 = STAT_Median(spread, false);
    if (m2 != 0 && !std::isnan(m2)) {
        const double ratio = m1 / m2;
        ResistantR2 = 1 - ratio * ratio;
    }
    AdjResistantR2 = 1 - (1 - ResistantR2) * (count - 1.0) / (count - 3.0);
}

Variant Orvel::STAT_Residue(const double& b0, const double& b1, const Array<double>& x,
                            const Array<double>& y, const double& VarX, const double& MeanX,
                            const double& MeanY, const int32_t& n, double& MSE, Array<double>& Deviation,
                            Array<double>& Pred, Array<double>& Residue, Array<double>& SEr,
                            Array<double>& StdtRes, Array<double>& RStdtRes, Array<double>& h,
                            Array<double>& Cook, Array<double>& DFFITS, Array<double>& NormalResidue,
                            Array<double>& PRESS, Array<double>& SemiStdtRes, Array<double>& WtDev) {
    using detail::fdiv;
    using detail::fsqrt;
    constexpr double P = 2;
    const int32_t count = n;
    const double nn = count, mx = MeanX, my = MeanY;
    const double sxx = (nn - 1) * VarX;
    double sse = 0;
    for (int32_t i = 1; i <= count; ++i) {
        Deviation(i) = x(i) - y(i);
        Pred(i) = x(i) * b1 + b0;
        Residue(i) = y(i) - Pred(i);
        sse += Residue(i) * Residue(i);
    }
    MSE = fdiv(sse, nn - 2);
    for (int32_t i = 1; i <= count; ++i) {
        const double xi = x(i);
        h(i) = xi * (fdiv(xi, sxx) - fdiv(mx, sxx)) + (fdiv(1, nn) + fdiv(mx * mx, sxx) - fdiv(xi * mx, sxx));
        const double hi = h(i), ei = Residue(i);
        Cook(i) = P * MSE > 0 ? fdiv(ei * ei, P * MSE) * fdiv(hi, (1 - hi) * (1 - hi)) : 0.0;
        if (MSE > 0) SemiStdtRes(i) = ei / std::sqrt(MSE);
        SEr(i) = fsqrt((1 - hi) * MSE);
        StdtRes(i) = SEr(i) > 0 ? ei / SEr(i) : 0.0;
        const double rest = sse * (1 - hi) - ei * ei;
        RStdtRes(i) = rest > 0 ? ei * fsqrt((nn - P - 1) / rest) : 0.0;
        DFFITS(i) = fsqrt(fdiv(hi, 1 - hi)) * RStdtRes(i);
        PRESS(i) = fdiv(ei, 1 - hi);
        WtDev(i) = fdiv((y(i) - my) * (xi - mx), mx * my) * (xi - y(i));
    }
    // Normal scores (Blom): rank the residuals, mid-ranks for ties.
    Array<double> sorted(1, count), pos(1, count);
    for (int32_t i = 1; i <= count; ++i) {
        sorted(i) = Residue(i);
        pos(i) = i;
    }
    Sort_BubbleNumbers2(sorted, pos);
    double ties = 0;
    Rank_CRank(count, sorted, ties);
    const double root = std::sqrt(MSE);
    for (int32_t k = 1; k <= count; ++k) {
        const double p = (sorted(k) - 0.375) / (nn + 0.25);
        NormalResidue(static_cast<int64_t>(pos(k))) = root * STAT_InvNorm(p);
    }
    return {};
}

Variant Orvel::STAT_MReg_Statistics(const Matrix& Xh, const Matrix& b, const Matrix& VarCovb,
                                    const double& MSE, const double& n, double& Estimate, double& Variance,
                                    double& sd, double& Alpha, double& LowCI, double& HighCI, double& LowPI,
                                    double& HighPI) {
    const Matrix T = Matrix_TransposeMatrix(Xh);
    const Matrix V = Matrix_MultiplyMatrix(Matrix_MultiplyMatrix(T, VarCovb), Xh);
    const Matrix E = Matrix_MultiplyMatrix(T, b);
    Estimate = E.Element(1, 1);
    Variance = V.Element(1, 1);
    sd = detail::fsqrt(Variance);
    const double df = n - Xh.r;
    // The critical value rescales its probability in place: hand it a copy, so the caller's
    // significance level comes back as it went in.
    double level = Alpha;
    const double t = STAT_TINV(level, df, true, true);
    LowCI = Estimate - t * sd;
    HighCI = Estimate + t * sd;
    const double spread = detail::fsqrt(MSE + Variance);
    LowPI = Estimate - t * spread;
    HighPI = Estimate + t * spread;
    return {};
}

}  // namespace calvix
