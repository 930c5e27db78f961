// Least-squares straight lines: weighted or unweighted fit with standard errors and goodness of fit
// (Numerical Recipes fit), and the orthogonal (perpendicular-distance) line in closed form.
#include <cmath>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {
namespace {

using detail::fdiv;
using detail::fin;
using detail::fsqrt;

void fitLine(Orvel& o, const Array<double>& X, const Array<double>& Y, int32_t ndata, int32_t lo,
             const Array<double>& sig, int32_t& mwt, double& a, double& b, double& siga, double& sigb, double& chi2,
             double& Q) {
    const int32_t hi = lo + ndata - 1;
    b = 0.0;
    if (mwt != 0)
        for (int32_t i = lo; i <= hi; ++i)
            if (sig(i) == 0.0) {
                mwt = 0;
                break;
            }
    const bool weighted = mwt != 0;
    double S = 0.0, Sx = 0.0, Sy = 0.0;
    if (weighted) {
        for (int32_t i = lo; i <= hi; ++i) {
            const double wt = fdiv(1.0, fin(sig(i) * sig(i)));
            S = fin(S + wt);
            Sx = fin(Sx + X(i) * wt);
            Sy = fin(Sy + Y(i) * wt);
        }
    } else {
        for (int32_t i = lo; i <= hi; ++i) {
            Sx = fin(Sx + X(i));
            Sy = fin(Sy + Y(i));
        }
        S = ndata;
    }
    const double m = fdiv(Sx, S);
    double St2 = 0.0;
    for (int32_t i = lo; i <= hi; ++i) {
        const double t = weighted ? fdiv(X(i) - m, sig(i)) : X(i) - m;
        St2 = fin(St2 + t * t);
        b = fin(b + (weighted ? fdiv(t * Y(i), sig(i)) : t * Y(i)));
    }
    b = fdiv(b, St2);
    a = fdiv(Sy - Sx * b, S);
    siga = fsqrt(fdiv(1.0 + fdiv(Sx * Sx, S * St2), S));
    sigb = fsqrt(fdiv(1.0, St2));
    chi2 = 0.0;
    Q = 1.0;
    double c = 0.0;
    if (!weighted) {
        for (int32_t i = lo; i <= hi; ++i) {
            const double r = Y(i) - a - b * X(i);
            c = fin(c + r * r);
        }
        chi2 = c;
        const double s = fsqrt(fdiv(chi2, ndata - 2.0));
        siga = fin(siga * s);
        sigb = fin(sigb * s);
    } else {
        for (int32_t i = lo; i <= hi; ++i) {
            const double r = fdiv(Y(i) - a - b * X(i), sig(i));
            c = fin(c + r * r);
        }
        chi2 = c;
        if (ndata > 2) Q = o.Gamma_gammq(0.5 * (ndata - 2), 0.5 * chi2);
    }
}

}  // namespace

Variant Orvel::Reg_FitXY(const Array<double>& XArray, const Array<double>& YArray, const int32_t& ndata,
                         const Array<double>& sig, int32_t& mwt, double& a, double& b, double& siga, double& sigb,
                         double& chi2, double& Q) {
    fitLine(*this, XArray, YArray, ndata, 1, sig, mwt, a, b, siga, sigb, chi2, Q);
    return {};
}

Variant Orvel::Reg_FitXY0(const Array<double>& XArray, const Array<double>& YArray, const int32_t& ndata,
                          const Array<double>& sig, int32_t& mwt, double& a, double& b, double& siga, double& sigb,
                          double& chi2, double& Q) {
    fitLine(*this, XArray, YArray, ndata, 0, sig, mwt, a, b, siga, sigb, chi2, Q);
    return {};
}

Variant Orvel::Reg_FitXYPerpendicular(const Array<double>& XArray, const Array<double>& YArray,
                                      const int32_t& ndata, double& a, double& b, double& /*siga*/,
                                      double& /*sigb*/, Array<double>& Residue, double& r) {
    const int32_t n = ndata;
    double xbar = 0.0, ybar = 0.0, varx = 0.0, vary = 0.0;
    STAT_AveVar(XArray, n, xbar, varx);
    STAT_AveVar(YArray, n, ybar, vary);
    double Syy = 0.0, Sxx = 0.0, Sxy = 0.0;
    for (int32_t i = 1; i <= n; ++i) {
        Syy = fin(Syy + YArray(i) * YArray(i));
        Sxx = fin(Sxx + XArray(i) * XArray(i));
        Sxy = fin(Sxy + XArray(i) * YArray(i));
    }
    const double B = fdiv(0.5 * ((Syy - n * ybar * ybar) - (Sxx - n * xbar * xbar)), n * xbar * ybar - Sxy);
    const double root = fsqrt(fin(B * B + 1.0));
    const double b1 = -B - root, b2 = -B + root;
    const double a1 = ybar - xbar * b1, a2 = ybar - xbar * b2;
    double D1 = 0.0, D2 = 0.0;
    for (int32_t i = 1; i <= n; ++i) {
        D1 = fin(D1 + std::fabs(YArray(i) - (b1 * XArray(i) + a1)) / std::sqrt(b1 * b1 + 1.0));
        D2 = fin(D2 + std::fabs(YArray(i) - (b2 * XArray(i) + a2)) / std::sqrt(b2 * b2 + 1.0));
    }
    if (D2 < D1) {
        a = a2;
        b = b2;
    } else {
        a = a1;
        b = b1;
    }
    for (int32_t i = 1; i <= n; ++i) {
        const double dev = YArray(i) - (XArray(i) * b + a);
        const double d = fin(dev * dev / (b * b + 1.0));
        Residue(i) = std::sqrt(d);
        r = fin(r + d);
    }
    return {};
}

}  // namespace calvix
