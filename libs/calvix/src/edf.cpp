// Goodness of fit from the empirical distribution function (AS 248, with the statistics modified
// for sample size and piecewise p-value curves through their percentage points): Kolmogorov-Smirnov
// D, Kuiper V, Cramer-von Mises W2, Watson U2 and Anderson-Darling A2.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {

namespace {

constexpr double kTiny = 1E-37;

struct PTable {
    Array<double> cut;
    Array2<double> coef;
};

PTable table(std::initializer_list<double> cut, std::initializer_list<std::initializer_list<double>> coef) {
    return {Array<double>(1, cut), Array2<double>(1, 1, coef)};
}

// W2, U2 and A2 tables of one case.
struct CaseTables {
    PTable w2, u2, a2;
};

const CaseTables& normalTables() {
    static const CaseTables t{table({0.0275, 0.051, 0.092}, {{-13.953, 775.5, -12542.61},
                                                             {-5.903, 179.546, -1515.29},
                                                             {0.886, -31.62, 10.897},
                                                             {1.111, -34.242, 12.832}}),
                              table({0.0262, 0.048, 0.094}, {{-13.642, 766.31, -12432.74},
                                                             {-6.3328, 214.57, -2022.28},
                                                             {0.851, -32.006, -3.45},
                                                             {1.325, -38.918, 16.45}}),
                              table({0.2, 0.34, 0.6}, {{-13.436, 101.14, -223.73},
                                                       {-8.318, 42.796, -59.938},
                                                       {0.9177, -4.279, -1.38},
                                                       {1.2937, -5.709, 0.0186}})};
    return t;
}

const CaseTables& exponentialTables() {
    static const CaseTables t{table({0.035, 0.074, 0.16}, {{-11.334, 459.098, -5652.1},
                                                           {-5.779, 132.89, -866.58},
                                                           {0.586, -17.87, 7.417},
                                                           {0.447, -16.592, 4.849}}),
                              table({0.029, 0.062, 0.12}, {{-11.703, 542.5, -7574.59},
                                                           {-6.3288, 178.1, -1399.49},
                                                           {0.8071, -25.166, 8.44},
                                                           {0.7663, -24.359, 4.539}}),
                              table({0.26, 0.51, 0.95}, {{-12.2204, 67.459, -110.3},
                                                         {-6.1327, 20.218, -18.663},
                                                         {0.9209, -3.353, 0.3},
                                                         {0.731, -3.009, 0.15}})};
    return t;
}

// One piece of a p-value curve: exp(q) for the upper pieces, 1 - exp(q) for the lower ones. An
// exponent too large for a Double gives an infinite p, which the caller's minimum and clamp absorb.
struct Piece {
    double c1 = 0, c2 = 0, c3 = 0;
    bool upper = false;
    // In vertex form the rounded exponent is monotone on each side of the turning point.
    double q(double t) const {
        if (c3 == 0) return c1 + t * c2;
        const double v = -c2 / (2 * c3);
        return (c1 - c2 * c2 / (4 * c3)) + c3 * ((t - v) * (t - v));
    }
    double p(double t) const {
        const double e = std::exp(q(t));
        return upper ? e : 1 - e;
    }
    // Smallest p over [lo, hi]: p falls as q falls (upper) or rises (lower), so the extreme is at an
    // end or at the turning point of q.
    double minOver(double lo, double hi) const {
        double best = std::min(p(lo), p(hi));
        if (c3 != 0) {
            const double v = -c2 / (2 * c3);
            const bool turnsAgainst = upper ? c3 > 0 : c3 < 0;
            if (turnsAgainst && v > lo && v < hi) best = std::min(best, p(v));
        }
        return best;
    }
};

}  // namespace

double Orvel::PValue(const double& t, const Array<double>& CUT, const Array2<double>& COEF) {
    const double cut[3] = {CUT(1), CUT(2), CUT(3)};
    int L = 4;
    for (double c : cut)
        if (t < c) --L;
    Piece pieces[4];
    for (int k = 1; k <= 4; ++k) pieces[k - 1] = {COEF(k, 1), COEF(k, 2), COEF(k, 3), k >= 3};

    // The fitted curves may turn upward in their far tails or step up at a cut point; the p-value is
    // their running minimum over statistics from 0 up to t, so it never rises as t grows.
    double p = pieces[L - 1].p(t);
    if (t > 0) {
        double from = 0;
        for (int k = 1; k <= L; ++k) {
            const double to = k == L ? t : cut[k - 1];
            if (to > from) {
                p = std::min(p, pieces[k - 1].minOver(from, to));
                from = to;
            }
        }
    }
    return std::clamp(p, 0.0, 1.0);
}

