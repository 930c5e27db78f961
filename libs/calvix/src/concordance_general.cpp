// Generalised concordance correlation of King and Chinchilli: three U-statistics per distance
// function, the delta-method variance of their ratio, Fisher's z and 95 % limits. One routine serves
// the single-variant member and the seven-variant member, on working values that carry over from one
// variant to the next.
#include <cmath>

#include "calvix/Orvel.h"
#include "concordance_steps.h"

namespace calvix {

namespace {

using detail::Fp;
using detail::FpFlags;
using detail::StatementFailed;

enum class Distance { Square, Absolute, Power, TruncatedSquare, TruncatedPower, Huber };

// One result: a caller's variable, or element k of a caller's array (which may not exist).
struct Out {
    double* scalar = nullptr;
    Array<double>* array = nullptr;
    int64_t k = 0;
    double& ref() const { return scalar ? *scalar : (*array)(k); }
};

struct Results {
    Out rg, se_rg, z, se_z, z_lcl, z_ucl, lcl, ucl;
};

class General {
public:
    General(Orvel& o, int32_t n, const Array<double>& x, const Array<double>& y)
        : o_(o), n_(n), x_(x), y_(y) {
        if (n < 0) throw OrvelError::runtime(fault::Subscript);
        for (Array<double>* a : {&D_, &S_, &X_, &Y_, &R1_, &R2_, &R3_, &h1_, &h2_, &h3_}) a->redim(1, n);
    }

    void cutoff();
    void variant(Distance g, double P, const Results& out);

private:
    Fp F(double v) { return Fp(v, fl_); }
    template <class Body>
    void run(Body&& body) {
        fl_.statement(body);
    }
    // One statement storing into a working value.
    template <class Expr>
    void set(double& target, Expr&& expr) {
        run([&] { detail::store(target, expr()); });
    }
    Fp call(double (Orvel::*f)(const double&), Fp v) {
        fl_.test();
        return F((o_.*f)(v.v()));
    }
    Fp power(Fp v, double P) {
        fl_.test();
        return F(o_.FUNC_Power(v.v(), P));
    }
    // Distance of an untruncated value (codes 1 to 3 and Huber's function).
    Fp plain(Distance g, Fp v, double P) {
        switch (g) {
            case Distance::Square:
                return call(&Orvel::FUNC_Sq, v);
            case Distance::Absolute:
                return call(&Orvel::FUNC_Abs, v);
            case Distance::Power:
                return power(v, P);
            default:
                break;
        }
        // Huber's function with constant a.
        const Fp a = F(a_);
        if (detail::fpAbs(v) > a_) return a * detail::fpAbs(v) - a * a / 2;
        return v * v / 2;
    }
    // Cross term of a raw difference or sum: truncated at a for codes 4 and 5.
    Fp cross(Distance g, Fp v, double P) {
        if (g == Distance::TruncatedSquare) {
            if (detail::fpAbs(v) > a_) return F(a_) * F(a_);
            return v * v;
        }
        if (g == Distance::TruncatedPower) return power(detail::fpAbs(v) > a_ ? F(a_) : v, P);
        return plain(g, v, P);
    }
    // Own-pair and doubled-value terms: from the truncated values for codes 4 and 5.
    Fp own(Distance g, Fp raw, Fp truncated, double P) {
        if (g == Distance::TruncatedSquare) return truncated * truncated;
        if (g == Distance::TruncatedPower) return power(truncated, P);
        return plain(g, raw, P);
    }

    Orvel& o_;
    const int32_t n_;
    const Array<double>& x_;
    const Array<double>& y_;
    FpFlags fl_;

