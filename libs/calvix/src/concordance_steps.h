#pragma once
// Statement-by-statement error resumption for the agreement and rank-correlation members.
//
// Floating-point faults (invalid operation, division by zero, overflow) raise a sticky flag in the
// member's FpFlags instead of trapping at once. The flag is tested only before a function call made
// within a statement and after the statement's final store; a test that finds it clears it and
// abandons the statement. So a fault after a statement's last call leaves its IEEE result stored,
// while an earlier fault leaves the target untouched. Underflow and inexact results are no faults.
#include <cmath>
#include <cstdint>
#include <limits>

#include "calvix/Array.h"
#include "calvix/Error.h"

namespace calvix::detail {

// Thrown to abandon the current statement; never leaves a member.
struct StatementFailed {};

class FpFlags {
public:
    void raise() noexcept { raised_ = true; }
    bool raised() const noexcept { return raised_; }
    // A test point: raised flags are cleared and the statement is abandoned.
    void test() {
        if (raised_) {
            raised_ = false;
            throw StatementFailed{};
        }
    }
    // Runs one statement; any failure inside it is swallowed and execution goes on.
    template <class Body>
    void statement(Body&& body) {
        try {
            body();
        } catch (...) {
        }
    }

private:
    bool raised_ = false;
};

// A double whose arithmetic raises the flags of its member call as IEEE arithmetic would.
class Fp {
public:
    Fp(double v, FpFlags& flags) : v_(v), f_(&flags) {}
    double v() const noexcept { return v_; }
    FpFlags& flags() const noexcept { return *f_; }

    // NaN from non-NaN operands is an invalid operation; an infinite result from finite operands is a
    // division by zero or an overflow.
    static Fp checked(double a, double b, double r, FpFlags& f) {
        if ((std::isnan(r) && !std::isnan(a) && !std::isnan(b)) ||
            (std::isinf(r) && std::isfinite(a) && std::isfinite(b)))
            f.raise();
        return Fp(r, f);
    }

    friend Fp operator+(Fp a, Fp b) { return checked(a.v_, b.v_, a.v_ + b.v_, *a.f_); }
    friend Fp operator-(Fp a, Fp b) { return checked(a.v_, b.v_, a.v_ - b.v_, *a.f_); }
    friend Fp operator*(Fp a, Fp b) { return checked(a.v_, b.v_, a.v_ * b.v_, *a.f_); }
    friend Fp operator/(Fp a, Fp b) { return checked(a.v_, b.v_, a.v_ / b.v_, *a.f_); }
    friend Fp operator+(Fp a, double b) { return a + Fp(b, *a.f_); }
    friend Fp operator-(Fp a, double b) { return a - Fp(b, *a.f_); }
    friend Fp operator*(Fp a, double b) { return a * Fp(b, *a.f_); }
    friend Fp operator/(Fp a, double b) { return a / Fp(b, *a.f_); }
    friend Fp operator+(double a, Fp b) { return Fp(a, *b.f_) + b; }
    friend Fp operator-(double a, Fp b) { return Fp(a, *b.f_) - b; }
    friend Fp operator*(double a, Fp b) { return Fp(a, *b.f_) * b; }
    friend Fp operator/(double a, Fp b) { return Fp(a, *b.f_) / b; }
    Fp operator-() const { return Fp(-v_, *f_); }

    // Ordered comparisons with a NaN operand raise invalid operation and answer false.
    friend bool operator<(Fp a, double b) { return a.ordered(b) && a.v_ < b; }
    friend bool operator>(Fp a, double b) { return a.ordered(b) && a.v_ > b; }

private:
    bool ordered(double b) const {
        if (std::isnan(v_) || std::isnan(b)) {
            f_->raise();
            return false;
        }
        return true;
    }

    double v_;
    FpFlags* f_;
};

// The platform functions, each a call: the flags are tested before it. NaN and infinite arguments
// follow IEEE arithmetic except where the function's own domain says otherwise.
inline Fp fpSqrt(Fp x) {
    x.flags().test();
    if (x.v() < 0) throw StatementFailed{};
    return Fp(std::sqrt(x.v()), x.flags());
}
inline Fp fpLog(Fp x) {
    x.flags().test();
    if (x.v() <= 0) throw StatementFailed{};
    return Fp(std::log(x.v()), x.flags());
}
// An argument above ln of the largest double (+infinity included) overflows and fails.
inline Fp fpExp(Fp x) {
    x.flags().test();
    const double r = std::exp(x.v());
    if (std::isinf(r)) throw StatementFailed{};
    return Fp(r, x.flags());
}
// Integer power as the platform's power operation: a finite base whose power overflows fails.
inline Fp fpPow(Fp x, int k) {
    x.flags().test();
    double r = 1;
    for (int i = 0; i < k; ++i) r *= x.v();
    if (std::isinf(r) && std::isfinite(x.v())) throw StatementFailed{};
    return Fp(r, x.flags());
}
inline Fp fpAbs(Fp x) {
    return Fp(std::fabs(x.v()), x.flags());
}
// A limit on Fisher's z scale taken back to the correlation scale: tanh written out as
// (exp(2z) - 1) / (exp(2z) + 1), each exponential a call of its own.
inline Fp fpBackTransform(Fp limit) {
    const Fp num = fpExp(2 * limit) - 1;
    const Fp den = fpExp(2 * limit) + 1;
    return num / den;
}

// Stores a statement's result and tests the flags after the store.
inline void store(double& target, Fp value) {
    target = value.v();
    value.flags().test();
}

// Difference of two 32-bit integers; beyond the 32-bit range it is the overflow fault.
inline int32_t subLong(int32_t a, int32_t b) {
    const int64_t r = int64_t(a) - b;
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        throw OrvelError::runtime(fault::Overflow);
    return static_cast<int32_t>(r);
}
inline int32_t mulLong(int32_t a, int32_t b) {
    const int64_t r = int64_t(a) * b;
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        throw OrvelError::runtime(fault::Overflow);
    return static_cast<int32_t>(r);
}

}  // namespace calvix::detail
