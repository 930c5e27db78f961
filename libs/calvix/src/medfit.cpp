// Least-absolute-deviation straight line (Numerical Recipes medfit/rofunc) with selection of the k-th
// smallest element by partitioning (select).
#include <cmath>
#include <utility>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {
namespace {

using detail::fdiv;
using detail::fin;
using detail::fsqrt;

void exchange(Array<double>& a, int64_t i, int64_t j) { std::swap(a(i), a(j)); }

}  // namespace

double Orvel::Sort_selectf(const int32_t& k, const int32_t& n, Array<double>& arr) {
    int64_t l = 1, ir = n;
    while (ir - l > 1) {
        exchange(arr, detail::evenMidpoint(l, ir), l + 1);
        if (arr(l) > arr(ir)) exchange(arr, l, ir);
        if (arr(l + 1) > arr(ir)) exchange(arr, l + 1, ir);
        if (arr(l) > arr(l + 1)) exchange(arr, l, l + 1);
        int64_t i = l + 1, j = ir;
        const double pivot = arr(l + 1);
        for (;;) {
            do ++i;
            while (arr(i) < pivot);
            do --j;
            while (arr(j) > pivot);
            if (j < i) break;
            exchange(arr, i, j);
        }
        arr(l + 1) = arr(j);
        arr(j) = pivot;
        if (j >= k) ir = j - 1;
        if (j <= k) l = i;
    }
    if (ir == l + 1 && arr(ir) < arr(l)) exchange(arr, l, ir);
    return arr(k);
}

double Orvel::STAT_rofunc(const double& b, const Array<double>& xt, const Array<double>& yt, Array<double>& arr,
                          double& aa, double& abdevt, const int32_t& ndatat) {
    for (int32_t j = 1; j <= ndatat; ++j) arr(j) = fin(yt(j) - xt(j) * b);
    if (ndatat % 2 == 0) {
        const int32_t k = ndatat / 2;
        const double lower = Sort_selectf(k, ndatat, arr);
        const double upper = Sort_selectf(k + 1, ndatat, arr);
        aa = fin(0.5 * (lower + upper));
    } else {
        aa = Sort_selectf((ndatat + 1) / 2, ndatat, arr);
    }
    abdevt = 0.0;
    double s = 0.0;
    for (int32_t j = 1; j <= ndatat; ++j) {
        double d = fin(yt(j) - (xt(j) * b + aa));
        abdevt = fin(abdevt + std::fabs(d));
        if (yt(j) != 0.0) d = d / std::fabs(yt(j));
        if (std::fabs(d) > 1E-07) s = fin(s + Sign(1, d) * xt(j));
    }
    return s;
}

void Orvel::Reg_MedFit(const Array<double>& x, const Array<double>& y, const int32_t& ndata, double& a, double& b,
                       double& abdev, double& chisq) {
    // Working copies sized to the data: any number of points.
    const int32_t n = ndata;
    Array<double> xt(0, std::max(n, 0)), yt(0, std::max(n, 0)), arr(0, std::max(n, 0));
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (int32_t i = 1; i <= n; ++i) {
        xt(i) = x(i);
        yt(i) = y(i);
        sx = fin(sx + x(i));
        sy = fin(sy + y(i));
        sxy = fin(sxy + x(i) * y(i));
        sxx = fin(sxx + x(i) * x(i));
    }
    const double del = fin(n * sxx - sx * sx);
    double aa = fdiv(sxx * sy - sx * sxy, del);
    chisq = 0.0;
    double bb = fdiv(n * sxy - sx * sy, del);
    for (int32_t i = 1; i <= n; ++i) {
        const double r = y(i) - (bb * x(i) + aa);
        chisq = fin(chisq + r * r);
    }
    double sigb = fsqrt(fdiv(chisq, del));
    double abdevt = 0.0;
    double b1 = bb;
    double f1 = STAT_rofunc(b1, xt, yt, arr, aa, abdevt, n);
    if (sigb > 0.0) {
        double b2 = fin(bb + Sign(3.0 * sigb, f1));
        double f2 = STAT_rofunc(b2, xt, yt, arr, aa, abdevt, n);
        if (b2 == b1) {
            a = aa;
            b = bb;
            abdev = abdevt / n;
            return;
        }
        while (f1 * f2 > 0.0) {
            bb = fin(b2 + 1.6 * (b2 - b1));
            b1 = b2;
            f1 = f2;
            b2 = bb;
            f2 = STAT_rofunc(b2, xt, yt, arr, aa, abdevt, n);
        }
        sigb = 0.01 * sigb;
        while (std::fabs(b2 - b1) > sigb) {
            bb = b1 + 0.5 * (b2 - b1);
            if (bb == b1 || bb == b2) break;
            const double f = STAT_rofunc(bb, xt, yt, arr, aa, abdevt, n);
            if (f * f1 >= 0.0) {
                f1 = f;
                b1 = bb;
            } else {
                b2 = bb;
            }
        }
    }
    a = aa;
    b = bb;
    abdev = abdevt / n;
    chisq = 0.0;
    double c = 0.0;
    for (int32_t i = 1; i <= n; ++i) {
        const double r = y(i) - (bb * x(i) + aa);
        c = fin(c + r * r);
    }
    chisq = c;
}

}  // namespace calvix
