// Two-phase simplex on a full tableau (Dantzig's entering rule, first index on ties, 1E-07 zeroing),
// with its plain-text report. An optimum is checked against the rows as given before it is
// reported; see solveChecked.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {
namespace {

using detail::kCrLf;

constexpr double kTol = 1E-07;
constexpr double kBig = 1E+38;
constexpr double kRowTol = 1E-07;  // of a row's scale, for the check of an answer

std::string valueText(double v) { return detail::formatNumber(v, "####0.0###"); }
std::string indexText(int64_t j) { return detail::formatNumber(static_cast<double>(j), "##."); }
double round7(double v) { return std::floor(v * 10000000.0 + 0.5) / 10000000.0; }

class Tableau {
public:
    Tableau(int64_t rows, int64_t cols) : cols_(cols + 1), t_((rows + 1) * (cols + 1), 0.0), clean_(rows + 1, false) {}
    double& operator()(int64_t i, int64_t j) { return t_[i * cols_ + j]; }
    double* row(int64_t i) { return &t_[i * cols_]; }
    std::vector<bool>& clean() { return clean_; }

private:
    int64_t cols_;
    std::vector<double> t_;
    std::vector<bool> clean_;  // row holds only 0 or entries of magnitude >= tol
};

// ri[j] -= rp[j] * tiq / piv for j = 1..R, entries below the tolerance set to 0; false when an
// entry is not finite. Two entries at a time where the processor has the instructions, each
// rounded exactly as one at a time.
bool eliminate(double* ri, const double* rp, double tiq, double piv, int64_t R) {
    int64_t j = 1;
    bool finite = true;
#if defined(__SSE2__)
    const __m128d t = _mm_set1_pd(tiq), p = _mm_set1_pd(piv), tol = _mm_set1_pd(kTol);
    const __m128d most = _mm_set1_pd(std::numeric_limits<double>::max());
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
    __m128d ok = _mm_castsi128_pd(_mm_set1_epi64x(-1));
    for (; j + 1 <= R; j += 2) {
        __m128d v = _mm_sub_pd(_mm_loadu_pd(ri + j), _mm_div_pd(_mm_mul_pd(_mm_loadu_pd(rp + j), t), p));
        v = _mm_andnot_pd(_mm_cmplt_pd(_mm_and_pd(v, magnitude), tol), v);
        ok = _mm_and_pd(ok, _mm_cmple_pd(_mm_and_pd(v, magnitude), most));
        _mm_storeu_pd(ri + j, v);
    }
    finite = _mm_movemask_pd(ok) == 3;
#endif
    for (; j <= R; ++j) {
        double v = ri[j] - (rp[j] * tiq) / piv;
        v = std::fabs(v) < kTol ? 0.0 : v;
        finite &= std::fabs(v) <= std::numeric_limits<double>::max();
        ri[j] = v;
    }
    return finite;
}

enum class StepResult { Pivoted, Optimal, Unbounded };

struct Simplex {
    int64_t m, n, k1, k2, k3, W, R, L;
    Tableau T;
    std::vector<int64_t> B;

    Simplex(int64_t m_, int64_t n_, int64_t k1_, int64_t k2_, int64_t k3_)
        : m(m_), n(n_), k1(k1_), k2(k2_), k3(k3_), W(n_ + m_ + k3_), R(W + 1), L(n_ + k1_ + k3_),
          T(m_ + 2, W + 1), B(m_ + 3, 0) {}

    void pivot(int64_t p, int64_t q) {
        const double piv = T(p, q);
        std::vector<double> colq(m + 3);
        for (int64_t i = 1; i <= m + 2; ++i) colq[i] = T(i, q);
        double* rp = T.row(p);
        auto& clean = T.clean();
        for (int64_t i = 1; i <= m + 2; ++i) {
            if (i == p) continue;
            const double tiq = colq[i];
            // A row already free of sub-tolerance entries is unchanged by a zero multiplier.
            if (tiq == 0.0 && clean[i]) continue;
            double* ri = T.row(i);
            // Column q is updated too and reset below.
            if (!eliminate(ri, rp, tiq, piv, R)) detail::raise(fault::Overflow);
            clean[i] = true;
        }
        for (int64_t j = 1; j <= R; ++j) {
            rp[j] = rp[j] / piv;
            if (!std::isfinite(rp[j])) detail::raise(fault::Overflow);
        }
        clean[p] = false;  // the divided row may hold small entries again
        for (int64_t i = 1; i <= m + 2; ++i) T(i, q) = 0.0;
        T(p, q) = 1.0;
        B[p] = q;
    }

