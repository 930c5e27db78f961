// Straight line with errors in both coordinates (Numerical Recipes fitexy/chixy), with its downhill
// bracketing (mnbrak), Brent's minimisation (brent) and Brent's root finder (zbrent).
#include <cmath>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {
namespace {

using detail::fdiv;
using detail::fin;
using detail::fsqrt;

constexpr double kGold = 1.618034;
constexpr double kGLimit = 100.0;
constexpr double kTiny = 1E-20;
constexpr double kCGold = 0.381966;
constexpr double kZEps = 1E-10;
constexpr double kBig = 1E+30;
constexpr double kPiFit = 3.14159265;
constexpr int kBrentIterations = 100;
// Bracketing stops after this many steps on a function that never turns upward.
constexpr int kBracketIterations = 1000;
// Outward widenings tried when the ends of a root search share their sign.
constexpr int kWidenings = 60;

bool sameSign(double u, double v) { return (u > 0.0 && v > 0.0) || (u < 0.0 && v < 0.0); }

}  // namespace

double Orvel::STAT_ChiXY(const Variant& bang) {
    const double s = fin(std::tan(bang.toDouble()));
    double W = 0.0, X = 0.0, Y = 0.0;
    for (int32_t j = 1; j <= FitCount; ++j) {
        const double w = fin(fin(s * FitSigX(j)) * fin(s * FitSigX(j)) + FitSigY(j) * FitSigY(j));
        FitWeight(j) = w < 1.0 / kBig ? kBig : 1.0 / w;
        W = fin(W + FitWeight(j));
        X = fin(X + FitWeight(j) * FitX(j));
        Y = fin(Y + FitWeight(j) * FitY(j));
    }
    FitIntercept = fin(fdiv(Y, W) - s * fdiv(X, W));
    double chi = -FitOffset;
    for (int32_t j = 1; j <= FitCount; ++j) {
        const double r = FitY(j) - FitIntercept - s * FitX(j);
        chi = fin(chi + FitWeight(j) * r * r);
    }
    return chi;
}

Variant Orvel::Search_mnbrak(double& ax, double& bx, double& cx, double& fa, double& fb, double& fc) {
    fa = STAT_ChiXY(ax);
    fb = STAT_ChiXY(bx);
    if (fb > fa) {
        Swap(ax, bx);
        Swap(fa, fb);
    }
    cx = fin(bx + kGold * (bx - ax));
    fc = STAT_ChiXY(cx);
    int iterations = 0;
    while (fb >= fc) {
        if (++iterations > kBracketIterations) {
            notify("MNBRAK function exceeded maximum iterations", Icon::Information);
            break;
        }
        const double r = (bx - ax) * (fb - fc);
        const double q = (bx - cx) * (fb - fa);
        double u = fin(bx - ((bx - cx) * q - (bx - ax) * r) / (2.0 * Sign(Max(std::fabs(q - r), kTiny), q - r)));
        const double ulim = fin(bx + kGLimit * (cx - bx));
        double fu = 0.0;
        if ((bx - u) * (u - cx) > 0.0) {
            fu = STAT_ChiXY(u);
            if (fu < fc) {
                ax = bx;
                bx = u;
                fa = fb;
                fb = fu;
                return {};
            }
            if (fu > fb) {
                cx = u;
                fc = fu;
                return {};
            }
            u = fin(cx + kGold * (cx - bx));
            fu = STAT_ChiXY(u);
        } else if ((cx - u) * (u - ulim) > 0.0) {
            fu = STAT_ChiXY(u);
            if (fu < fc) {
                bx = cx;
                cx = u;
                u = fin(cx + kGold * (cx - bx));
                fb = fc;
                fc = fu;
                fu = STAT_ChiXY(u);
            }
        } else if ((u - ulim) * (ulim - cx) >= 0.0) {
            u = ulim;
            fu = STAT_ChiXY(u);
        } else {
            u = fin(cx + kGold * (cx - bx));
            fu = STAT_ChiXY(u);
        }
        ax = bx;
        bx = cx;
        cx = u;
        fa = fb;
        fb = fc;
        fc = fu;
    }
    return {};
}

