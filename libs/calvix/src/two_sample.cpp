// Two-sample rank and distribution tests: Mann-Whitney rank sum with mid-ranks and tie-corrected
// variance, Kolmogorov-Smirnov two- and one-sample tests and their significance function
// (Numerical Recipes kstwo, ksone, probks).
#include <algorithm>
#include <cmath>
#include <vector>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {

namespace {

// The pooled work arrays hold indices 0..2000, so 2000 values or more do not fit.
constexpr int64_t kMannWhitneyLimit = 2000;

// Elements 1..n of a caller's array, in ascending order.
std::vector<double> sortedCopy(const Array<double>& data, int64_t n) {
    std::vector<double> v = detail::comparableValues(data, n);
    std::sort(v.begin(), v.end());
    return v;
}

bool isProbability(double p) {
    return p >= 0.0 && p <= 1.0;
}

// Significance of the distance d between two distribution functions at the effective sample size en.
double ksSignificance(Orvel& o, double en, double d) {
    const double sq = detail::fsqrt(en);
    return o.STAT_ProbKS((sq + 0.12 + detail::fdiv(0.11, sq)) * d);
}

// Largest distance between the empirical and the hypothesised distribution functions, given the
// hypothesised probabilities of the ascending observations.
void ksOneSample(Orvel& o, const std::vector<double>& ff, double& KS, double& ProbKS) {
    const double rn = static_cast<double>(ff.size());
    double d = 0, fo = 0;
    for (std::size_t j = 1; j <= ff.size(); ++j) {
        const double fn = static_cast<double>(j) / rn;
        const double f = ff[j - 1];
        const double dt = o.Max(std::fabs(fo - f), std::fabs(fn - f));
        if (dt > d) d = dt;
        fo = fn;
    }
    ProbKS = ksSignificance(o, rn, d);
    KS = d;
}

}  // namespace

void Orvel::STAT_MannWhitney(const Array<double>& ix1, const Array<double>& ix2, double& D, double& rv,
                             double& Var, double& sig, bool* larger) {
    const int64_t n1 = std::max<int64_t>(ix1.ubound(), 0);
    const int64_t n2 = std::max<int64_t>(ix2.ubound(), 0);
    if (larger) *larger = false;
    sig = 1;
    const int64_t N = n1 + n2;
    if (N >= kMannWhitneyLimit) {
        notify("STAT_MannWhitney: Over 2000 points", Icon::Critical);
        return;
    }

    const double first = ix1(1);
    bool allEqual = true;
    for (int64_t i = 1; i <= n1 && allEqual; ++i) allEqual = ix1(i) == first;
    for (int64_t j = 1; j <= n2 && allEqual; ++j) allEqual = ix2(j) == first;
    if (allEqual) return;

    Array<double> pool(1, static_cast<int32_t>(N)), flag(1, static_cast<int32_t>(N));
    for (int64_t i = 1; i <= n1; ++i) pool(i) = ix1(i);
    for (int64_t j = 1; j <= n2; ++j) {
        pool(n1 + j) = ix2(j);
        flag(n1 + j) = 1;
    }
    // A value that does not compare has no rank; sorted in, it would silently shift the others.
    for (int64_t i = 1; i <= N; ++i)
        if (std::isnan(pool(i))) detail::raise(fault::InvalidCall);
    const int32_t count = static_cast<int32_t>(N);
    Sort_HeapSort2(pool, flag, count);

    // Rank sum of the second sample with mid-ranks for runs of equal values, and the tie sum.
    double R = 0, T = 0;
    for (int64_t j = 1; j <= N;) {
        int64_t k = j;
        while (k < N && pool(k + 1) == pool(j)) ++k;
        if (k == j) {
            if (flag(j) == 1) R += static_cast<double>(j);
        } else {
            const double size = static_cast<double>(k - j + 1);
            T += size * size * size - size;
            const double midRank = static_cast<double>(j + k) / 2;
            for (int64_t m = j; m <= k; ++m)
                if (flag(m) == 1) R += midRank;
        }
        j = k + 1;
    }

    const double rn = static_cast<double>(N);
    const double diff = R - static_cast<double>(n2) * (rn + 1) / 2;
    // The continuity correction moves the difference toward zero, so swapping the samples only
    // flips the sign of D.
    D = diff - 0.5 * ((diff > 0) - (diff < 0));
    if (larger) *larger = D > 0;
    Var = detail::fdiv(static_cast<double>(n1) * static_cast<double>(n2), rn * (rn - 1)) *
          (rn * rn * rn - rn - T) / 12;
    rv = detail::fdiv(std::fabs(D), detail::fsqrt(Var));
    sig = STAT_NormProb1(rv, true);
}

void Orvel::STAT_KolmogorovSmirnov2(const Array<double>& data1, const int32_t& n1, const Array<double>& data2,
                                    const int32_t& n2, double& KS, double& en, double& ProbKS) {
    const std::vector<double> s1 = sortedCopy(data1, n1), s2 = sortedCopy(data2, n2);
    const std::size_t m1 = s1.size(), m2 = s2.size();
    // Both distribution functions are stepped past a whole run of equal values before they are
    // compared, so ties are never compared half-counted.
    std::size_t j1 = 0, j2 = 0;
    double d = 0;
    while (j1 < m1 && j2 < m2) {
        const double x = std::min(s1[j1], s2[j2]);
        while (j1 < m1 && s1[j1] == x) ++j1;
        while (j2 < m2 && s2[j2] == x) ++j2;
        const double dt = std::fabs(static_cast<double>(j2) / n2 - static_cast<double>(j1) / n1);
        if (dt > d) d = dt;
    }
    KS = d;
    en = detail::fdiv(double(n1) * double(n2), double(n1) + double(n2));
    ProbKS = ksSignificance(*this, en, KS);
}

void Orvel::STAT_KolmogorovSmirnov1(const Array<double>& data, const int32_t& n, double& KS, double& ProbKS) {
    const std::vector<double> ff = sortedCopy(data, n);
    for (double p : ff)
        if (!isProbability(p)) detail::raise(fault::InvalidCall);
    ksOneSample(*this, ff, KS, ProbKS);
}

void Orvel::STAT_KolmogorovSmirnov1(const Array<double>& data, const int32_t& n,
                                    const std::function<double(double)>& Cdf, double& KS, double& ProbKS) {
    if (!Cdf) detail::raise(fault::InvalidCall);
    std::vector<double> ff = sortedCopy(data, n);
    double previous = 0;
    for (double& v : ff) {
        v = Cdf(v);
        // A distribution function gives probabilities that never fall as the value rises.
        if (!isProbability(v) || v < previous) detail::raise(fault::InvalidCall);
        previous = v;
    }
    ksOneSample(*this, ff, KS, ProbKS);
}

double Orvel::STAT_ProbKS(const double& alam) {
    const double a2 = -2 * alam * alam;
    double alt = 2, sum = 0, termbf = 0;
    for (int j = 1; j <= 100; ++j) {
        const double term = alt * std::exp(a2 * j * j);
        sum += term;
        // Where the series barely converges its partial sum can end a few 1E-9 above 1.
        if (std::fabs(term) <= 0.001 * termbf || std::fabs(term) <= 1.0E-8 * sum)
            return std::clamp(sum, 0.0, 1.0);
        alt = -alt;
        termbf = std::fabs(term);
    }
    return 1;
}

}  // namespace calvix