    Array<double> D_, S_, X_, Y_, R1_, R2_, R3_, h1_, h2_, h3_;
    double a_ = 0;  // cut-off of the robust variants
    double A_ = 0, B_ = 0, C_ = 0, S1_ = 0, S2_ = 0, S3_ = 0, U1_ = 0, U2_ = 0, U3_ = 0;
    double V11_ = 0, V22_ = 0, V33_ = 0, V12_ = 0, V13_ = 0, V23_ = 0;
    double C11_ = 0, C22_ = 0, C33_ = 0, C12_ = 0, C13_ = 0, C23_ = 0;
    double NUM_ = 0, DEN_ = 0, VarNUM_ = 0, VarDEN_ = 0, CovND_ = 0, VarRg_ = 0, t_ = 0;
    // Terms of the inner pass and of the observation itself.
    double tGd_ = 0, tGs_ = 0, tG2x_ = 0, tG2y_ = 0, tKd_ = 0, tKs_ = 0;
    double oGd_ = 0, oGs_ = 0, oG2x_ = 0, oG2y_ = 0;
};

// Cut-off a of the robust variants, from winsorised data.
void General::cutoff() {
    const int32_t n = n_;
    Array<double> xs(1, n), ys(1, n), xw(1, n), yw(1, n);
    double q95x = 0, q05x = 0, q95y = 0, q05y = 0, mx = 0, my = 0, vx = 0, vy = 0, mxy = 0, vxy = 0, c = 0;
    double value1 = 0, value2 = 0;
    for (int32_t i = 1; i <= n; ++i) run([&] { xs(i) = x_(i); });
    for (int32_t i = 1; i <= n; ++i) run([&] { ys(i) = y_(i); });
    run([&] { o_.Sort_BubbleNumbers(xs); });
    run([&] { o_.Sort_BubbleNumbers(ys); });
    // Ranks of the 95 % and 5 % points; a half goes to the even neighbour. Rank 0 names no value and
    // leaves the lower cut point at 0.
    const int64_t k95 = static_cast<int64_t>(std::nearbyint(0.95 * n));
    const int64_t k05 = static_cast<int64_t>(std::nearbyint(0.05 * n));
    run([&] { q95x = xs(k95); });
    run([&] { q05x = xs(k05); });
    run([&] { q95y = ys(k95); });
    run([&] { q05y = ys(k05); });
    auto winsor = [](double v, double lo, double hi) { return v <= lo ? lo : (v > hi ? hi : v); };
    for (int32_t i = 1; i <= n; ++i) run([&] { xw(i) = winsor(x_(i), q05x, q95x); });
    for (int32_t i = 1; i <= n; ++i) run([&] { yw(i) = winsor(y_(i), q05y, q95y); });
    run([&] {
        int32_t count = n;
        o_.STAT_MeanVarCoVar(xw, yw, count, mx, my, vx, vy, mxy, vxy, c);
    });
    set(value1, [&] {
        const Fp m = F(mx) + F(my);
        return m + 1.5 * detail::fpSqrt(F(vx) + F(vy) + 2 * F(c));
    });
    set(value2, [&] {
        const Fp m = F(mx) - F(my);
        return m + 1.5 * detail::fpSqrt(F(vx) + F(vy) - 2 * F(c));
    });
    run([&] { a_ = o_.Max(value1, value2); });
}

void General::variant(Distance g, double P, const Results& out) {
    const int32_t n = n_;
    const bool truncated = g == Distance::TruncatedSquare || g == Distance::TruncatedPower;
    if (truncated) {
        for (int32_t i = 1; i <= n; ++i) {
            set(D_(i), [&] { return F(x_(i)) - F(y_(i)); });
            run([&] {
                if (detail::fpAbs(F(D_(i))) > a_) D_(i) = a_;
            });
            set(S_(i), [&] { return F(x_(i)) + F(y_(i)); });
            run([&] {
                if (detail::fpAbs(F(S_(i))) > a_) S_(i) = a_;
            });
            // One coordinate beyond the cut-off truncates both doubled values of the pair.
            run([&] {
                if (detail::fpAbs(2 * F(x_(i))) > a_ || detail::fpAbs(2 * F(y_(i))) > a_) {
                    set(X_(i), [&] { return F(a_) / 2; });
                    set(Y_(i), [&] { return F(a_) / 2; });
                } else {
                    run([&] { X_(i) = x_(i); });
                    run([&] { Y_(i) = y_(i); });
                }
            });
        }
    }
    auto dAt = [&](int32_t j) { return truncated ? F(D_(j)) : F(0); };
    auto sAt = [&](int32_t j) { return truncated ? F(S_(j)) : F(0); };
    auto xAt = [&](int32_t j) { return truncated ? 2 * F(X_(j)) : F(0); };
    auto yAt = [&](int32_t j) { return truncated ? 2 * F(Y_(j)) : F(0); };

    const double nm2 = static_cast<double>(int64_t(n) - 2);
    for (int32_t i = 1; i <= n; ++i) {
        A_ = 0;
        B_ = 0;
        C_ = 0;
        for (int32_t j = 1; j <= n; ++j) {
            set(tGd_, [&] { return 0.5 * own(g, F(x_(j)) - F(y_(j)), dAt(j), P); });
            set(tGs_, [&] { return 0.5 * own(g, F(x_(j)) + F(y_(j)), sAt(j), P); });
            set(tG2x_, [&] { return 0.25 * own(g, 2 * F(x_(j)), xAt(j), P); });
            set(tG2y_, [&] { return 0.25 * own(g, 2 * F(y_(j)), yAt(j), P); });
            set(tKd_, [&] { return cross(g, F(x_(i)) - F(y_(j)), P); });
            set(tKs_, [&] { return cross(g, F(x_(i)) + F(y_(j)), P); });
            set(A_, [&] { return F(A_) + F(tGd_) - F(tGs_); });
            set(B_, [&] { return F(B_) + F(tG2x_) + F(tG2y_); });
            set(C_, [&] { return F(C_) + F(tKd_) - F(tKs_); });
        }
        set(oGd_, [&] { return own(g, F(x_(i)) - F(y_(i)), dAt(i), P); });
        set(oGs_, [&] { return own(g, F(x_(i)) + F(y_(i)), sAt(i), P); });
        set(oG2x_, [&] { return own(g, 2 * F(x_(i)), xAt(i), P); });
        set(oG2y_, [&] { return own(g, 2 * F(y_(i)), yAt(i), P); });
        set(R1_(i), [&] { return F(nm2) / 2 * (F(oGd_) - F(oGs_)) + F(A_); });
        set(R2_(i), [&] { return F(nm2) / 4 * (F(oG2x_) + F(oG2y_)) + F(B_); });
        set(R3_(i), [&] { return F(C_) - (F(oGd_) - F(oGs_)); });
    }

    const double nm1 = static_cast<double>(int64_t(n) - 1);
    S1_ = S2_ = S3_ = 0;
    for (int32_t i = 1; i <= n; ++i) {
        set(S1_, [&] { return F(S1_) + F(R1_(i)); });
        set(S2_, [&] { return F(S2_) + F(R2_(i)); });
        set(S3_, [&] { return F(S3_) + F(R3_(i)); });
        set(h1_(i), [&] { return F(R1_(i)) / nm1; });
        set(h2_(i), [&] { return F(R2_(i)) / nm1; });
        set(h3_(i), [&] { return F(R3_(i)) / nm1; });
    }
    auto pairs = [&] { return F(static_cast<double>(detail::mulLong(n, detail::subLong(n, 1)))); };
    set(U1_, [&] { return F(S1_) / pairs(); });
    set(U2_, [&] { return F(S2_) / pairs(); });
    set(U3_, [&] { return F(S3_) / pairs(); });
    run([&] {
        double& target = out.rg.ref();
        detail::store(target, (F(U3_) - F(U1_)) * nm1 / (F(U1_) + n * F(U2_) + nm1 * F(U3_)));
    });

    V11_ = V22_ = V33_ = V12_ = V13_ = V23_ = 0;
    for (int32_t i = 1; i <= n; ++i) {
        auto d1 = [&] { return F(h1_(i)) - F(U1_); };
        auto d2 = [&] { return F(h2_(i)) - F(U2_); };
        auto d3 = [&] { return F(h3_(i)) - F(U3_); };
        set(V11_, [&] { return F(V11_) + d1() * d1(); });
        set(V22_, [&] { return F(V22_) + d2() * d2(); });
        set(V33_, [&] { return F(V33_) + d3() * d3(); });
        set(V12_, [&] { return F(V12_) + d1() * d2(); });
        set(V13_, [&] { return F(V13_) + d1() * d3(); });
        set(V23_, [&] { return F(V23_) + d2() * d3(); });
    }
    const double nd = n;
    set(C11_, [&] { return 4 * F(V11_) / (F(nd) * nd); });
    set(C22_, [&] { return 4 * F(V22_) / (F(nd) * nd); });
    set(C33_, [&] { return 4 * F(V33_) / (F(nd) * nd); });
    set(C12_, [&] { return 4 * F(V12_) / (F(nd) * nd); });
    set(C13_, [&] { return 4 * F(V13_) / (F(nd) * nd); });
    set(C23_, [&] { return 4 * F(V23_) / (F(nd) * nd); });
    set(NUM_, [&] { return (F(U3_) - F(U1_)) * nm1; });
    set(DEN_, [&] { return F(U1_) + nd * F(U2_) + nm1 * F(U3_); });
    set(VarNUM_, [&] { return F(nm1) * nm1 * (F(C33_) + F(C11_) - 2 * F(C13_)); });
    set(VarDEN_, [&] {
        const double twoNm2 = detail::subLong(detail::mulLong(2, n), 2);
        const double twoNNm1 = detail::mulLong(detail::mulLong(2, n), detail::subLong(n, 1));
        const double twoN = detail::mulLong(2, n);
        return F(nm1) * nm1 * F(C33_) + F(C11_) + F(nd) * nd * F(C22_) + twoNm2 * F(C13_) +
               twoNNm1 * F(C23_) + twoN * F(C12_);
    });
    set(CovND_, [&] {
        const double nm1n = detail::mulLong(detail::subLong(n, 1), n);
        const double nnm1 = detail::mulLong(n, detail::subLong(n, 1));
        return F(1 - nd) * (nd - 2) * F(C13_) + nm1n * F(C23_) + F(nm1) * nm1 * F(C33_) - nm1 * F(C11_) -
               nnm1 * F(C12_);
    });
    // The inner bracket divides by NUM and DEN; its faults are found before the rest is formed.
    set(VarRg_, [&] {
        const Fp first = F(VarNUM_) / detail::fpPow(F(NUM_), 2);
        const Fp inner = first - 2 * F(CovND_) / (F(NUM_) * F(DEN_));
        const Fp outer = F(VarDEN_) / detail::fpPow(F(DEN_), 2) + inner;
        return outer * detail::fpPow(F(out.rg.ref()), 2);
    });
    run([&] {
        double& target = out.se_rg.ref();
        detail::store(target, detail::fpSqrt(F(VarRg_)));
    });

    run([&] {
        double p = 0.975;
        const double df = detail::subLong(n, 2);
        t_ = o_.STAT_TINV(p, df, false, false);
    });
    run([&] {
        double& target = out.z.ref();
        const Fp rg = F(out.rg.ref());
        detail::store(target, detail::fpLog((1 + rg) / (1 - rg)) / 2);
    });
    run([&] {
        double& target = out.se_z.ref();
        const Fp root = detail::fpSqrt(F(VarRg_));
        detail::store(target, root / (1 - detail::fpPow(F(out.rg.ref()), 2)));
    });
    run([&] {
        double& target = out.z_lcl.ref();
        detail::store(target, F(out.z.ref()) - F(t_) * F(out.se_z.ref()));
    });
    run([&] {
        double& target = out.z_ucl.ref();
        detail::store(target, F(out.z.ref()) + F(t_) * F(out.se_z.ref()));
    });
    run([&] {
        double& target = out.lcl.ref();
        detail::store(target, detail::fpBackTransform(F(out.z_lcl.ref())));
    });
    run([&] {
        double& target = out.ucl.ref();
        detail::store(target, detail::fpBackTransform(F(out.z_ucl.ref())));
    });
}

}  // namespace

void Orvel::STAT_GCCC(const int32_t& n, const Array<double>& x, const Array<double>& y, double& rg,
                      double& se_rg, double& z, double& se_z, double& z_lcl, double& z_ucl, double& lcl,
                      double& ucl, const int32_t& code, const double& P) {
    General work(*this, n, x, y);
    static constexpr Distance kCodes[] = {Distance::Square,         Distance::Absolute,
                                          Distance::Power,          Distance::TruncatedSquare,
                                          Distance::TruncatedPower, Distance::Huber};
    if (code < 1 || code > 6) return;
    if (code >= 4) work.cutoff();
    const Results out{{&rg}, {&se_rg}, {&z}, {&se_z}, {&z_lcl}, {&z_ucl}, {&lcl}, {&ucl}};
    work.variant(kCodes[code - 1], P, out);
}

void Orvel::STAT_GCCC2(const int32_t& n, const Array<double>& x, const Array<double>& y, Array<double>& rg,
                       Array<double>& se_rg, Array<double>& z, Array<double>& se_z, Array<double>& z_lcl,
                       Array<double>& z_ucl, Array<double>& lcl, Array<double>& ucl, const double& P) {
    General work(*this, n, x, y);
    work.cutoff();
    struct Element {
        Distance g;
        bool ownExponent;
    };
    // Element 5 is the truncated power distance with the exponent fixed at 1.
    static constexpr Element kElements[] = {{Distance::Square, true},
                                            {Distance::Absolute, true},
                                            {Distance::Power, true},
                                            {Distance::TruncatedSquare, true},
                                            {Distance::TruncatedPower, false},
                                            {Distance::TruncatedPower, true},
                                            {Distance::Huber, true}};
    for (int64_t k = 1; k <= 7; ++k) {
        auto at = [k](Array<double>& a) { return Out{nullptr, &a, k}; };
        const Results out{at(rg), at(se_rg), at(z), at(se_z), at(z_lcl), at(z_ucl), at(lcl), at(ucl)};
        const Element& e = kElements[k - 1];
        work.variant(e.g, e.ownExponent ? P : 1.0, out);
    }
}

}  // namespace calvix
