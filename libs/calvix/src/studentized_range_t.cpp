// Studentized range (AS 190 PRTRNG, AS 190.1 QTRNG, AS 190.2 QTRNG0), Student's t distribution
// (AS 3 PROBST) and the t quantile (DCDFLIB dt1 Cornish-Fisher start, then Newton on the t tail).
#include <cmath>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {

namespace {
// Regularised incomplete beta I_x(a, b) to double precision by the continued fraction (modified
// Lentz); the t quantile needs tails far more accurate than the library's 3E-07 routine gives.
double betacfTight(double a, double b, double x) {
    bool converged = false;
    return detail::betaFraction(a, b, x, 1e-300, 1e-16, 100000, converged);
}

// I_x(a, b) given both x and 1 - x, so that neither is formed by cancellation.
double betaIncTight(double a, double b, double x, double xc) {
    if (x <= 0) return 0;
    if (xc <= 0) return 1;
    const double lbt =
        std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log(xc);
    if (x < (a + 1) / (a + b + 2)) return std::exp(lbt) * betacfTight(a, b, x) / a;
    return 1 - std::exp(lbt) * betacfTight(b, a, xc) / b;
}

// P(T > t) for t >= 0 and df > 0.
double tUpperTail(double t, double df) {
    const double t2 = t * t;
    const double x = df / (df + t2);
    const double xc = t2 / (df + t2);
    // Evaluate whichever of I_x(df/2, 1/2) or its complement is small, for full relative accuracy.
    if (x < (df / 2 + 1) / (df / 2 + 2.5)) return 0.5 * betaIncTight(df / 2, 0.5, x, xc);
    return 0.5 * (1 - betaIncTight(0.5, df / 2, xc, x));
}

double tDensity(double t, double df) {
    const double lc = std::lgamma((df + 1) / 2) - std::lgamma(df / 2) - 0.5 * std::log(df * std::acos(-1.0));
    return std::exp(lc - (df + 1) / 2 * std::log1p(t * t / df));
}

// The t value whose upper tail is tail (0 < tail < 0.5), Newton on the logarithm of the tail.
double tQuantileUpper(double tail, double df, double start) {
    double t = start > 0 && std::isfinite(start) ? start : 1.0;
    const double target = std::log(tail);
    for (int i = 0; i < 500; ++i) {
        const double q = tUpperTail(t, df);
        const double dens = tDensity(t, df);
        if (!(q > 0) || !(dens > 0)) break;
        double step = (std::log(q) - target) * q / dens;
        double next = t + step;
        if (!(next > 0)) next = t / 2;
        if (next > 4 * t) next = 4 * t;  // far tails of few degrees of freedom: approach in bounded steps
        const double moved = std::fabs(next - t);
        t = next;
        if (moved <= 1e-14 * t) break;
    }
    return t;
}
}  // namespace

double Orvel::STAT_PRTRNG(const double& Q, const double& V, const double& r, double& iFault) {
    constexpr double pcutj = 3E-05, pcutk = 0.0001, step = 0.45, vmax = 120;
    constexpr int kmin = 7, kmax = 15, jmin = 3, jmax = 15;
    constexpr double cvmax = 0.39894228, cv1 = 0.193064705, cv2 = 0.293525326;
    constexpr double cv[4] = {0.318309886, -0.00268132716, 0.00347222222, 0.0833333333};
    const double q = Q, v = V, rr = r;
    double result = 0;
    iFault = 0;
    if (v < 1 || rr < 2) iFault = 1;
    if (q <= 0 || iFault == 1) return 0;

    const double g = step * std::pow(rr, -0.2);
    const double gmid = 0.5 * std::log(rr);
    const double r1 = rr - 1;
    double c = std::log(rr * g * cvmax);
    double h = 0;
    if (v <= vmax) {
        h = step * std::pow(v, -0.5);
        const double hv = 0.5 * v;
        if (v == 1)
            c = cv1;
        else if (v == 2)
            c = cv2;
        else
            c = std::sqrt(hv) * cv[0] / (1 + ((cv[1] / hv + cv[2]) / hv + cv[3]) / hv);
        c = std::log(c * rr * g * h);
    }
    double qw[31] = {}, vw[31] = {};
    double gstep = g;
    qw[1] = -1;
    qw[16] = -1;
    double pk1 = 1, pk2 = 1;
    for (int k = 1; k <= kmax; ++k) {
        gstep -= g;
        do {
            gstep = -gstep;
            const double gk = gmid + gstep;
            double pk = 0;
            if (!(pk2 <= pcutk && k > kmin)) {
                const double w0 = c - 0.5 * gk * gk;
                const bool up = true;
                const double pz = STAT_NormProb1(gk, up);
                double x = STAT_NormProb1(gk - q, up) - pz;
                if (x > 0) pk = std::exp(w0 + r1 * std::log(x));
                if (v <= vmax) {
                    for (int jump = 0; jump <= jmax; jump += jmax) {
                        for (int j = 1; j <= jmax; ++j) {
                            const int jj = j + jump;
                            if (!(qw[jj] > 0)) {
                                const double hj = h * j;
                                if (j < jmax) qw[jj + 1] = -1;
                                const double ehj = std::exp(hj);
                                qw[jj] = q * ehj;
                                vw[jj] = v * (hj + 0.5 - 0.5 * ehj * ehj);
                            }
                            double pj = 0;
                            x = STAT_NormProb1(gk - qw[jj], up) - pz;
                            if (x > 0) pj = std::exp(w0 + vw[jj] + r1 * std::log(x));
                            pk += pj;
                            if (pj <= pcutj && (jj > jmin || k > kmin)) break;
                        }
                        h = -h;
                    }
                }
            }
            result += pk;
            if (k > kmin && pk <= pcutk && pk1 <= pcutk) return result;
            pk2 = pk1;
            pk1 = pk;
        } while (gstep > 0);
    }
    return result;
}

