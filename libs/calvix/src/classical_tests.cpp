// Two-sample t and F tests, the simultaneous F test that a fitted line has intercept 0 and slope 1
// (one sum of squares in two scalings, with and without the factor (n - 2) / n), the regularised
// incomplete beta function (Numerical Recipes betai and betacf, modified Lentz) and the chi-square
// analysis of a contingency table (cntab1).
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {

namespace {
constexpr double kEps = 3E-07;
constexpr double kFpMin = 1E-30;
constexpr double kTiny = 1E-30;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

namespace {
double tProb(Orvel& o, double t, double nu) {
    const double a = nu / 2, b = 0.5, x = nu / (nu + t * t);
    return o.STAT_BETAI(a, b, x);
}
}  // namespace

void Orvel::STAT_TTESTSameVar(const Array<double>& data1, const int32_t& n1, const Array<double>& data2,
                              const int32_t& n2, double& t, double& Prob) {
    double ave1 = 0, var1 = 0, ave2 = 0, var2 = 0;
    STAT_AveVar(data1, n1, ave1, var1);
    STAT_AveVar(data2, n2, ave2, var2);
    const double e1 = var1 / n1, e2 = var2 / n2;
    t = detail::fdiv(ave1 - ave2, detail::fsqrt(e1 + e2));
    const double df = detail::fdiv((e1 + e2) * (e1 + e2),
                                   detail::fdiv(e1 * e1, n1 - 1.0) + detail::fdiv(e2 * e2, n2 - 1.0));
    Prob = tProb(*this, t, df);
}

void Orvel::STAT_TTESTPaired(const Array<double>& data1, const int32_t& n1, const Array<double>& data2,
                             const int32_t& n2, double& t, double& Prob) {
    double ave1 = 0, var1 = 0, ave2 = 0, var2 = 0;
    STAT_AveVar(data1, n1, ave1, var1);
    STAT_AveVar(data2, n2, ave2, var2);
    const int32_t n = n1;
    double cov = 0;
    for (int32_t i = 1; i <= n; ++i) cov += (data1(i) - ave1) * (data2(i) - ave2);
    const double df = n - 1.0;
    cov = detail::fdiv(cov, df);
    const double sd = detail::fsqrt(detail::fdiv(var1 + var2 - 2 * cov, n));
    t = sd > 0 ? (ave1 - ave2) / sd : 0.0;
    Prob = tProb(*this, t, df);
}

void Orvel::STAT_TTESTDiffPaired(const Array<double>& data1, const int32_t& n1, const Array<double>& data2,
                                 const int32_t& n2, double& t, double& Prob) {
    (void)n2;
    const int32_t n = n1;
    Array<double> diff(0, std::max(n, 0));
    for (int32_t i = 1; i <= n; ++i) diff(i) = data1(i) - data2(i);
    double m = 0, v = 0;
    STAT_AveVar(diff, n, m, v);
    t = v > 0 ? m / std::sqrt(v / n) : 0.0;
    Prob = tProb(*this, t, n - 1.0);
}

void Orvel::STAT_TTESTDiffVar(const Array<double>& data1, const int32_t& n1, const Array<double>& data2,
                              const int32_t& n2, double& t, double& Prob) {
    double ave1 = 0, var1 = 0, ave2 = 0, var2 = 0;
    STAT_AveVar(data1, n1, ave1, var1);
    STAT_AveVar(data2, n2, ave2, var2);
    const double df = n1 + n2 - 2.0;
    const double svar = detail::fdiv((n1 - 1.0) * var1 + (n2 - 1.0) * var2, df);
    t = detail::fdiv(ave1 - ave2, detail::fsqrt(svar * (1.0 / n1 + 1.0 / n2)));
    Prob = tProb(*this, t, df);
}

// Every statement runs with failures skipped: an IEEE quotient is stored before its fault is
// noticed, while a failure inside a called member leaves the target as it was.
void Orvel::STAT_FTEST(const Array<double>& data1, const int32_t& n1, const Array<double>& data2,
                       const int32_t& n2, double& f, double& Prob) {
    double ave1 = 0, var1 = 0, ave2 = 0, var2 = 0;
    try {
        STAT_AveVar(data1, n1, ave1, var1);
    } catch (const OrvelError&) {
    }
    try {
        STAT_AveVar(data2, n2, ave2, var2);
    } catch (const OrvelError&) {
    }
    double df1, df2;
    if (var1 > var2) {
        f = var1 / var2;
        df1 = n1 - 1.0;
        df2 = n2 - 1.0;
    } else {
        f = var2 / var1;
        df1 = n2 - 1.0;
        df2 = n1 - 1.0;
    }
    try {
        const double fv = f;
        Prob = 2 * STAT_PROBF(fv, df1, df2);
    } catch (const OrvelError&) {
    }
    if (Prob > 1) Prob = 2 - Prob;
}

void Orvel::STAT_SimulFTest(const Array<double>& x, const Array<double>& y, const double& n, const double& a,
                            const double& b, const double& MeanX, const double& MeanY,
                            double& Fvalue_DentAndBlackie, double& PFvalue_DentAndBlackie,
                            double& Fvalue_Mayeretal, double& PFvalue_Mayeretal) {
    const double nn = n;
    const int64_t N = static_cast<int64_t>(std::nearbyint(nn));
    double S = 0, sse = 0;
    for (int64_t i = 1; i <= N; ++i) {
        S += x(i) * x(i) * (b - 1) * (b - 1);
        const double yhat = (x(i) - MeanX) * b + MeanY;
        sse += (y(i) - yhat) * (y(i) - yhat);
    }
    const double s2 = detail::fdiv(sse, nn - 2);
    if (!(s2 > 0)) return;
    const double Q = a * a * nn + 2 * nn * MeanX * a * (b - 1) + S;
    const double two = 2, dfe = nn - 2;
    Fvalue_DentAndBlackie = detail::fdiv(Q * (nn - 2), nn * 2 * s2);
    PFvalue_DentAndBlackie = STAT_PROBF(Fvalue_DentAndBlackie, two, dfe);
    Fvalue_Mayeretal = detail::fdiv(Q, 2 * s2);
    PFvalue_Mayeretal = STAT_PROBF(Fvalue_Mayeretal, two, dfe);
}

double Orvel::STAT_PROBF(const double& Fvalue, const double& n1, const double& n2) {
    const double a = n2 / 2, b = n1 / 2, x = n2 / (n2 + n1 * Fvalue);
    return STAT_BETAI(a, b, x);
}

namespace detail {
double betaFraction(double a, double b, double x, double fpMin, double eps, long long maxit,
                    bool& converged) {
    const double qab = a + b, qap = a + 1, qam = a - 1;
    double c = 1, d = 1 - qab * x / qap;
    if (std::fabs(d) < fpMin) d = fpMin;
    d = 1 / d;
    double h = d;
    converged = false;
    for (long long m = 1; m <= maxit; ++m) {
        const double md = static_cast<double>(m), m2 = 2 * md;
        double aa = md * (b - md) * x / ((qam + m2) * (a + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < fpMin) d = fpMin;
        c = 1 + aa / c;
        if (std::fabs(c) < fpMin) c = fpMin;
        d = 1 / d;
        h *= d * c;
        aa = -(a + md) * (qab + md) * x / ((a + m2) * (qap + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < fpMin) d = fpMin;
        c = 1 + aa / c;
        if (std::fabs(c) < fpMin) c = fpMin;
        d = 1 / d;
        const double del = d * c;
        h *= del;
        if (std::fabs(del - 1) < eps) {
            converged = true;
            break;
        }
    }
    return h;
}
}  // namespace detail

// The published cap of 100 iterations fails for large a or b; the fraction needs a number of
// terms growing like the square root of the larger one.
double Orvel::STAT_BETACF(const double& a, const double& b, const double& x) {
    const double cap = 100 + 30 * std::sqrt(std::max({a, b, 1.0}));
    const long long maxit = cap > 1e8 ? 100000000LL : static_cast<long long>(cap);
    bool converged = false;
    const double h = detail::betaFraction(a, b, x, kFpMin, kEps, maxit, converged);
    if (converged) return h;
    notify("BETACF function: a or b too big and/or MAXIT too small", Icon::None);
    return kNaN;
}

double Orvel::STAT_BETAI(const double& a, const double& b, const double& x) {
    const double av = a, bv = b, xv = x;
    if (!(xv >= 0 && xv <= 1)) {
        notify("BETAI function: bad argument x", Icon::None);
        return kNaN;
    }
    if (!(av > 0 && bv > 0)) {
        notify("BETAI function: bad argument a or b", Icon::None);
        return kNaN;
    }
    double bt = 0;
    if (xv != 0 && xv != 1) {
        const double ab = av + bv;
        bt = std::exp(Gamma_gammln(ab) - Gamma_gammln(av) - Gamma_gammln(bv) + av * std::log(xv) +
                      bv * std::log(1 - xv));
    }
    if (xv < (av + 1) / (av + bv + 2)) return bt * STAT_BETACF(av, bv, xv) / av;
    const double xc = 1 - xv;
    return 1 - bt * STAT_BETACF(bv, av, xc) / bv;
}

void Orvel::STAT_Contingency1(const Array2<int32_t>& nn, const int32_t& ni, const int32_t& nj, double& Prop,
                              double& chisq, double& df, double& ProbChiSQ, double& CramerV, double& CCC) {
    const int32_t rowsIn = ni, colsIn = nj;
    // Row and column sums sized to the table: no fixed limit on its size.
    std::vector<double> sumi(static_cast<std::size_t>(std::max(rowsIn, 0)) + 1, 0.0);
    std::vector<double> sumj(static_cast<std::size_t>(std::max(colsIn, 0)) + 1, 0.0);
    double sum = 0;
    int32_t nni = rowsIn, nnj = colsIn;
    for (int32_t i = 1; i <= rowsIn; ++i) {
        for (int32_t j = 1; j <= colsIn; ++j) {
            sumi[i] += nn(i, j);
            sum += nn(i, j);
        }
        if (sumi[i] == 0) --nni;
    }
    for (int32_t j = 1; j <= colsIn; ++j) {
        for (int32_t i = 1; i <= rowsIn; ++i) sumj[j] += nn(i, j);
        if (sumj[j] == 0) --nnj;
    }
    df = static_cast<double>(nni) * nnj - nni - nnj + 1;
    double chi = 0;
    for (int32_t i = 1; i <= rowsIn; ++i) {
        for (int32_t j = 1; j <= colsIn; ++j) {
            const double expctd = Prop > 0 ? Prop * sum : detail::fdiv(sumj[j] * sumi[i], sum);
            const double temp = nn(i, j) - expctd;
            chi += temp * temp / (expctd + kTiny);
        }
    }
    chisq = chi;
    if (df > 0) {
        const double a = df / 2, x = chisq / 2;
        ProbChiSQ = Gamma_gammq(a, x);
    } else {
        ProbChiSQ = 1E-99;
    }
    const double k = Min(nni - 1.0, nnj - 1.0);
    if (k * sum > 0) CramerV = std::sqrt(chisq / (sum * k));
    CCC = std::sqrt(detail::fdiv(chisq, chisq + sum));
}

}  // namespace calvix
