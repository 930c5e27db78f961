// Log-gamma, regularised incomplete gamma functions (Numerical Recipes gammln, gammp, gammq, gser,
// gcf with the modified Lentz method) and the chi-square quantile (AS 91).
#include <algorithm>
#include <cmath>
#include <limits>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {

namespace {
constexpr double kEps = 3E-07;
constexpr double kFpMin = 1E-30;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The published cap of 100 terms gives up near x = a for a above a few hundred; both the series
// and the continued fraction need a number of terms growing like the square root of a.
long long iterationCap(double a) {
    const double n = 100.0 + 30.0 * std::sqrt(std::max(a, 1.0));
    return n > 1e8 ? 100000000LL : static_cast<long long>(n);
}
}  // namespace

double Orvel::Gamma_gammln(const double& xx) {
    static constexpr double cof[6] = {76.18009172947146,  -86.50532032941677,    24.01409824083091,
                                      -1.231739572450155, 0.1208650973866179e-2, -0.5395239384953e-5};
    const double x = xx;
    if (std::isnan(x) || x < 0) detail::raise(fault::InvalidCall);
    if (x == 0) detail::raise(fault::DivisionByZero);
    double tmp = x + 5.5;
    tmp = (x + 0.5) * std::log(tmp) - tmp;
    double ser = 1.000000000190015;
    double y = x;
    for (double c : cof) {
        y += 1;
        ser += c / y;
    }
    return tmp + detail::flog(2.5066282746310005 * ser / x);
}

double Orvel::Gamma_gammp(const double& a, const double& x) {
    const double av = a, xv = x;
    if (!(xv >= 0) || !(av > 0)) {
        notify("Error in Incomplete Gamma function P(a,x)", Icon::None);
        return kNaN;
    }
    double gln = 0;
    if (xv < av + 1) {
        double gamser = 0;
        Gamma_gser(gamser, av, xv, gln);
        return gamser;
    }
    double gammcf = 0;
    Gamma_gcf(gammcf, av, xv, gln);
    return 1 - gammcf;
}

double Orvel::Gamma_gammq(const double& a, const double& x) {
    const double av = a, xv = x;
    if (!(xv >= 0) || !(av > 0)) {
        notify("Error in Incomplete Gamma function Q(a,x) = 1 - P(a,x)", Icon::None);
        return kNaN;
    }
    double gln = 0;
    if (xv < av + 1) {
        double gamser = 0;
        Gamma_gser(gamser, av, xv, gln);
        return 1 - gamser;
    }
    double gammcf = 0;
    Gamma_gcf(gammcf, av, xv, gln);
    return gammcf;
}

Variant Orvel::Gamma_gser(double& gamser, const double& a, const double& x, double& gln) {
    const double av = a, xv = x;
    gln = Gamma_gammln(av);
    if (!(xv > 0)) {
        if (xv < 0 || std::isnan(xv)) {
            notify("X < 0 in gser", Icon::None);
            gamser = kNaN;
            return {};
        }
        gamser = 0;
        return {};
    }
    double ap = av;
    double sum = 1 / av;
    double del = sum;
    const long long itmax = iterationCap(av);
    for (long long n = 1; n <= itmax; ++n) {
        ap += 1;
        del *= xv / ap;
        sum += del;
        // The published test (last term below sum * EPS) alone leaves an error growing like the
        // square root of a near x = a; the terms shrink by at most x / (ap + 1) each, so the
        // rest of the series is below del * r / (1 - r). Stop only when both hold: for small
        // x / (a + 1) the bound alone would stop before the published test does.
        const double ratio = xv / (ap + 1);
        if (std::fabs(del) < std::fabs(sum) * kEps && ratio < 1 &&
            std::fabs(del) * ratio / (1 - ratio) < std::fabs(sum) * kEps) {
            gamser = sum * std::exp(std::log(xv) * av - xv - gln);
            return {};
        }
    }
    notify("GSER function: a parameter is too large and/or ITMAX is too small", Icon::None);
    gamser = kNaN;
    return {};
}

