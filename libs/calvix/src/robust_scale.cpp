// Robust scale estimators Qn and Sn by their published O(n log n) algorithms, with their building
// blocks: a stack quicksort, Hoare's FIND and the weighted high median.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {

namespace {

using Vec = std::vector<double>;  // 1-based: element 0 unused

// Elements 1..n of a caller's array at v[1..n]; an n below 1 is the subscript fault.
Vec load(const Array<double>& a, int64_t n) {
    if (n < 1) detail::raise(fault::Subscript);
    return detail::comparableValues(a, n, 1);
}

// Hoare's exchange pass over b[l..r] (l < r) around a pivot value taken from it: on return j < i,
// everything in b[l..j] is at most the pivot and everything in b[i..r] at least the pivot.
inline void exchangeAround(Vec& b, double pivot, int64_t& i, int64_t& j) {
    do {
        while (b[i] < pivot) ++i;
        while (pivot < b[j]) --j;
        if (i <= j) {
            std::swap(b[i], b[j]);
            ++i;
            --j;
        }
    } while (i <= j);
}

// Non-recursive quicksort of b[1..n]; the larger part waits on the stack, so it stays logarithmic.
void quicksort(Vec& b, int64_t n) {
    std::vector<std::pair<int64_t, int64_t>> stack;
    stack.emplace_back(1, n);
    while (!stack.empty()) {
        auto [l, r] = stack.back();
        stack.pop_back();
        while (l < r) {
            int64_t i = l, j = r;
            exchangeAround(b, b[detail::evenMidpoint(l, r)], i, j);
            if (r - i > j - l) {
                if (i < r) stack.emplace_back(i, r);
                r = j;
            } else {
                if (l < j) stack.emplace_back(l, j);
                l = i;
            }
        }
    }
}

// k-th smallest of c[1..n] by Hoare's FIND; c is reordered.
double find(Vec& c, int64_t n, int64_t k) {
    int64_t l = 1, r = n;
    while (l < r) {
        int64_t i = l, j = r;
        exchangeAround(c, c[k], i, j);
        if (j < k) l = i;
        if (k < i) r = j;
    }
    return c[k];
}

double pull(const Vec& a, int64_t n, int64_t k, Vec& scratch) {
    if (n < 1 || k < 1 || k > n) detail::raise(fault::Subscript);
    scratch.assign(a.begin(), a.begin() + n + 1);
    return find(scratch, n, k);
}

// Weighted high median of a[1..n] with weights iw[1..n]; a and iw are narrowed in place to the
// surviving candidates. With checkLong the sums obey the 32-bit Long range of the caller's weights.
template <class Weight>
double whimed(Vec& a, std::vector<Weight>& iw, int64_t n, bool checkLong) {
    auto fits = [checkLong](int64_t v) {
        if (checkLong && (v > INT32_MAX || v < INT32_MIN)) detail::raise(fault::Overflow);
        return v;
    };
    int64_t total = 0;
    for (int64_t i = 1; i <= n; ++i) total = fits(total + static_cast<int64_t>(iw[i]));
    int64_t rest = 0, m = n;
    Vec scratch;
    for (;;) {
        const double trial = pull(a, m, m / 2 + 1, scratch);
        int64_t left = 0, mid = 0;
        for (int64_t i = 1; i <= m; ++i) {
            if (a[i] < trial)
                left = fits(left + static_cast<int64_t>(iw[i]));
            else if (a[i] == trial)
                mid = fits(mid + static_cast<int64_t>(iw[i]));
        }
        const int64_t below = fits(fits(2 * rest) + fits(2 * left));
        int64_t kept = 0;
        if (below > total) {
            for (int64_t i = 1; i <= m; ++i)
                if (a[i] < trial) {
                    ++kept;
                    a[kept] = a[i];
                    iw[kept] = iw[i];
                }
        } else if (fits(below + fits(2 * mid)) > total) {
            return trial;
        } else {
            for (int64_t i = 1; i <= m; ++i)
                if (a[i] > trial) {
                    ++kept;
                    a[kept] = a[i];
                    iw[kept] = iw[i];
                }
            rest = fits(rest + left + mid);
        }
        m = kept;
    }
}

// Small-sample factors: Qn's up to n = 9 as published (0.872 for n = 9), Sn's up to n = 9.
double qnFactor(int64_t n) {
    static constexpr double table[] = {0, 0, 0.399, 0.994, 0.512, 0.844, 0.611, 0.857, 0.669, 0.872};
    if (n <= 9) return table[n];
    const double rn = static_cast<double>(n);
    return n % 2 ? rn / (rn + 1.4) : rn / (rn + 3.8);
}

double snFactor(int64_t n) {
    static constexpr double table[] = {0, 1, 0.743, 1.851, 0.954, 1.351, 0.993, 1.198, 1.005, 1.131};
    if (n <= 9) return table[n];
    const double rn = static_cast<double>(n);
    return n % 2 ? rn / (rn - 0.9) : 1.0;
}

// High median of one row of Sn: the distances from y(i) to the nA values on one side of it (distA(t),
// t = 1 nearest) and to the nB >= nA values on the other (distB(t)), both rising with t.
template <class DistA, class DistB>
double rowHighMedian(int64_t nA, int64_t nB, DistA distA, DistB distB) {
    const int64_t diff = nB - nA;
    int64_t leftA = 1, leftB = 1, rightA = nB;
    const int64_t Amin = diff / 2 + 1, Amax = diff / 2 + nA;
    while (leftA < rightA) {
        const int64_t length = rightA - leftA + 1;
        const int64_t even = 1 - length % 2;
        const int64_t half = (length - 1) / 2;
        const int64_t tryA = leftA + half, tryB = leftB + half;
        if (tryA < Amin) {
            leftA = tryA + even;
        } else if (tryA > Amax) {
            rightA = tryA;
            leftB = tryB + even;
        } else if (distA(tryA - Amin + 1) >= distB(tryB)) {
            rightA = tryA;
            leftB = tryB + even;
        } else {
            leftA = tryA + even;
        }
    }
    if (leftA > Amax) return distB(leftB);
    const double a = distA(leftA - Amin + 1), b = distB(leftB);
    return a >= b ? b : a;  // the smaller, the second on a tie
}

}  // namespace

