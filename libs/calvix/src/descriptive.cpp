// Descriptive statistics: distances, means and variances (two-pass corrected form, Numerical
// Recipes avevar and moment), the median, and a one-pass updating correlation (West's method).
#include <cmath>
#include <limits>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {

namespace {
constexpr double kMissing = 1E-99;

// Corrects the caller's range to the array (1..U) and writes the correction back.
void clampRange(int32_t upper, int32_t* initial, int32_t* final, int32_t& from, int32_t& to) {
    from = initial ? *initial : 0;
    to = final ? *final : 0;
    if (from < 1) from = 1;
    if (to > upper || to < 1) to = upper;
    if (initial) *initial = from;
    if (final) *final = to;
}

// Mean of from..to, leaving out the missing-value marker when asked; count is the values used.
double meanOver(const Array<double>& a, int32_t from, int32_t to, bool missing, int64_t& count) {
    double sum = 0;
    count = 0;
    for (int64_t i = from; i <= to; ++i) {
        const double v = a(i);
        if (missing && v == kMissing) continue;
        sum += v;
        ++count;
    }
    return detail::fdiv(sum, static_cast<double>(count));
}
}  // namespace

void Orvel::STAT_Distance(const Array<double>& x, const Array<double>& y, double& EuclideanD,
                          const Array<double>& m, Array<double>& MinkowskiD, double& CanberraD,
                          double& CzekanowskiD, double& KullbackLeiblerD) {
    const int32_t nx = x.ubound(), nm = m.ubound();
    Array<double> mink(0, nm);
    double sq = 0, canberra = 0, sumMin = 0, sumBoth = 0, kl = 0;
    for (int32_t i = 1; i <= nx; ++i) {
        const double xi = x(i), yi = y(i);
        const double d = xi - yi;
        sq += d * d;
        for (int32_t k = 1; k <= nm; ++k) mink(k) += detail::fin(std::pow(std::fabs(d), m(k)));
        canberra += detail::fdiv(std::fabs(d), yi + xi);
        sumMin += Min(xi, yi);
        sumBoth += yi + xi;
        if (xi != 0) {
            const double ratio = yi / xi;
            if (ratio > 0) kl += yi * std::log(ratio);
        }
    }
    EuclideanD = std::sqrt(sq);
    for (int32_t k = 1; k <= nm; ++k) MinkowskiD(k) = detail::fin(std::pow(mink(k), detail::fdiv(1.0, m(k))));
    CanberraD = canberra;
    CzekanowskiD = 1 - 2 * detail::fdiv(sumMin, sumBoth);
    KullbackLeiblerD = kl;
}

double Orvel::STAT_Mean(const Array<double>& Matrix, int32_t* InitialValue, int32_t* FinalValue,
                        bool Missing) {
    const int32_t upper = Matrix.ubound();
    if (upper == 0) return 0;
    int32_t from = 0, to = 0;
    clampRange(upper, InitialValue, FinalValue, from, to);
    int64_t count = 0;
    return meanOver(Matrix, from, to, Missing, count);
}

double Orvel::STAT_Var(const Array<double>& Matrix, int32_t* InitialValue, int32_t* FinalValue,
                       bool Population, bool Missing) {
    const int32_t upper = Matrix.ubound();
    if (upper == 0) return 0;
    int32_t from = 0, to = 0;
    clampRange(upper, InitialValue, FinalValue, from, to);
    int64_t count = 0;
    const double mean = meanOver(Matrix, from, to, Missing, count);
    double sd = 0, sd2 = 0;
    for (int64_t i = from; i <= to; ++i) {
        const double v = Matrix(i);
        if (Missing && v == kMissing) continue;
        sd += v - mean;
        sd2 += (v - mean) * (v - mean);
    }
    const double c = static_cast<double>(count);
    return detail::fdiv(sd2 - sd * sd / c, Population ? c : c - 1);
}

Variant Orvel::STAT_AveVar(const Array<double>& data, const int32_t& n, double& ave, double& Var) {
    const int32_t count = n;
    ave = 0;
    Var = 0;
    if (count > 1) {
        double s = 0;
        for (int32_t i = 1; i <= count; ++i) s += data(i);
        ave = s / count;
        double v = 0, ep = 0;
        for (int32_t i = 1; i <= count; ++i) {
            const double d = data(i) - ave;
            ep += d;
            v += d * d;
        }
        Var = (v - ep * ep / count) / (count - 1);
    }
    return {};
}