    // One pivot step on objective row r. Dantzig's rule: the first most negative entry enters, the
    // first row of smallest ratio leaves. With `bland` (only after a basis has repeated, i.e. the
    // programme cycles) the first negative entry enters and ties leave by smallest basic column.
    StepResult step(int64_t r, bool bland, bool& degenerate) {
        int64_t q = 0;
        double runMin = -kTol;
        const double* rr = T.row(r);
        for (int64_t j = 1; j <= L; ++j)
            if (rr[j] < runMin) {
                runMin = rr[j];
                q = j;
                if (bland) break;
            }
        if (q == 0) return StepResult::Optimal;
        int64_t p = 0;
        double ratio = kBig;
        for (int64_t i = 1; i <= m; ++i) {
            const double tiq = T(i, q);
            if (tiq > kTol) {
                const double v = T(i, R) / tiq;
                if (v < ratio || (bland && v == ratio && B[i] < B[p])) {
                    ratio = v;
                    p = i;
                }
            }
        }
        if (ratio == kBig) return StepResult::Unbounded;
        degenerate = ratio == 0.0;
        pivot(p, q);
        return StepResult::Pivoted;
    }

    // Pivots until the phase ends. Bases met during a run of degenerate pivots are remembered; a
    // repeat means the rules cycle, and the phase finishes under Bland's rule, which cannot cycle.
    // A programme that does not cycle never repeats a basis and gets exactly the pivots above.
    StepResult runPhase(int64_t r) {
        const int64_t cap = 50 * (m + W) + 1000;
        std::set<std::vector<int64_t>> seen;
        bool bland = false;
        for (int64_t k = 0; k < cap; ++k) {
            bool degenerate = false;
            StepResult s = step(r, bland, degenerate);
            if (s != StepResult::Pivoted) return s;
            if (bland) continue;
            if (!degenerate) {
                seen.clear();
            } else if (!seen.insert(B).second) {
                bland = true;
            }
        }
        return StepResult::Pivoted;  // still pivoting: the cap was reached
    }
};

OrvelError badInput(const char* text) { return OrvelError(fault::InvalidCall, "Orvel.LP_SimplexMethod", text); }

enum class Status { Optimal, Infeasible, Unbounded, IterationLimit };

// What one solve found: the values of the basic columns among 1..L (0 elsewhere), the duals of
// the "<=" rows and the objective, all in the terms of the programme as given.
struct Answer {
    Status status = Status::Optimal;
    std::vector<double> value;  // 0..R
    std::vector<bool> basic;    // 0..L
    std::vector<double> dual;   // 1..k1
    double objective = 0;       // s * the minimised objective, before rounding
};

struct Shape {
    int64_t m, n, k1, k2, k3;
    double s;
};

// Solves the programme on a full tableau. With divisors, row i is solved as divided by
// divisors[i]; the answer's slacks and duals are turned back into the rows as given.
Answer solveTableau(const Array2<double>& Coefficients, const Array<double>& Objectives, const Array<double>& RHS,
                    const Shape& sh, const std::vector<double>* divisors) {
    const int64_t m = sh.m, n = sh.n, k1 = sh.k1, k2 = sh.k2, k3 = sh.k3;
    const double s = sh.s;
    Simplex S(m, n, k1, k2, k3);
    auto& T = S.T;
    for (int64_t i = 1; i <= m; ++i) {
        const double d = divisors ? (*divisors)[i] : 1.0;
        if (divisors)
            for (int64_t j = 1; j <= n; ++j) T(i, j) = Coefficients(i, j) / d;
        else
            for (int64_t j = 1; j <= n; ++j) T(i, j) = Coefficients(i, j);
        const double b = divisors ? RHS(i) / d : RHS(i);
        if (!std::isfinite(b)) detail::raise(fault::Overflow);
        if (i > k1) {
            const bool ge = i > k1 + k2;
            if (b < 0.0 && ge) {
                // a.x >= b with b < 0 is -a.x + surplus = -b: the surplus starts in the basis.
                for (int64_t j = 1; j <= n; ++j) T(i, j) = -T(i, j);
                T(i, n + i - k2) = 1.0;
                S.B[i] = n + i - k2;
                T(i, n + k3 + i) = -1.0;
                T(i, S.R) = -b;
                continue;
            }
            if (b < 0.0)  // an "=" row is the same row negated
                for (int64_t j = 1; j <= n; ++j) T(i, j) = -T(i, j);
            for (int64_t j = 1; j <= n; ++j) T(m + 1, j) = T(m + 1, j) - T(i, j);
            S.B[i] = n + k3 + i;
            T(i, n + k3 + i) = 1.0;
            if (ge) {
                T(i, n + i - k2) = -1.0;
                T(m + 1, n + i - k2) = +1.0;
            }
            T(i, S.R) = b < 0.0 ? -b : b;
        } else {
            if (b < 0.0) throw badInput("A \"<=\" row has a negative right-hand side");
            S.B[i] = n + i;
            T(i, n + i) = 1.0;
            T(i, S.R) = b;
        }
    }
    for (int64_t j = 1; j <= n; ++j) T(m + 2, j) = s * Objectives(j);

    Answer a;
    const auto ended = [&](StepResult r) {
        if (r == StepResult::Unbounded) a.status = Status::Unbounded;
        else if (r == StepResult::Pivoted) a.status = Status::IterationLimit;
        else return false;
        return true;
    };
    if (m != k1) {
        if (ended(S.runPhase(m + 1))) return a;
        for (int64_t i = 1; i <= m; ++i) {
            if (S.B[i] <= S.L) continue;
            if (T(i, S.R) > kTol) {
                a.status = Status::Infeasible;
                return a;
            }
            for (int64_t j = 1; j <= S.L; ++j)
                if (std::fabs(T(i, j)) > kTol) {
                    S.pivot(i, j);
                    break;
                }
        }
    }
    if (ended(S.runPhase(m + 2))) return a;

    a.value.assign(static_cast<size_t>(S.R + 1), 0.0);
    a.basic.assign(static_cast<size_t>(S.L + 1), false);
    for (int64_t j = 1; j <= S.L; ++j)
        for (int64_t i = 1; i <= m; ++i)
            if (S.B[i] == j) {
                a.basic[j] = true;
                a.value[j] = T(i, S.R);
                break;
            }
    a.dual.assign(static_cast<size_t>(k1 + 1), 0.0);
    for (int64_t i = 1; i <= k1; ++i) a.dual[i] = -s * T(m + 2, n + i);
    a.objective = -s * T(m + 2, S.R);
    if (divisors) {
        // Slack and surplus of a divided row are the row's own divided; its dual is multiplied.
        for (int64_t i = 1; i <= k1; ++i) {
            a.value[n + i] *= (*divisors)[i];
            a.dual[i] /= (*divisors)[i];
        }
        for (int64_t i = k1 + k2 + 1; i <= m; ++i) a.value[n + i - k2] *= (*divisors)[i];
    }
    return a;
}

// Whether x (the answer's columns 1..n) meets every row to 1E-07 of the row's scale: the largest
// of its right-hand side and its terms.
bool meetsEveryRow(const Array2<double>& Coefficients, const Array<double>& RHS, const Shape& sh, const Answer& a) {
    for (int64_t i = 1; i <= sh.m; ++i) {
        const double b = RHS(i);
        double lhs = 0, scale = std::fabs(b);
        for (int64_t j = 1; j <= sh.n; ++j) {
            const double term = Coefficients(i, j) * a.value[j];
            lhs += term;
            scale = std::max(scale, std::fabs(term));
        }
        const double broken = i <= sh.k1 ? lhs - b : i <= sh.k1 + sh.k2 ? std::fabs(lhs - b) : b - lhs;
        if (!(broken <= kRowTol * scale)) return false;
    }
    return true;
}

// Each row's largest coefficient magnitude (1 for a row of zeros); empty when every one is 1, as
// dividing by them would change nothing.
std::vector<double> rowDivisors(const Array2<double>& Coefficients, const Shape& sh) {
    std::vector<double> d(static_cast<size_t>(sh.m + 1), 1.0);
    bool any = false;
    for (int64_t i = 1; i <= sh.m; ++i) {
        double big = 0;
        for (int64_t j = 1; j <= sh.n; ++j) big = std::max(big, std::fabs(Coefficients(i, j)));
        if (big > 0 && std::isfinite(big)) d[i] = big;
        any = any || d[i] != 1.0;
    }
    if (!any) d.clear();
    return d;
}

// Solves, and checks an optimum against the rows as given. The tableau zeroes entries below 1E-07
// whatever the rows' scale, so a programme whose rows differ widely in scale can end on an
// "optimum" that breaks a row, or find no feasible point: it is then solved again with each row
// divided by its largest coefficient, and the second answer stands only if it meets every row.
Answer solveChecked(const Array2<double>& Coefficients, const Array<double>& Objectives, const Array<double>& RHS,
                    const Shape& sh) {
    Answer a = solveTableau(Coefficients, Objectives, RHS, sh, nullptr);
    const bool broken = a.status == Status::Optimal && !meetsEveryRow(Coefficients, RHS, sh, a);
    if (!broken && a.status != Status::Infeasible) return a;
    const std::vector<double> d = rowDivisors(Coefficients, sh);
    if (!d.empty()) {
        try {
            Answer scaled = solveTableau(Coefficients, Objectives, RHS, sh, &d);
            if (scaled.status == Status::Optimal && meetsEveryRow(Coefficients, RHS, sh, scaled)) return scaled;
        } catch (...) {
            // A fault in the second solve leaves the first answer's verdict.
        }
    }
    if (broken) a.status = Status::Infeasible;
    return a;
}

// The solution, and the report into *Output when there is one to write.
bool solveProgramme(const Array2<double>& Coefficients, const Array<double>& Objectives, const Array<double>& RHS,
                    const Array<int32_t>& MD, bool Maximize, std::string& Msg, std::string* Output,
                    Array<double>& Solution, double& ObjFunction) {
    try {
        const int64_t m = RHS.ubound();
        const int64_t n = Coefficients.ubound(2);
        const int64_t k1 = MD(1), k2 = MD(2), k3 = MD(3);
        if (k1 < 0 || k2 < 0 || k3 < 0 || k1 + k2 + k3 != m)
            throw badInput("The row counts do not add up to the number of right-hand sides");
        const double s = Maximize ? -1.0 : 1.0;
        const Shape sh{m, n, k1, k2, k3, s};
        const int64_t W = n + m + k3, R = W + 1, L = n + k1 + k3;

        // The rows' faults come before the report, the solver's after its first stage.
        for (int64_t i = 1; i <= m; ++i) {
            for (int64_t j = 1; j <= n; ++j) (void)Coefficients(i, j);
            if (!std::isfinite(RHS(i))) detail::raise(fault::Overflow);
            if (i <= k1 && RHS(i) < 0.0) throw badInput("A \"<=\" row has a negative right-hand side");
        }

        // First stage of the report: the programme as read and the numbering of its variables.
        std::string out;
        if (Output) {
            out = "Revised Simplex";
            out += kCrLf;
            out += kCrLf;
            out += kCrLf;
            out += "Linear Matrix:";
            out += kCrLf;
            out += kCrLf;
            for (int64_t i = 1; i <= m; ++i) {
                for (int64_t j = 1; j <= n; ++j) {
                    const double c = Coefficients(i, j);
                    if (c == 0.0) continue;
                    out += c > 0.0 ? "+" : "-";
                    out += valueText(std::fabs(c));
                    out += "X";
                    out += indexText(j);
                    out += "  ";
                }
                out += i <= k1 ? "<=  " : (i <= k1 + k2 ? "=  " : ">=  ");
                out += valueText(RHS(i));
                out += kCrLf;
            }
            out += kCrLf;
            out += kCrLf;
            out += "Variables:";
            out += kCrLf;
            out += kCrLf;
            out += "User variables from 1 to" + detail::strInt(n) + kCrLf;
            if (k1 != 0) out += "Free variables from " + detail::strInt(n + 1) + " to " + detail::strInt(n + k1) + kCrLf;
            if (k3 != 0)
                out += "Residual variables from " + detail::strInt(n + k1 + 1) + " to " + detail::strInt(n + k1 + k3) +
                       kCrLf;
            if (m != k1)
                out += "Artificial variables from " + detail::strInt(L + 1) + " to " + detail::strInt(W) + kCrLf;
            *Output = out;
        }

        const Answer a = solveChecked(Coefficients, Objectives, RHS, sh);
        switch (a.status) {
            case Status::Unbounded: Msg = "Unlimited solution"; return false;
            case Status::IterationLimit: Msg = "Iteration limit reached"; return false;
            case Status::Infeasible: Msg = "No feasible solution"; return false;
            case Status::Optimal: break;
        }

        // Second stage: basic variables, duals of the "<=" rows, objective.
        const double obj = std::floor(a.objective * 10000000.0 + 0.5) / 10000000.0;
        if (Output) {
            out = kCrLf;
            out += kCrLf;
            out += "Solution:";
            out += kCrLf;
            out += kCrLf;
            out += "Primals";
            out += kCrLf;
            bool slackHeader = false;
            for (int64_t j = 1; j <= L; ++j) {
                if (!a.basic[j]) continue;
                if (j > n && !slackHeader) {
                    out += kCrLf;
                    out += "Surplus/Slack";
                    out += kCrLf;
                    slackHeader = true;
                }
                out += "X" + indexText(j) + " = " + valueText(round7(a.value[j])) + kCrLf;
            }
            if (k1 != 0) {
                out += kCrLf;
                out += "Duals";
                out += kCrLf;
                for (int64_t i = 1; i <= k1; ++i) out += "b" + indexText(i) + " = " + valueText(round7(a.dual[i])) + kCrLf;
            }
            out += kCrLf;
            out += "Objective function (Z): " + valueText(obj);
            *Output += out;
        }

        Msg = "Optimal solution found";
        Solution.redim(0, static_cast<int32_t>(R));
        for (int64_t j = 1; j <= L; ++j)
            if (a.basic[j]) Solution(j) = a.value[j];
        ObjFunction = obj;
        return true;
    } catch (...) {
        const OrvelError e = detail::toOrvelError(std::current_exception());
        std::string lines = std::string("Internal Error!") + kCrLf + " Number: " + detail::strInt(e.number()) + kCrLf +
                            " Description: " + e.description() + kCrLf + " Source: " + e.source();
        if (Output) *Output += std::string(kCrLf) + kCrLf + lines;
        Msg = lines;
        return false;
    }
}

}  // namespace

bool Orvel::LP_SimplexMethod(const Array2<double>& Coefficients, const Array<double>& Objectives,
                             const Array<double>& RHS, const Array<int32_t>& MD, const bool& Maximize,
                             std::string& Msg, std::string& Output, Array<double>& Solution,
                             double& ObjFunction) {
    return solveProgramme(Coefficients, Objectives, RHS, MD, Maximize, Msg, &Output, Solution, ObjFunction);
}

bool Orvel::LP_SimplexMethod(const Array2<double>& Coefficients, const Array<double>& Objectives,
                             const Array<double>& RHS, const Array<int32_t>& MD, const bool& Maximize,
                             std::string& Msg, Array<double>& Solution, double& ObjFunction) {
    return solveProgramme(Coefficients, Objectives, RHS, MD, Maximize, Msg, nullptr, Solution, ObjFunction);
}

}  // namespace calvix
