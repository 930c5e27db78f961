// Product-moment, Spearman and Kendall correlations with their tests (Numerical Recipes pearsn, spear,
// kendl1), the reversal of a ranking and the Chebyshev fit of erfc (erfcc). The three correlations
// resume statement by statement and never fail to their caller.
#include <cmath>

#include "Internal.h"
#include "calvix/Orvel.h"
#include "concordance_steps.h"

namespace calvix {

using detail::Fp;
using detail::FpFlags;

namespace {
constexpr double kTiny = 1e-20;
constexpr double kSqrt2 = 1.4142136;

// The significance calls, each tested for faults before it is made: the erfc fit at a formed
// argument, and Student's t through the incomplete beta function.
Fp erfcCall(Orvel& o, Fp arg) {
    arg.flags().test();
    return Fp(o.Error_Erfcc(arg.v()), arg.flags());
}
Fp tSignificance(Orvel& o, Fp df, Fp t) {
    const Fp a = 0.5 * df;
    const Fp arg = df / (df + detail::fpPow(t, 2));
    df.flags().test();
    return Fp(o.STAT_BETAI(a.v(), 0.5, arg.v()), df.flags());
}
}  // namespace

double Orvel::Error_Erfcc(const double& x) {
    const double z = std::fabs(x);
    const double t = 1 / (1 + 0.5 * z);
    const double ans =
        t *
        std::exp(-z * z - 1.26551223 +
                 t * (1.00002368 +
                      t * (0.37409196 +
                           t * (0.09678418 +
                                t * (-0.18628806 +
                                     t * (0.27886807 +
                                          t * (-1.13520398 +
                                               t * (1.48851587 + t * (-0.82215223 + t * 0.17087277)))))))));
    return x >= 0 ? ans : 2 - ans;
}

void Orvel::Rank_Invert(Array<double>& x, const int32_t& n) {
    const int32_t count = n;
    for (int32_t i = 1; i <= count; ++i) x(i) = detail::fin(count - x(i) + 1);
}

void Orvel::Rank_Pearson(const Array<double>& x, const Array<double>& y, const int32_t& n, double& r,
                         double& t, double& ProbT, double& r2, double& Adjr2, double& z) {
    FpFlags fl;
    auto F = [&fl](double v) { return Fp(v, fl); };
    auto set = [&fl](double& target, auto&& expr) { fl.statement([&] { detail::store(target, expr()); }); };
    const int32_t count = n;
    double ax = 0, ay = 0, sxx = 0, syy = 0, sxy = 0, df = 0;

    for (int32_t j = 1; j <= count; ++j) {
        set(ax, [&] { return F(ax) + F(x(j)); });
        set(ay, [&] { return F(ay) + F(y(j)); });
    }
    set(ax, [&] { return F(ax) / F(count); });
    set(ay, [&] { return F(ay) / F(count); });
    // Each sum reads its elements itself, so a missing element drops out of it alone.
    for (int32_t j = 1; j <= count; ++j) {
        set(sxx, [&] {
            const Fp dx = F(x(j)) - F(ax);
            return F(sxx) + dx * dx;
        });
        set(syy, [&] {
            const Fp dy = F(y(j)) - F(ay);
            return F(syy) + dy * dy;
        });
        set(sxy, [&] { return F(sxy) + (F(x(j)) - F(ax)) * (F(y(j)) - F(ay)); });
    }
    set(r, [&] { return F(sxy) / detail::fpSqrt(F(sxx) * F(syy)); });
    set(z, [&] { return 0.5 * detail::fpLog(((1 + F(r)) + kTiny) / ((1 - F(r)) + kTiny)); });
    set(df, [&] { return F(count) - 2; });
    set(t, [&] { return F(r) * detail::fpSqrt(F(df) / (((1 - F(r)) + kTiny) * ((1 + F(r)) + kTiny))); });
    // Beyond 500 pairs the normal approximation of Fisher's z replaces the incomplete beta function.
    if (count < 500) {
        set(ProbT, [&] { return tSignificance(*this, F(df), F(t)); });
    } else {
        set(ProbT, [&] {
            const Fp arg = detail::fpAbs(F(z) * detail::fpSqrt(F(count) - 1)) / kSqrt2;
            return erfcCall(*this, arg);
        });
    }
    set(r2, [&] { return detail::fpPow(F(r), 2); });
    set(Adjr2, [&] { return 1 - (1 - F(r2)) * (F(count) - 1) / (F(count) - 1 - 1); });
}

void Orvel::Rank_Spearman(const Array<double>& data1, const Array<double>& data2, const int32_t& n,
                          Array<double>& wksp1, const bool& Invert1, Array<double>& wksp2,
                          const bool& Invert2, Array<double>& idx, double& D, double& zd, double& ProbD,
                          double& rs, double& t, double& Probrs) {
    FpFlags fl;
    auto F = [&fl](double v) { return Fp(v, fl); };
    auto set = [&fl](double& target, auto&& expr) { fl.statement([&] { detail::store(target, expr()); }); };
    auto run = [&fl](auto&& body) { fl.statement(body); };
    const int32_t count = n;
    double sf = 0, sg = 0, en = 0, en3n = 0, aved = 0, fac = 0, vard = 0, df = 0;

    for (Array<double>* w : {&wksp1, &wksp2, &idx})
        run([&] {
            if (count < 0) throw OrvelError::runtime(fault::Subscript);
            w->redim(0, count);
        });
    for (int32_t i = 1; i <= count; ++i) {
        run([&] { wksp1(i) = data1(i); });
        run([&] { wksp2(i) = data2(i); });
        run([&] { idx(i) = i; });
    }
    // Stable sort of the triples 1..n by one key; element 0 takes no part.
    auto sortBy = [&](Array<double>& key, Array<double>& other1, Array<double>& other2) {
        run([&] {
            Array<double> k(1, count), a(1, count), b(1, count);
            for (int32_t i = 1; i <= count; ++i) {
                k(i) = key(i);
                a(i) = other1(i);
                b(i) = other2(i);
            }
            Sort_BubbleNumbers3(k, a, b);
            for (int32_t i = 1; i <= count; ++i) {
                key(i) = k(i);
                other1(i) = a(i);
                other2(i) = b(i);
            }
        });
    };
    sortBy(wksp1, wksp2, idx);
    run([&] { Rank_CRank(count, wksp1, sf); });
    sortBy(wksp2, wksp1, idx);
    run([&] { Rank_CRank(count, wksp2, sg); });
    // Reversed after both rankings, so the tie sums are those of the unreversed ranks.
    if (Invert1) run([&] { Rank_Invert(wksp1, count); });
    if (Invert2) run([&] { Rank_Invert(wksp2, count); });

    D = 0;
    for (int32_t j = 1; j <= count; ++j) {
        set(D, [&] {
            const Fp diff = F(wksp1(j)) - F(wksp2(j));
            return F(D) + diff * diff;
        });
    }
    set(en, [&] { return F(count); });
    set(en3n, [&] { return F(en) * F(en) * F(en) - F(en); });
    set(aved, [&] { return F(en3n) / 6 - (F(sf) + F(sg)) / 12; });
    set(fac, [&] { return (1 - F(sf) / F(en3n)) * (1 - F(sg) / F(en3n)); });
    set(vard, [&] {
        const Fp lead = (F(en) - 1) * F(en) * F(en);
        return lead * detail::fpPow(F(en) + 1, 2) / 36 * F(fac);
    });
    set(zd, [&] {
        const Fp num = F(D) - F(aved);
        return num / detail::fpSqrt(F(vard));
    });
    set(ProbD, [&] { return erfcCall(*this, detail::fpAbs(F(zd)) / kSqrt2); });
    set(rs, [&] {
        const Fp num = 1 - (6 / F(en3n)) * ((F(sf) + F(sg)) / 12 + F(D));
        return num / detail::fpSqrt(F(fac));
    });
    set(fac, [&] { return (1 + F(rs)) * (1 - F(rs)); });
    if (F(fac) > 0) {
        set(t, [&] { return detail::fpSqrt((F(en) - 2) / F(fac)) * F(rs); });
        set(df, [&] { return F(en) - 2; });
        set(Probrs, [&] { return tSignificance(*this, F(df), F(t)); });
    } else {
        Probrs = 0;
    }
}

void Orvel::Rank_Kendall(const Array<double>& data1, const Array<double>& data2, const int32_t& n,
                         double& tau, double& z, double& ProbZ) {
    FpFlags fl;
    auto F = [&fl](double v) { return Fp(v, fl); };
    auto set = [&fl](double& target, auto&& expr) { fl.statement([&] { detail::store(target, expr()); }); };
    const int32_t count = n;
    double u1 = 0, u2 = 0, score = 0, dx = 0, dy = 0, dxy = 0, var = 0;

    for (int64_t j = 1; j <= int64_t(count) - 1; ++j) {
        for (int64_t k = j + 1; k <= count; ++k) {
            set(dx, [&] { return F(data1(j)) - F(data1(k)); });
            set(dy, [&] { return F(data2(j)) - F(data2(k)); });
            set(dxy, [&] { return F(dx) * F(dy); });
            if (dxy != 0) {
                ++u1;
                ++u2;
                score += dxy > 0 ? 1 : -1;
            } else {
                if (dx != 0) ++u1;
                if (dy != 0) ++u2;
            }
        }
    }
    set(tau, [&] { return F(score) / detail::fpSqrt(F(u1) * F(u2)); });
    set(var, [&] {
        const double en = count;
        return (4 * F(en) + 10) / (9 * F(en) * (F(en) - 1));
    });
    set(z, [&] { return F(tau) / detail::fpSqrt(F(var)); });
    set(ProbZ, [&] { return erfcCall(*this, detail::fpAbs(F(z)) / kSqrt2); });
}

}  // namespace calvix