Variant Orvel::Gamma_gcf(double& gammcf, const double& a, const double& x, double& gln) {
    const double av = a, xv = x;
    gln = Gamma_gammln(av);
    double b = xv + 1 - av;
    double c = 1 / kFpMin;
    double d = 1 / b;
    double h = d;
    const long long itmax = iterationCap(std::max(av, xv));
    for (long long i = 1; i <= itmax; ++i) {
        const double an = -static_cast<double>(i) * (static_cast<double>(i) - av);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < kFpMin) d = kFpMin;
        c = b + an / c;
        if (std::fabs(c) < kFpMin) c = kFpMin;
        d = 1 / d;
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1) < kEps) {
            gammcf = std::exp(detail::flog(xv) * av - xv - gln) * h;
            return {};
        }
    }
    notify("GCF function: a parameter is too large and/or ITMAX is too small", Icon::None);
    gammcf = kNaN;
    return {};
}

double Orvel::STAT_Chi2p(const double& chi2, const double& df) {
    return Gamma_gammp(df / 2, chi2 / 2);
}

double Orvel::STAT_Chi2q(const double& chi2, const double& df) {
    return Gamma_gammq(df / 2, chi2 / 2);
}

double Orvel::STAT_Chi2_CDF_INV(const double& cdf, const int32_t& df) {
    constexpr double aa = 0.6931471806;
    const double p = cdf;
    const double nu = df;
    if (!(p >= 2E-06 && p <= 0.999998)) {
        notify("CHI_SQUARE_CDF_INV - Fatal error!", Icon::Critical);
        return 0;
    }
    const double xx = nu / 2;
    const double c = xx - 1;
    const double g = Gamma_gammln(xx);
    double ch;
    if (nu < -1.24 * std::log(p)) {
        ch = std::pow(p * xx * std::exp(g + xx * aa), 1 / xx);
        if (ch < 5E-07) return ch;
    } else {
        double ier = 0;
        const double x2 = STAT_InvNorm(p, &ier);
        const double p1 = 0.222222 / nu;
        ch = nu * std::pow(x2 * std::sqrt(p1) + 1 - p1, 3);
        if (ch > 2.2 * nu + 6) ch = -2 * (std::log(1 - p) - c * std::log(0.5 * ch) + g);
    }
    for (int k = 1; k <= 20; ++k) {
        const double q = ch;
        const double p1 = 0.5 * ch;
        const double p2 = p - Gamma_gammp(xx, p1);
        const double t = p2 * std::exp(xx * aa + g + p1 - c * detail::flog(ch));
        const double b = t / ch;
        const double a2 = 0.5 * t - b * c;
        const double s1 = (210 + a2 * (140 + a2 * (84 + a2 * (105 + a2 * (70 + 60 * a2))))) / 420;
        const double s2 = (420 + a2 * (735 + a2 * (966 + a2 * (1141 + 1278 * a2)))) / 2520;
        const double s3 = (210 + a2 * (462 + a2 * (707 + 932 * a2))) / 2520;
        const double s4 = (252 + a2 * (672 + 1182 * a2) + c * (294 + a2 * (889 + 1740 * a2))) / 5040;
        const double s5 = (84 + 264 * a2 + c * (175 + 606 * a2)) / 2520;
        const double s6 = (120 + c * (346 + 127 * c)) / 5040;
        ch = ch + t * (1 + 0.5 * t * s1 - b * c * (s1 - b * (s2 - b * (s3 - b * (s4 - b * (s5 - b * s6))))));
        if (std::fabs(q / ch - 1) <= 5E-07) return ch;
    }
    notify("CHI_SQUARE_CDF_INV - Warning!. Convergence not reached.'", Icon::None);
    return ch;
}

}  // namespace calvix