void Orvel::STAT_MeanVarCoVar(const Array<double>& x, const Array<double>& y, int32_t& n, double& MeanX,
                              double& MeanY, double& VarX, double& VarY, double& MeanXY, double& VarXY,
                              double& CoVarXY) {
    n = x.ubound();
    const int32_t count = n;
    STAT_AveVar(x, count, MeanX, VarX);
    STAT_AveVar(y, count, MeanY, VarY);
    double cov = 0;
    for (int32_t i = 1; i <= count; ++i) cov += (x(i) - MeanX) * (y(i) - MeanY) / count;
    CoVarXY = cov;
    Array<double> diff(0, count);
    for (int32_t i = 1; i <= count; ++i) diff(i) = x(i) - y(i);
    STAT_AveVar(diff, count, MeanXY, VarXY);
}

void Orvel::STAT_Moments(const Array<double>& data, const int32_t& n, double& ave, double& med, double& adev,
                         double& sdev, double& Var, double& skew, double& kurt, double* Min, double* Max) {
    const int32_t count = n;
    if (count <= 1) {
        notify("MOMENT sub: n must be at least 2", Icon::None);
        return;
    }
    double s = 0;
    for (int32_t j = 1; j <= count; ++j) s += data(j);
    ave = s / count;
    double a = 0, v = 0, sk = 0, ku = 0, ep = 0;
    double lo = data(1), hi = data(1);
    for (int32_t j = 1; j <= count; ++j) {
        const double d = data(j) - ave;
        ep += d;
        a += std::fabs(d);
        double p = d * d;
        v += p;
        p *= d;
        sk += p;
        p *= d;
        ku += p;
        if (data(j) < lo) lo = data(j);
        if (data(j) > hi) hi = data(j);
    }
    adev = a / count;
    Var = (v - ep * ep / count) / (count - 1);
    sdev = std::sqrt(Var);
    if (Var != 0) {
        skew = sk / (count * std::pow(sdev, 3));
        kurt = ku / (count * std::pow(sdev, 4));
    } else {
        skew = 0;
        kurt = 0;
    }
    if (Min) *Min = lo;
    if (Max) *Max = hi;
    // The median of the same n values as the other moments, not of the whole array.
    Array<double> sample(1, count);
    for (int32_t j = 1; j <= count; ++j) sample(j) = data(j);
    med = STAT_Median(sample, false);
}

// One value is its own median and two give their mean; an empty range has none (NaN).
double Orvel::STAT_Median(const Array<double>& NumericArray, bool Base0) {
    const int64_t s = Base0 ? 0 : 1;
    const int64_t upper = NumericArray.ubound();
    const int64_t count = upper - s + 1;
    if (count < 1) return std::numeric_limits<double>::quiet_NaN();
    Array<double> work(1, static_cast<int32_t>(count));
    for (int64_t i = 0; i < count; ++i) work(i + 1) = NumericArray(s + i);
    Sort_BubbleNumbers(work);
    if (count % 2 == 1) return work(count / 2 + 1);
    return (work(count / 2) + work(count / 2 + 1)) / 2;
}

void Orvel::STAT_Corr(const int32_t& n, const Array<double>& x, const Array<double>& y, double& MeanX,
                      double& MeanY, double& SDX, double& SDY, double& CorrXY, double& CovXY) {
    const int32_t count = n;
    MeanX = x(1);
    MeanY = y(1);
    double sxx = 0, syy = 0, sxy = 0;
    for (int32_t i = 2; i <= count; ++i) {
        const double dx = x(i) - MeanX;
        const double dy = y(i) - MeanY;
        MeanX += dx / i;
        MeanY += dy / i;
        const double w = (i - 1.0) / i;
        syy += w * dy * dy;
        sxy += w * dx * dy;
        sxx += w * dx * dx;
    }
    SDX = std::sqrt(sxx / count);
    SDY = std::sqrt(syy / count);
    CovXY = sxy / count;
    CorrXY = detail::fdiv(CovXY, SDX * SDY);
}

}  // namespace calvix