void Orvel::STATS(Array<double>& z, const int32_t& n, double& D, double& V, double& W2, double& U2,
                  double& a2, int16_t& iFault) {
    iFault = 4;
    const double rn = n;
    double dPlus = 0, dMinus = 0;
    for (int64_t i = 1; i <= n; ++i) {
        const double zi = z(i);
        if (!(zi > 0 && zi < 1)) return;
        dPlus = std::max(dPlus, static_cast<double>(i) / rn - zi);
        dMinus = std::max(dMinus, zi - static_cast<double>(i - 1) / rn);
    }
    iFault = 0;
    D = dMinus > dPlus ? dMinus : dPlus;
    V = dPlus + dMinus;

    double w2 = 1 / (12 * rn), zsum = 0;
    for (int64_t i = 1; i <= n; ++i) {
        const double e = z(i) - static_cast<double>(2 * i - 1) / (2 * rn);
        w2 += e * e;
        zsum += z(i);
    }
    W2 = w2;
    const double zbar = zsum / rn;
    U2 = w2 - rn * (zbar - 0.5) * (zbar - 0.5);

    double S = 0;
    for (int64_t i = 1; i <= n; ++i) {
        if (z(i) < kTiny) z(i) = kTiny;
        const double c = std::max(1 - z(n + 1 - i), kTiny);
        S += static_cast<double>(2 * i - 1) * std::log(z(i) * c);
    }
    a2 = -S / rn - rn;
}

void Orvel::STAT_EDFGOF(const Array<double>& W, Array<double>& z, const int32_t& n, double& xbar, double& S2,
                        double& D, double& V, double& W2, double& W2P, double& U2, double& U2P, double& a2,
                        double& A2P, int16_t& iFault, const int16_t& iTest, bool Adjusted) {
    iFault = 1;
    if (iTest < 1 || iTest > 3) return;
    iFault = 2;
    if (n < 2 || (n == 2 && iTest == 2)) return;

    iFault = 3;
    Array<double> x(1, n);
    bool comparable = true;
    for (int64_t i = 1; i <= n; ++i) {
        x(i) = W(i);
        comparable = comparable && !std::isnan(x(i));
    }
    bool ordered = true;
    for (int64_t i = 2; i <= n && ordered; ++i) ordered = !(x(i) < x(i - 1));
    // A NaN has no place in the order, and wherever it stands it stops the call below with code 4
    // (case 1), 5 or 6 before anything depends on the order; so it is left unsorted.
    if (!ordered && comparable) {
        // Same order as a stable exchange sort gives (equal values are indistinguishable), without
        // its quadratic time.
        std::vector<double> v(x.values());
        std::sort(v.begin(), v.end());
        x = Array<double>::fromVector(1, std::move(v));
    }

    const double rn = n, sq = std::sqrt(rn), rn2 = rn * rn;

    if (iTest == 1) {
        iFault = 0;
        STATS(x, n, D, V, W2, U2, a2, iFault);
        if (iFault != 0 || !Adjusted) return;
        D = D * (sq + 0.12 + 0.11 / sq);
        V = V * (sq + 0.155 + 0.24 / sq);
        W2 = (W2 - 0.4 / rn + 0.6 / rn2) * (1 + 1 / rn);
        U2 = (U2 - 0.1 / rn + 0.1 / rn2) * (1 + 0.8 / rn);
        return;
    }

    double sum = 0;
    for (int64_t i = 1; i <= n; ++i) sum += x(i);
    xbar = sum / rn;

    const CaseTables* tables;
    if (iTest == 2) {
        iFault = 5;
        double ss = 0;
        for (int64_t i = 1; i <= n; ++i) ss += (x(i) - xbar) * (x(i) - xbar);
        S2 = ss / (rn - 1);
        if (!(S2 > 0)) return;
        const double s = std::sqrt(S2);
        for (int64_t i = 1; i <= n; ++i) z(i) = STAT_NormProb1((x(i) - xbar) / s, false);
        STATS(z, n, D, V, W2, U2, a2, iFault);
        if (iFault != 0) return;
        if (Adjusted) {
            D = D * (sq - 0.01 + 0.85 / sq);
            V = V * (sq + 0.05 + 0.82 / sq);
            W2 = W2 * (1 + 0.5 / rn);
            U2 = U2 * (1 + 0.5 / rn);
            a2 = a2 * (1 + 0.75 / rn + 2.25 / rn2);
        }
        tables = &normalTables();
    } else {
        iFault = 6;
        if (!(xbar > 0)) return;
        for (int64_t i = 1; i <= n; ++i) z(i) = 1 - std::exp(-x(i) / xbar);
        STATS(z, n, D, V, W2, U2, a2, iFault);
        if (iFault != 0) return;
        if (Adjusted) {
            D = (D - 0.2 / rn) * (sq + 0.26 + 0.5 / sq);
            V = (V - 0.2 / rn) * (sq + 0.24 + 0.35 / sq);
            W2 = W2 * (1 + 0.16 / rn);
            U2 = U2 * (1 + 0.16 / rn);
            a2 = a2 * (1 + 0.3 / rn);
        }
        tables = &exponentialTables();
    }
    W2P = PValue(W2, tables->w2.cut, tables->w2.coef);
    U2P = PValue(U2, tables->u2.cut, tables->u2.coef);
    A2P = PValue(a2, tables->a2.cut, tables->a2.coef);
}

}  // namespace calvix