void Orvel::Robust_sort(const Array<double>& a, const int32_t& n, Array<double>& b) {
    Vec v = load(a, n);
    quicksort(v, n);
    for (int64_t i = 1; i <= n; ++i) b(i) = v[i];
}

double Orvel::Robust_Pull(const Array<double>& a, const int32_t& n, const int32_t& k) {
    if (k < 1 || k > n) detail::raise(fault::Subscript);
    Vec c = load(a, n);
    return find(c, n, k);
}

double Orvel::Robust_Whimed(Array<double>& a, Array<int32_t>& iw, const int32_t& n) {
    Vec values = load(a, n);
    std::vector<int32_t> weights(static_cast<std::size_t>(n) + 1);
    for (int64_t i = 1; i <= n; ++i) weights[i] = iw(i);
    // The caller's arrays end up holding the candidates as they were last narrowed, also when a
    // fault ends the call.
    auto writeBack = [&] {
        for (int64_t i = 1; i <= n; ++i) {
            a(i) = values[i];
            iw(i) = weights[i];
        }
    };
    try {
        const double result = whimed(values, weights, n, true);
        writeBack();
        return result;
    } catch (...) {
        writeBack();
        throw;
    }
}

// Qn: the k-th smallest pairwise distance, k = h(h - 1)/2 with h = n/2 + 1, found by narrowing a
// band of candidates row by row around weighted medians of the row middles. Counts are 64-bit, so
// samples far beyond 32767 values are taken.
double Orvel::Robust_Qn(const Array<double>& x, const int32_t& n) {
    Vec y = load(x, n);
    quicksort(y, n);
    const int64_t N = n;
    const int64_t h = N / 2 + 1;
    const int64_t k = h * (h - 1) / 2;

    std::vector<int64_t> left(N + 1), right(N + 1), P(N + 1), Q(N + 1), weight(N + 1);
    Vec work(N + 1);
    for (int64_t i = 1; i <= N; ++i) {
        left[i] = N - i + 2;
        right[i] = N;
    }
    int64_t nL = N * (N + 1) / 2;
    const int64_t knew = k + nL;
    int64_t nR = N * N;
    bool found = false;
    double raw = 0;

    while (nR - nL > N && !found) {
        int64_t m = 0;
        for (int64_t i = 2; i <= N; ++i) {
            if (left[i] <= right[i]) {
                ++m;
                weight[m] = right[i] - left[i] + 1;
                const int64_t j = left[i] + weight[m] / 2;
                work[m] = y[i] - y[N + 1 - j];
            }
        }
        const double trial = whimed(work, weight, m, false);

        for (int64_t i = N, j = 0; i >= 1; --i) {
            while (j < N && y[i] - y[N - j] < trial) ++j;
            P[i] = j;
        }
        for (int64_t i = 1, j = N + 1; i <= N; ++i) {
            while (y[i] - y[N - j + 2] > trial) --j;
            Q[i] = j;
        }
        int64_t sumP = 0, sumQ = 0;
        for (int64_t i = 1; i <= N; ++i) {
            sumP += P[i];
            sumQ += Q[i] - 1;
        }
        if (knew <= sumP) {
            std::copy(P.begin(), P.end(), right.begin());
            nR = sumP;
        } else if (knew > sumQ) {
            std::copy(Q.begin(), Q.end(), left.begin());
            nL = sumQ;
        } else {
            raw = trial;
            found = true;
        }
    }

    if (!found) {
        Vec rest(1);
        for (int64_t i = 2; i <= N; ++i)
            for (int64_t j = left[i]; j <= right[i]; ++j) rest.push_back(y[i] - y[N - j + 1]);
        const int64_t count = static_cast<int64_t>(rest.size()) - 1;
        if (count > 0) {
            Vec scratch;
            raw = pull(rest, count, knew - nL, scratch);
        }
    }
    return qnFactor(N) * 2.2219 * raw;
}

// Sn: the low median over i of the high median over j of |y(i) - y(j)|; each row's high median is
// found by halving two index ranges of the sorted sample.
double Orvel::Robust_Sn(const Array<double>& x, const int32_t& n) {
    Vec y = load(x, n);
    quicksort(y, n);
    const int64_t N = n;
    Vec r(N + 1);
    r[1] = y[N / 2 + 1] - y[1];

    const int64_t lowerEnd = (N + 1) / 2;
    for (int64_t i = 2; i <= N - 1; ++i) {
        auto below = [&y, i](int64_t t) { return y[i] - y[i - t]; };
        auto above = [&y, i](int64_t t) { return y[i + t] - y[i]; };
        // The shorter side of y(i) is searched as A: below it in the lower half, above it in the upper.
        r[i] = i <= lowerEnd ? rowHighMedian(i - 1, N - i, below, above)
                             : rowHighMedian(N - i, i - 1, above, below);
    }

    r[N] = y[N] - y[(N + 1) / 2];
    Vec scratch;
    return snFactor(N) * 1.1926 * pull(r, N, (N + 1) / 2, scratch);
}

}  // namespace calvix
