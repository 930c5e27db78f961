// Shapiro-Wilk W test for complete and right-censored samples (AS R94) with the
// polynomial evaluator POLY of AS 181.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {

namespace {

constexpr double QTR = 0.25, TH = 0.375, SMALL = 1E-19, SQRTH = 0.70711, PI6 = 1.909859, STQR = 1.047198;
constexpr double Z90 = 1.2816, Z95 = 1.6449, Z99 = 2.3263, ZM = 1.7509, ZSS = 0.56268, BF1 = 0.8378;
constexpr double XX90 = 0.556, XX95 = 0.622;

struct Tables {
    Array<double> C1{1, {0.0, 0.221157, -0.147981, -2.07119, 4.434685, -2.706056}};
    Array<double> C2{1, {0.0, 0.042981, -0.293762, -1.752461, 5.682633, -3.582633}};
    Array<double> C3{1, {0.544, -0.39978, 0.025054, -6.714E-4}};
    Array<double> C4{1, {1.3822, -0.77857, 0.062767, -0.0020322}};
    Array<double> C5{1, {-1.5861, -0.31082, -0.083751, 0.0038915}};
    Array<double> C6{1, {-0.4803, -0.082676, 0.0030302}};
    Array<double> C7{1, {0.164, 0.533}};
    Array<double> C8{1, {0.1736, 0.315}};
    Array<double> C9{1, {0.256, -0.00635}};
    Array<double> G{1, {-2.273, 0.459}};
};

const Tables& tables() {
    static const Tables t;
    return t;
}

}  // namespace

double Orvel::STAT_Poly(const Array<double>& c, const int32_t& NOrd, const double& x) {
    const double result = c(1);
    if (NOrd == 1) return result;
    double p = x * c(NOrd);
    for (int64_t j = int64_t(NOrd) - 1; j >= 2; --j) p = (p + c(j)) * x;
    return result + p;
}