double Orvel::Search_brent(const double& ax, const double& bx, const double& cx, const double& tol, double& xmin) {
    double a = Min(ax, cx), b = Max(ax, cx);
    double x = bx, w = bx, v = bx;
    double fx = STAT_ChiXY(x), fw = fx, fv = fx;
    double d = 0.0, e = 0.0;
    for (int iter = 1; iter <= kBrentIterations; ++iter) {
        const double xm = 0.5 * (a + b);
        const double tol1 = tol * std::fabs(x) + kZEps, tol2 = 2.0 * tol1;
        if (std::fabs(x - xm) <= tol2 - 0.5 * (b - a)) {
            xmin = x;
            return fx;
        }
        bool golden = true;
        if (std::fabs(e) > tol1) {
            const double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            if (q > 0.0) p = -p;
            q = std::fabs(q);
            const double etemp = e;
            e = d;
            if (!(std::fabs(p) >= std::fabs(0.5 * q * etemp) || p <= q * (a - x) || p >= q * (b - x))) {
                d = p / q;
                const double u = x + d;
                if (u - a < tol2 || b - u < tol2) d = Sign(tol1, xm - x);
                golden = false;
            }
        }
        if (golden) {
            e = x >= xm ? a - x : b - x;
            d = kCGold * e;
        }
        const double u = std::fabs(d) >= tol1 ? x + d : x + Sign(tol1, d);
        const double fu = STAT_ChiXY(u);
        if (fu <= fx) {
            if (u >= x)
                a = x;
            else
                b = x;
            v = w;
            w = x;
            x = u;
            fv = fw;
            fw = fx;
            fx = fu;
        } else {
            if (u < x)
                a = u;
            else
                b = u;
            if (fu <= fw || w == x) {
                v = w;
                w = u;
                fv = fw;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    notify("BRENT function exceeded maximum iterations", Icon::Information);
    xmin = x;
    return fx;
}

double Orvel::Root_zbrent(const Variant& x1, const Variant& x2, const Variant& tol) {
    const double tolerance = tol.toDouble();
    double a = x1.toDouble(), b = x2.toDouble();
    double fa = STAT_ChiXY(a), fb = STAT_ChiXY(b);
    if (sameSign(fa, fb)) {
        notify("Root is being bracketed for zbrent", Icon::None);
        if (a > b) {
            Swap(a, b);
            Swap(fa, fb);
        }
        if (a == b) {
            if (a > 0.0)
                a = 0.0;
            else
                b = 0.0;
            if (a == b) b = a + 1.0;
            fa = STAT_ChiXY(a);
            fb = STAT_ChiXY(b);
        }
        // Widen the interval outward on the side whose value is nearer zero until the sign changes.
        for (int k = 0; k < kWidenings && sameSign(fa, fb); ++k) {
            if (std::fabs(fa) < std::fabs(fb)) {
                a = fin(a + 1.6 * (a - b));
                fa = STAT_ChiXY(a);
            } else {
                b = fin(b + 1.6 * (b - a));
                fb = STAT_ChiXY(b);
            }
        }
        if (sameSign(fa, fb))
            throw OrvelError(fault::InvalidCall, "Orvel.Root_zbrent", "Root could not be bracketed for zbrent");
    }
    double c = b, fc = fb, d = 0.0, e = 0.0;
    for (int iter = 1; iter <= kBrentIterations; ++iter) {
        if (sameSign(fb, fc)) {
            c = a;
            fc = fa;
            e = d = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol1 = 0.5 * tolerance + 6E-08 * std::fabs(b);
        const double xm = 0.5 * (c - b);
        if (std::fabs(xm) <= tol1 || fb == 0.0) return b;
        if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
            const double s = fb / fa;
            double p, q;
            if (a == c) {
                p = 2.0 * xm * s;
                q = 1.0 - s;
            } else {
                q = fa / fc;
                const double r = fb / fc;
                p = s * (2.0 * xm * q * (q - r) - (b - a) * (r - 1.0));
                q = (q - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0.0) q = -q;
            p = std::fabs(p);
            if (2.0 * p < Min(3.0 * xm * q - std::fabs(tol1 * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = xm;
                e = d;
            }
        } else {
            d = xm;
            e = d;
        }
        a = b;
        fa = fb;
        b = std::fabs(d) > tol1 ? b + d : b + Sign(tol1, xm);
        fb = STAT_ChiXY(b);
    }
    notify("ZBRENT function exceeded maximum iterations", Icon::None);
    return b;
}

Variant Orvel::Reg_FitRandomXY(const Array<double>& XArray, const Array<double>& YArray, const Array<double>& SigX,
                               const Array<double>& SigY, double& a, double& b, double& siga, double& sigb,
                               double& chi2, double& Q, const double& Acc) {
    const int32_t n = XArray.ubound();
    FitX.redim(0, n);
    FitY.redim(0, n);
    FitSigX.redim(0, n);
    FitSigY.redim(0, n);
    FitWeight.redim(0, n);
    double mean = 0.0, varx = 0.0, vary = 0.0;
    STAT_AveVar(XArray, n, mean, varx);
    STAT_AveVar(YArray, n, mean, vary);
    if (vary == 0.0) return {};
    const double scale = fsqrt(fdiv(varx, vary));
    FitCount = n;
    for (int32_t j = 1; j <= n; ++j) {
        FitX(j) = XArray(j);
        FitY(j) = fin(YArray(j) * scale);
        FitSigX(j) = SigX(j);
        FitSigY(j) = fin(SigY(j) * scale);
        FitWeight(j) = fsqrt(fin(FitSigX(j) * FitSigX(j) + FitSigY(j) * FitSigY(j)));
    }
    {
        int32_t mwt = 1;
        double sa = 0, ssa = 0, ssb = 0, sc = 0, sq = 0;
        Reg_FitXY(FitX, FitY, FitCount, FitWeight, mwt, sa, b, ssa, ssb, sc, sq);
    }
    FitOffset = 0.0;
    double ang[7] = {0, 0, 0, 0, 0, 0, 0}, ch[7] = {0, 0, 0, 0, 0, 0, 0};
    ang[1] = 0.0;
    ang[2] = std::atan(b);
    ang[4] = 0.0;
    ang[5] = ang[2];
    ang[6] = 1.571;
    for (int j = 4; j <= 6; ++j) ch[j] = STAT_ChiXY(ang[j]);
    Search_mnbrak(ang[1], ang[2], ang[3], ch[1], ch[2], ch[3]);
    chi2 = Search_brent(ang[1], ang[2], ang[3], Acc, b);
    chi2 = STAT_ChiXY(b);
    a = FitIntercept;
    Q = Gamma_gammq(0.5 * (FitCount - 2), 0.5 * chi2);
    double sumW = 0.0;
    for (int32_t j = 1; j <= FitCount; ++j) sumW = fin(sumW + FitWeight(j));
    const double r2 = fdiv(1.0, sumW);
    double bmx = kBig, bmn = kBig;
    FitOffset = chi2 + 1.0;
    for (int j = 1; j <= 6; ++j) {
        if (!(ch[j] > FitOffset)) continue;
        double d1 = std::fabs(ang[j] - b);
        if (d1 > 1E+6) d1 = std::fmod(d1, kPiFit);  // far-off trial angles: no long subtraction loop
        while (d1 >= kPiFit) d1 -= kPiFit;
        double d2 = kPiFit - d1;
        if (ang[j] < b) Swap(d1, d2);
        if (d1 < bmx) bmx = d1;
        if (d2 < bmn) bmn = d2;
    }
    if (bmx < kBig) {
        bmx = Root_zbrent(b, b + bmx, Acc) - b;
        const double amx = FitIntercept - a;
        bmn = Root_zbrent(b, b - bmn, Acc) - b;
        const double amn = FitIntercept - a;
        const double cb = std::cos(b);
        sigb = fdiv(fsqrt(0.5 * (bmx * bmx + bmn * bmn)), scale * cb * cb);
        siga = fdiv(fsqrt(0.5 * (amx * amx + amn * amn) + r2), scale);
    } else {
        siga = kBig;
        sigb = kBig;
    }
    a = fdiv(a, scale);
    b = fdiv(std::tan(b), scale);
    return {};
}

}  // namespace calvix