double Orvel::STAT_QTRNG0(const double& P, const double& V, const double& r, double& iFault) {
    const double v = V;
    const double arg = 0.5 + 0.5 * P;
    double t = STAT_InvNorm(arg, &iFault);
    if (v < 120) t = t + (t * t * t + t) / v / 4;
    double q = 0.8843 - 0.2368 * t;
    if (v < 120) q = q - 1.214 / v + 1.208 * t / v;
    return t * (q * std::log(r - 1) + 1.4142);
}

// Secant iteration on the distribution function, carried on until the probability matches rather
// than stopping at the published 0.005.
double Orvel::STAT_QTRNG(const double& P, const double& V, const double& r, double& iFault) {
    const double p = P, v = V, rr = r;
    iFault = 0;
    if (v < 1 || rr < 2) iFault = 1;
    if (p < 0.9 || p > 0.99) iFault = 2;
    if (iFault != 0) return 0;
    double flag = 0;
    double q1 = STAT_QTRNG0(p, v, rr, flag);
    double p1 = STAT_PRTRNG(q1, v, rr, flag);
    double result = q1;
    if (p1 == p) return result;
    // Second point as published: the first probability mirrored below P when it lies above.
    double pm = p1;
    if (pm > p) pm = 1.75 * p - 0.75 * pm;
    double p2 = p + (p - pm) * (1 - p) / (1 - pm) * 0.75;
    if (p2 < 0.8) p2 = 0.8;
    if (p2 > 0.995) p2 = 0.995;
    double q2 = STAT_QTRNG0(p2, v, rr, flag);
    for (int j = 2; j <= 200; ++j) {
        p2 = STAT_PRTRNG(q2, v, rr, flag);
        const double e1 = p1 - p, e2 = p2 - p;
        result = (q1 + q2) / 2;
        const double d = e2 - e1;
        if (std::fabs(d) > 1e-14) result = (e2 * q1 - e1 * q2) / d;
        if (!(std::fabs(e1) < std::fabs(e2))) {
            q1 = q2;
            p1 = p2;
        }
        if (std::fabs(p1 - p) < 1e-12 || std::fabs(result - q1) <= 1e-12 * std::fabs(q1)) return result;
        q2 = result;
    }
    return result;
}

double Orvel::STAT_PROBST(double& t, const double& df, double* iFault, bool TwoTails) {
    t = std::fabs(t);
    const double tv = t, n = df;
    double fault = 1;
    if (!(n >= 1)) {
        if (iFault) *iFault = fault;
        return 0;
    }
    fault = 0;
    if (iFault) *iFault = fault;
    double p;
    if (n != std::floor(n)) {
        // The series below holds for whole degrees of freedom only.
        p = 1 - tUpperTail(tv, n);
    } else {
        const double a = tv / std::sqrt(n);
        const double b = n / (n + tv * tv);
        const int parity = static_cast<int>(std::fmod(std::nearbyint(n), 2.0));
        double s = 1, c = 1, f = 1, fk = 2 + parity;
        if (n - 2 >= 2) {
            for (double k = fk; k <= n - 2; k += 2) {
                c = c * b * (fk - 1) / fk;
                s += c;
                if (s == f) break;
                f = s;
                fk += 2;
            }
        }
        if (parity == 0) {
            p = 0.5 + 0.5 * a * std::sqrt(b) * s;
        } else {
            if (n == 1) s = 0;
            p = 0.5 + (a * b * s + std::atan(a)) * 0.3183098862;
        }
    }
    return TwoTails ? 2 * p - 1 : p;
}

double Orvel::STAT_TINV(double& P, const double& df, bool TwoTails, bool Alpha) {
    static const Array<double> coef[4] = {Array<double>(1, {1.0, 1.0}), Array<double>(1, {3.0, 16.0, 5.0}),
                                          Array<double>(1, {-15.0, 17.0, 19.0, 3.0}),
                                          Array<double>(1, {-945.0, -1920.0, 1482.0, 776.0, 79.0})};
    static constexpr int32_t ideg[4] = {2, 3, 4, 5};
    static constexpr double denom[4] = {4, 96, 384, 92160};
    if (P > 1) P = P / 100;
    if (TwoTails) P = P / 2;
    const double p = P, n = df;
    const double pc = 1 - p;
    const double x = std::fabs(STAT_DINVNR(p, pc).toDouble());
    const double xx = x * x;
    double sum = x, den = 1;
    for (int i = 0; i < 4; ++i) {
        const double term = x * STAT_DEVLPL(coef[i], ideg[i], xx);
        den *= n;
        sum += detail::fdiv(term, den * denom[i]);
    }
    if (!(n > 0)) detail::raise(fault::InvalidCall);
    // The expansion alone is far off at few degrees of freedom (6.01 for 6.31 at one): refine it.
    const double tail = p < 0.5 ? p : pc;
    const double value = tail == 0.5 ? 0.0 : tQuantileUpper(tail, n, sum);
    double result = p >= 0.5 ? value : -value;
    if (Alpha) result = -result;
    return result;
}

}  // namespace calvix