void Orvel::STAT_ShapiroWilk(bool& INIT, const Array<double>& data1, const int32_t& n, const int32_t& n1,
                             const int32_t& n2, Array<double>& a, double& SW, double& ProbSW,
                             int32_t& iFault) {
    const Tables& T = tables();
    const int64_t nn = n;

    std::vector<double> xs = detail::comparableValues(data1, nn, 1);  // 1-based
    std::sort(xs.begin() + 1, xs.end());

    const bool onlySignificance = SW < 0;
    ProbSW = 1;
    if (!onlySignificance) SW = 1;

    iFault = 3;
    const int64_t nn2 = nn / 2;
    if (n2 < nn2) return;
    iFault = 1;
    if (nn < 3) return;

    const double an = static_cast<double>(nn);
    if (!INIT) {
        if (nn == 3) {
            a(1) = SQRTH;
        } else {
            // Only the n/2 coefficients the statistic uses enter the normalisation, however long a is.
            const double an25 = an + QTR;
            double summ2 = 0;
            for (int64_t i = 1; i <= nn2; ++i) {
                a(i) = STAT_InvNorm((static_cast<double>(i) - TH) / an25);
                summ2 += a(i) * a(i);
            }
            summ2 *= 2;
            const double ssumm2 = std::sqrt(summ2);
            const double rsn = 1 / std::sqrt(an);
            const double a1 = STAT_Poly(T.C1, 6, rsn) - a(1) / ssumm2;
            int64_t i1;
            double fac;
            if (nn > 5) {
                i1 = 3;
                const double a2 = -a(2) / ssumm2 + STAT_Poly(T.C2, 6, rsn);
                fac = detail::fsqrt(
                    detail::fdiv(summ2 - 2 * a(1) * a(1) - 2 * a(2) * a(2), 1 - 2 * a1 * a1 - 2 * a2 * a2));
                a(1) = a1;
                a(2) = a2;
            } else {
                i1 = 2;
                fac = detail::fsqrt(detail::fdiv(summ2 - 2 * a(1) * a(1), 1 - 2 * a1 * a1));
                a(1) = a1;
            }
            for (int64_t i = i1; i <= nn2; ++i) a(i) = -a(i) / fac;
        }
        INIT = true;
    }

    if (n1 < 3) return;
    const int64_t ncens = nn - n1;
    iFault = 4;
    if (ncens < 0 || (ncens > 0 && nn < 20)) return;
    iFault = 5;
    const double delta = static_cast<double>(ncens) / an;
    if (delta > 0.8) return;

    double w1;
    if (onlySignificance) {
        w1 = 1 + SW;
        iFault = 0;
    } else {
        iFault = 6;
        const double range = xs[n1] - xs[1];
        if (range < SMALL) return;

        double sa = -a(1);
        double sx = xs[1] / range;
        for (int64_t i = 2, j = nn - 1; i <= n1; ++i, --j) {
            sx += xs[i] / range;
            if (i != j) sa += Sign(1, static_cast<double>(i - j)) * a(std::min(i, j));
        }
        iFault = 0;
        if (nn > 5000) iFault = 2;

        sa /= n1;
        sx /= n1;
        double ssa = 0, ssx = 0, sax = 0;
        for (int64_t i = 1, j = nn; i <= n1; ++i, --j) {
            const double asa = i != j ? Sign(1, static_cast<double>(i - j)) * a(std::min(i, j)) - sa : -sa;
            const double xsx = xs[i] / range - sx;
            ssa += asa * asa;
            ssx += xsx * xsx;
            sax += asa * xsx;
        }
        const double ssassx = std::sqrt(ssa * ssx);
        w1 = detail::fdiv((ssassx - sax) * (ssassx + sax), ssa * ssx);
        // Rounding can push a perfect fit just past W = 1.
        if (w1 < 0) w1 = 0;
    }

    SW = 1 - w1;
    // A W above 1 (only possible when the caller passes one) is no Shapiro-Wilk statistic.
    if (w1 < 0) detail::raise(fault::InvalidCall);
    // Nothing fits a normal sample better than a W of 1.
    if (w1 == 0) {
        ProbSW = 1;
        return;
    }

    if (nn == 3) {
        const double p = PI6 * (Math_Asin(std::sqrt(SW)) - STQR);
        ProbSW = std::clamp(p, 0.0, 1.0);
        return;
    }

    double lw = std::log(w1);
    const double lxx = std::log(an);
    double m, s;
    if (nn <= 11) {
        const double gamma = STAT_Poly(T.G, 2, an);
        if (lw >= gamma) {
            ProbSW = SMALL;
            return;
        }
        lw = -std::log(gamma - lw);
        m = STAT_Poly(T.C3, 4, an);
        s = std::exp(STAT_Poly(T.C4, 4, an));
    } else {
        m = STAT_Poly(T.C5, 4, lxx);
        s = std::exp(STAT_Poly(T.C6, 3, lxx));
    }

    if (ncens > 0) {
        const double ld = -std::log(delta);
        const double bf = 1 + lxx * BF1;
        const double z90f = Z90 + bf * std::pow(STAT_Poly(T.C7, 2, std::pow(XX90, lxx)), ld);
        const double z95f = Z95 + bf * std::pow(STAT_Poly(T.C8, 2, std::pow(XX95, lxx)), ld);
        const double z99f = Z99 + bf * std::pow(STAT_Poly(T.C9, 2, lxx), ld);
        const double zfm = (z90f + z95f + z99f) / 3;
        const double zsd = (Z90 * (z90f - zfm) + Z95 * (z95f - zfm) + Z99 * (z99f - zfm)) / ZSS;
        const double zbar = zfm - zsd * ZM;
        m += zbar * s;
        s *= zsd;
    }

    ProbSW = STAT_NormProb1((lw - m) / s, true);
}

}  // namespace calvix
