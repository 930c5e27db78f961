// Two-phase simplex on a full tableau (Dantzig's entering rule, first index on ties, 1E-07 zeroing),
// with its plain-text report. An answer is reported only as these checks, in this order, bear it
// out on the programme as given (solveChecked); each point is judged as its tableau holds it and,
// where that fails, as its basis gives it worked out afresh (Judge::pointOf).
// 1. The first solve. Its optimum stands when the point meets every row to 1E-07 of the row's
//    scale (meetsEveryRow) and the duals of its final basis, worked out afresh on the rows divided
//    by their largest coefficient, prove it (Judge::proves): no reduced cost below -1E-09 of the
//    largest cost, the cost at most 1E-07 above their b.y, and neither below nor above their
//    clipped bound (duals clipped to their rows' signs, each cheaper direction counted at its
//    column's ceiling: a true bound whatever the duals) by more than 1E-07, or else within that of
//    the clipped bound of a basis pivoted to from the final one; 1E-07 of the bound's own size.
// 2. Any other outcome: the second solve, on the rows divided by their largest coefficient and
//    the objective scaled to a largest cost of kObjectiveTop, judged as in 1.
// 3. The third solve, each phase's end looked at on a tableau formed afresh, unless both solves
//    found the programme infeasible or both unlimited, the second's ray alone is borne out on
//    the programme as given (Judge::provesUnlimited), a point held is proven or within 1E-07 of
//    the best clipped bound by that bound's own size (weigh without the Judge), or the second
//    solve ran out of pivots.
// 4. weigh: of the points that meet every row the cheapest stands, optimal when proven in 1 or
//    within 1E-07 of the best clipped bound either way; else a rescaled solve's "Unlimited"
//    stands; else it is optimal when a basis pivoted to from its own proves it (Judge::confirms),
//    and unconfirmed otherwise. With no such point: a rescaled solve's "Unlimited", the last
//    solve's "Iteration limit reached", else "No feasible solution".
// 5. Unconfirmed, infeasible or out of pivots: nearestByTerms, a point within 1E-07 of a bound the
//    exact duals of a basis prove, relative to the larger of the bound's size and the terms the
//    cost and the bound sum, so that an optimum of 0 is judged by its terms; a basis whose duals
//    pass but whose point breaks a row adds the point dual pivots reach (Judge::dualPivots).
// 6. Still unconfirmed: the duals of the point's own basis, or of one pivoted to from it, bound
//    it as in 4 (Judge::pointBasisProves).
// 7. Still "No feasible solution": a point a phase one ended on that meets every row makes it
//    "Optimal solution not confirmed".
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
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
constexpr double kRowTol = 1E-07;   // of a row's scale, for the check of an answer
constexpr double kCostTol = 1E-09;  // of the objective row's scale, for the same check
// How far from a bound the duals prove, either way, a point may cost and be reported optimal, as
// close as the row check holds the rows: of the bound's own size (closeToBound), and, where that
// confirms no point, of the larger of that and the terms the cost and the bound sum (nearBound).
constexpr double kBoundTol = 1E-07;
// The largest cost in the second solve: there the tableau's 1E-07 is the check's 1E-09 of the
// objective row's scale, so a cost the check counts is one the tableau sees.
constexpr double kObjectiveTop = 100;
// How far a direction found unlimited may break a row or let a value fall, of the terms involved:
// rounding only.
constexpr double kRayTol = 1E-09;

std::string valueText(double v) { return detail::formatNumber(v, "####0.0###"); }
std::string indexText(int64_t j) { return detail::formatNumber(static_cast<double>(j), "##."); }
double round7(double v) { return std::floor(v * 10000000.0 + 0.5) / 10000000.0; }

// Storage that the solves on one thread reuse: a solve's large buffers keep their place for the
// next solve, rather than being handed back and taken again, which trims and regrows the heap
// around every solve. Each thread has its own; a solve uses it only while it runs.
struct Scratch {
    std::vector<double> tableau, start, basis, rows;
};

Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

// The entries, all 0 to begin with, in `storage`.
class Tableau {
public:
    Tableau(int64_t rows, int64_t cols, std::vector<double>& storage)
        : cols_(cols + 1), t_(storage), clean_(rows + 1, false) {
        t_.assign(static_cast<size_t>((rows + 1) * (cols + 1)), 0.0);
    }
    double& operator()(int64_t i, int64_t j) { return t_[i * cols_ + j]; }
    double* row(int64_t i) { return &t_[i * cols_]; }
    std::vector<bool>& clean() { return clean_; }
    const std::vector<double>& entries() const { return t_; }

private:
    int64_t cols_;
    std::vector<double>& t_;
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

// rp[j] /= piv for j = 1..R; false when an entry is not finite. Two entries at a time where the
// processor has the instructions, each rounded exactly as one at a time.
bool divideRow(double* rp, double piv, int64_t R) {
    int64_t j = 1;
    bool finite = true;
#if defined(__SSE2__)
    const __m128d p = _mm_set1_pd(piv), most = _mm_set1_pd(std::numeric_limits<double>::max());
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
    __m128d ok = _mm_castsi128_pd(_mm_set1_epi64x(-1));
    for (; j + 1 <= R; j += 2) {
        const __m128d v = _mm_div_pd(_mm_loadu_pd(rp + j), p);
        ok = _mm_and_pd(ok, _mm_cmple_pd(_mm_and_pd(v, magnitude), most));
        _mm_storeu_pd(rp + j, v);
    }
    finite = _mm_movemask_pd(ok) == 3;
#endif
    for (; j <= R; ++j) {
        rp[j] = rp[j] / piv;
        finite &= std::fabs(rp[j]) <= std::numeric_limits<double>::max();
    }
    return finite;
}

// dst[k] -= f * src[k] for k = 0..count-1. Two entries at a time where the processor has the
// instructions, each rounded exactly as one at a time.
void subtractScaled(double* dst, const double* src, double f, int64_t count) {
    int64_t k = 0;
#if defined(__SSE2__)
    const __m128d g = _mm_set1_pd(f);
    for (; k + 2 <= count; k += 2)
        _mm_storeu_pd(dst + k, _mm_sub_pd(_mm_loadu_pd(dst + k), _mm_mul_pd(g, _mm_loadu_pd(src + k))));
#endif
    for (; k < count; ++k) dst[k] -= f * src[k];
}

// Solves M X = X in place by Gaussian elimination with partial pivoting: M is m x m and X m x
// width, both by rows. False for a singular M.
bool solveSquare(std::vector<double>& M, int64_t m, std::vector<double>& X, int64_t width) {
    for (int64_t c = 0; c < m; ++c) {
        int64_t p = c;
        for (int64_t r = c + 1; r < m; ++r)
            if (std::fabs(M[r * m + c]) > std::fabs(M[p * m + c])) p = r;
        if (!(M[p * m + c] != 0.0)) return false;
        if (p != c) {
            std::swap_ranges(&M[p * m], &M[p * m] + m, &M[c * m]);
            std::swap_ranges(&X[p * width], &X[p * width] + width, &X[c * width]);
        }
        for (int64_t r = c + 1; r < m; ++r) {
            const double f = M[r * m + c] / M[c * m + c];
            if (f == 0.0) continue;
            subtractScaled(&M[r * m + c], &M[c * m + c], f, m - c);
            subtractScaled(&X[r * width], &X[c * width], f, width);
        }
    }
    for (int64_t c = m - 1; c >= 0; --c) {
        double* x = &X[c * width];
        for (int64_t k = c + 1; k < m; ++k) {
            const double f = M[c * m + k];
            if (f == 0.0) continue;
            subtractScaled(x, &X[k * width], f, width);
        }
        for (int64_t j = 0; j < width; ++j) x[j] /= M[c * m + c];
    }
    return true;
}

// Untrusted: a step a tableau pivots have carried along is not trusted to take, longer than
// kHugeStep times the largest right-hand side set up or on a pivot below kSmallPivot (see runPhase).
enum class StepResult { Pivoted, Optimal, Unbounded, Untrusted };
constexpr double kHugeStep = 1E+06;
constexpr double kSmallPivot = 1E-05;

// How far a phase's end on a tableau formed afresh is looked at again: at most this many times a
// phase (rounding can otherwise swing a drifted tableau between two ends for ever), and in the
// last phase, pivots on reduced costs down to kPolishTol, each on a tableau formed afresh, at most
// one per row.
constexpr int kRefreshesPerPhase = 8;
constexpr double kPolishTol = 1E-09;

// The Judge's own pivots (see Judge::pivotedBasisProves and Judge::dualPivots) are taken only on an
// entry above this share of the largest in its column or row: smaller ones are rounding.
constexpr double kLeastPivot = 1E-09;

struct Simplex {
    int64_t m, n, k1, k2, k3, W, R, L;
    Scratch& work;
    Tableau T;
    std::vector<int64_t> B;
    // The tableau as set up, kept to form the tableau of a basis afresh (see refresh); empty where
    // none is kept.
    std::vector<double>& start;
    // The most negative entry of an objective row that counts as 0: kTol, but kPolishTol while
    // the last phase is polished.
    double enterTol = kTol;
    // Whether a phase's end is looked at again on the tableau formed afresh (see runPhase).
    bool checkEnds = false;
    // The column whose entry found the cost falling without end.
    int64_t rayColumn = 0;
    // Steps longer than this are not taken on a tableau that pivots may have drifted (see runPhase).
    double hugeStep = std::numeric_limits<double>::infinity();
    // The pivot column as it was before a pivot, 1..m+2.
    std::vector<double> column;

    Simplex(int64_t m_, int64_t n_, int64_t k1_, int64_t k2_, int64_t k3_)
        : m(m_), n(n_), k1(k1_), k2(k2_), k3(k3_), W(n_ + m_ + k3_), R(W + 1), L(n_ + k1_ + k3_),
          work(scratch()), T(m_ + 2, W + 1, work.tableau), B(m_ + 3, 0), start(work.start), column(m_ + 3) {
        start.clear();
    }

    void pivot(int64_t p, int64_t q) {
        const double piv = T(p, q);
        for (int64_t i = 1; i <= m + 2; ++i) column[i] = T(i, q);
        double* rp = T.row(p);
        auto& clean = T.clean();
        for (int64_t i = 1; i <= m + 2; ++i) {
            if (i == p) continue;
            const double tiq = column[i];
            // A row already free of sub-tolerance entries is unchanged by a zero multiplier.
            if (tiq == 0.0 && clean[i]) continue;
            double* ri = T.row(i);
            // Column q is updated too and reset below.
            if (!eliminate(ri, rp, tiq, piv, R)) detail::raise(fault::Overflow);
            clean[i] = true;
        }
        if (!divideRow(rp, piv, R)) detail::raise(fault::Overflow);
        clean[p] = false;  // the divided row may hold small entries again
        for (int64_t i = 1; i <= m + 2; ++i) T(i, q) = 0.0;
        T(p, q) = 1.0;
        B[p] = q;
    }

    // The sum of the values of the artificial columns in the basis.
    double artificialSum() {
        double v = 0;
        for (int64_t i = 1; i <= m; ++i)
            if (B[i] > L) v += std::fabs(T(i, R));
        return v;
    }

    // Forms the tableau of the basis afresh from the one set up: its rows are the starting rows
    // times the inverse of the basis columns, its objective rows the starting ones less their
    // basic entries times those rows, so the rounding a tableau carried along builds up from pivot
    // to pivot is gone. A basis found singular keeps the tableau as it is.
    void refresh() {
        const int64_t cols = R + 1;  // a stored row: columns 0..R
        const auto at = [&](int64_t i, int64_t j) { return start[static_cast<size_t>(i * cols + j)]; };
        std::vector<double>& M = work.basis;
        std::vector<double>& X = work.rows;
        M.resize(static_cast<size_t>(m * m));
        X.resize(static_cast<size_t>(m * R));
        for (int64_t r = 0; r < m; ++r) {
            for (int64_t k = 0; k < m; ++k) M[r * m + k] = at(r + 1, B[k + 1]);
            for (int64_t j = 0; j < R; ++j) X[r * R + j] = at(r + 1, j + 1);
        }
        if (!solveSquare(M, m, X, R)) return;
        for (double v : X)
            if (!std::isfinite(v)) return;
        // Entries below tol, and those of the basic columns, are 0.
        const auto zeroRounding = [&](double* row, double tol) {
            for (int64_t j = 1; j <= R; ++j)
                if (std::fabs(row[j]) < tol) row[j] = 0.0;
            for (int64_t k = 1; k <= m; ++k) row[B[k]] = 0.0;
        };
        for (int64_t i = 1; i <= m; ++i) {
            double* row = T.row(i);
            std::copy(&X[(i - 1) * R], &X[(i - 1) * R] + R, row + 1);
            zeroRounding(row, kTol);
            row[B[i]] = 1.0;
        }
        for (int64_t r = m + 1; r <= m + 2; ++r) {
            double* row = T.row(r);
            for (int64_t j = 1; j <= R; ++j) row[j] = at(r, j);
            for (int64_t k = 1; k <= m; ++k) {
                const double f = at(r, B[k]);
                if (f == 0.0) continue;
                subtractScaled(row + 1, &X[(k - 1) * R], f, R);
            }
            zeroRounding(row, std::min(kTol, enterTol));
        }
        std::fill(T.clean().begin(), T.clean().end(), true);
    }

    // Moves the right-hand side of the row whose artificial is basic in tableau row i so that
    // the artificial's value is 0, in the tableau set up as well when one is kept.
    void moveRightHandSide(int64_t i) {
        if (start.empty()) return;
        const int64_t r = B[i] - n - k3, cols = R + 1;
        start[static_cast<size_t>(r * cols + R)] -= T(i, R) * start[static_cast<size_t>(r * cols + B[i])];
    }

    // One pivot step on objective row r. Dantzig's rule: the first most negative entry enters, the
    // first row of smallest ratio leaves. With `bland` (only after a basis has repeated, i.e. the
    // programme cycles) the first negative entry enters and ties leave by smallest basic column.
    StepResult step(int64_t r, bool bland, bool& degenerate, bool guard = false) {
        int64_t q = 0;
        double runMin = -enterTol;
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
        if (ratio == kBig) {
            rayColumn = q;
            return StepResult::Unbounded;
        }
        if (guard && (ratio > hugeStep || T(p, q) < kSmallPivot)) return StepResult::Untrusted;
        degenerate = ratio == 0.0;
        pivot(p, q);
        return StepResult::Pivoted;
    }

    // Pivots until the phase ends. Bases met during a run of degenerate pivots are remembered; a
    // repeat means the rules cycle, and the phase finishes under Bland's rule, which cannot cycle.
    // A programme that does not cycle never repeats a basis and gets exactly the pivots above.
    // Where the tableau as set up is kept, phase one ends once the artificials' values are below
    // the tolerance, as rounding that pivots built up can leave entries that would pivot on. With
    // checkEnds, rounding is not trusted to end a phase either: an end is looked at again on the
    // tableau formed afresh (up to kRefreshesPerPhase times), and the last phase's optimum is
    // polished (see kPolishTol) under Bland's rule. Where the tableau is kept, a step longer than
    // hugeStep, or on a pivot below kSmallPivot, on a tableau pivots have carried along is taken
    // only after the tableau is formed afresh: along a direction that lowers the cost without end,
    // rounding can leave entries just above the tolerance that pivot the values out to 1E+10 and
    // beyond, where nothing can be judged, and a step need not look long to start that.
    StepResult runPhase(int64_t r) {
        const int64_t cap = 50 * (m + W) + 1000;
        const bool kept = !start.empty();
        const bool checked = kept && checkEnds;
        std::set<std::vector<int64_t>> seen;
        bool bland = false, fresh = true, polishing = false;
        int refreshes = 0;
        int64_t polishLeft = m;
        for (int64_t k = 0; k < cap; ++k) {
            bool degenerate = false;
            const bool met = kept && r == m + 1 && artificialSum() <= kTol;
            StepResult s = met ? StepResult::Optimal : step(r, bland, degenerate, kept && !fresh);
            if (s == StepResult::Untrusted) {
                refresh();
                fresh = true;
                continue;
            }
            if (s == StepResult::Pivoted && polishing) {
                refresh();
                fresh = true;
                if (--polishLeft > 0) continue;
                s = StepResult::Optimal;
            }
            if (s != StepResult::Pivoted) {
                // A polished optimum stays one: a cheaper direction that small is no ray.
                if (polishing) {
                    enterTol = kTol;
                    return StepResult::Optimal;
                }
                if (checked && !fresh && ++refreshes <= kRefreshesPerPhase) {
                    refresh();
                    fresh = true;
                    continue;
                }
                if (checked && s == StepResult::Optimal && r == m + 2) {
                    polishing = bland = true;
                    enterTol = kPolishTol;
                    refresh();
                    continue;
                }
                return s;
            }
            fresh = false;
            if (bland) continue;
            if (!degenerate) {
                seen.clear();
            } else if (!seen.insert(B).second) {
                bland = true;
            }
        }
        enterTol = kTol;
        return StepResult::Pivoted;  // still pivoting: the cap was reached
    }
};

OrvelError badInput(const char* text) { return OrvelError(fault::InvalidCall, "Orvel.LP_SimplexMethod", text); }

// Unconfirmed: a point that meets every row but costs more than any duals found show the
// optimum can cost.
enum class Status { Optimal, Infeasible, Unbounded, IterationLimit, Unconfirmed };

// What one solve found: the values of the basic columns among 1..L (0 elsewhere), the duals of
// the "<=" rows and the objective, all in the terms of the programme as given; and, for an
// optimum of the tableau, how the programme as given bears it out.
struct Answer {
    Status status = Status::Optimal;
    std::vector<double> value;  // 0..R
    std::vector<bool> basic;    // 0..L
    std::vector<double> dual;   // 1..k1
    std::vector<int64_t> basis;  // 1..m: the tableau column basic in each row
    int64_t ray = 0;             // for "Unbounded": the column that would enter, its basis in `basis`
    double objective = 0;       // s * the minimised objective, before rounding
    bool feasible = false;      // meets every row
    bool proven = false;        // feasible, and its basis proves it optimal
    // The clipped bound of the basis's duals (see Duals::clipped), a lower bound on the minimised
    // objective whatever the answer, and the rounding its sum may hold.
    double clippedBound = -std::numeric_limits<double>::infinity();
    double clippedBoundRounding = 0;
};

// The coefficients as given, by rows, read once from the caller's array: (i, j) for i = 1..m,
// j = 1..n, unchecked.
class Rows {
public:
    // A row's coefficients lie next to each other in the caller's array: its ends are read checked
    // and the row copied whole.
    Rows(const Array2<double>& Coefficients, int64_t m, int64_t n) : n_(n) {
        if (n <= 0) return;
        v_.reserve(static_cast<size_t>(m * n));
        for (int64_t i = 1; i <= m; ++i) {
            const double* first = &Coefficients(i, 1);
            (void)Coefficients(i, n);
            v_.insert(v_.end(), first, first + n);
        }
    }
    double operator()(int64_t i, int64_t j) const { return v_[static_cast<size_t>((i - 1) * n_ + j - 1)]; }
    const std::vector<double>& values() const { return v_; }  // by rows

private:
    int64_t n_;
    std::vector<double> v_;
};

struct Shape {
    int64_t m, n, k1, k2, k3;
    double s;
};

// The second solve's divisors: each row's largest coefficient magnitude (1 for a row of zeros),
// and the objective's, which brings its largest cost to kObjectiveTop (1 when every cost is 0).
struct Divisors {
    std::vector<double> row;  // 1..m
    double objective = 1;
};

// Whether x (the answer's columns 1..n) meets every row to 1E-07 of the row's scale: the largest
// of its right-hand side and its terms; and x >= 0 to 1E-07 of its largest value.
bool meetsEveryRow(const Rows& Coefficients, const Array<double>& RHS, const Shape& sh,
                   const Answer& a) {
    double largest = 0;
    for (int64_t j = 1; j <= sh.n; ++j) largest = std::max(largest, std::fabs(a.value[j]));
    for (int64_t j = 1; j <= sh.n; ++j)
        if (!(a.value[j] >= -kRowTol * largest)) return false;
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

// The answer a tableau ended on at an optimum.
Answer answerOf(Simplex& S, const Shape& sh, const Divisors* divisors) {
    const int64_t m = sh.m, n = sh.n, k1 = sh.k1, k2 = sh.k2;
    const double s = sh.s;
    auto& T = S.T;
    Answer a;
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
    a.basis.assign(S.B.begin(), S.B.begin() + (m + 1));
    if (divisors) {
        // Slack and surplus of a divided row are the row's own divided; its dual is multiplied,
        // and the duals and objective of a divided objective are divided.
        const std::vector<double>& d = divisors->row;
        for (int64_t i = 1; i <= k1; ++i) {
            a.value[n + i] *= d[i];
            a.dual[i] = a.dual[i] / d[i] * divisors->objective;
        }
        for (int64_t i = k1 + k2 + 1; i <= m; ++i) a.value[n + i - k2] *= d[i];
        a.objective *= divisors->objective;
    }
    return a;
}

// The two phases on a tableau set up; the basis the last phase starts from (phase one's end, where
// it met the rows) is added to `starts`, entries 0..m.
Answer runPhases(Simplex& S, const Rows& Coefficients, const Array<double>& RHS, const Shape& sh,
                 const Divisors* divisors, std::vector<int64_t>& starts) {
    const int64_t m = sh.m, n = sh.n, k1 = sh.k1;
    auto& T = S.T;
    Answer a;
    const auto ended = [&](StepResult r) {
        if (r == StepResult::Unbounded) {
            a.status = Status::Unbounded;
            a.ray = S.rayColumn;
            a.basis.assign(S.B.begin(), S.B.begin() + (m + 1));
            a.value.assign(static_cast<size_t>(S.R + 1), 0.0);
        } else if (r == StepResult::Pivoted) a.status = Status::IterationLimit;
        else return false;
        return true;
    };
    if (m != k1) {
        if (ended(S.runPhase(m + 1))) return a;
        // An artificial left above the tolerance ends the solve unless the point meets every row
        // of the programme as given all the same, to the row check's tolerance, as rows that leave
        // room only that narrow can. Its row's right-hand side is then moved by the artificial's
        // value, which sets it to 0 and changes no other value, and it leaves the basis as the
        // others do.
        bool residue = false;
        Answer point;
        point.value.assign(static_cast<size_t>(S.R + 1), 0.0);
        for (int64_t i = 1; i <= m; ++i) {
            if (S.B[i] <= n) point.value[S.B[i]] = T(i, S.R);
            if (S.B[i] > S.L && T(i, S.R) > kTol) residue = true;
        }
        if (residue && !meetsEveryRow(Coefficients, RHS, sh, point)) {
            a.status = Status::Infeasible;
            return a;
        }
        for (int64_t i = 1; i <= m; ++i) {
            if (S.B[i] <= S.L) continue;
            if (T(i, S.R) > kTol) {
                S.moveRightHandSide(i);
                T(i, S.R) = 0.0;
            }
            for (int64_t j = 1; j <= S.L; ++j)
                if (std::fabs(T(i, j)) > kTol) {
                    S.pivot(i, j);
                    break;
                }
        }
    }
    starts.insert(starts.end(), S.B.begin(), S.B.begin() + (m + 1));
    if (ended(S.runPhase(m + 2))) return a;
    return answerOf(S, sh, divisors);
}

// Solves the programme on a full tableau. With divisors, row i is solved as divided by
// divisors->row[i] and the objective as divided by divisors->objective; the answer's slacks,
// duals and objective are turned back into the programme as given. With divisors the tableau as
// set up is kept, and with checkEnds each phase's end is looked at on a tableau formed afresh
// (see Simplex::runPhase).
Answer solveTableau(const Rows& Coefficients, const Array<double>& Objectives, const Array<double>& RHS,
                    const Shape& sh, std::vector<int64_t>& starts, const Divisors* divisors,
                    bool checkEnds = false) {
    const int64_t m = sh.m, n = sh.n, k1 = sh.k1, k2 = sh.k2, k3 = sh.k3;
    const double s = sh.s;
    Simplex S(m, n, k1, k2, k3);
    auto& T = S.T;
    for (int64_t i = 1; i <= m; ++i) {
        const double d = divisors ? divisors->row[i] : 1.0;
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
    if (divisors)
        for (int64_t j = 1; j <= n; ++j) T(m + 2, j) = s * Objectives(j) / divisors->objective;
    else
        for (int64_t j = 1; j <= n; ++j) T(m + 2, j) = s * Objectives(j);
    if (divisors) {
        S.start = T.entries();
        double top = 1;
        for (int64_t i = 1; i <= m; ++i) top = std::max(top, std::fabs(T(i, S.R)));
        S.hugeStep = kHugeStep * top;
    }
    S.checkEnds = checkEnds;
    return runPhases(S, Coefficients, RHS, sh, divisors, starts);
}

Divisors divisorsOf(const Rows& Coefficients, const Array<double>& Objectives, const Shape& sh) {
    Divisors d;
    d.row.assign(static_cast<size_t>(sh.m + 1), 1.0);
    for (int64_t i = 1; i <= sh.m; ++i) {
        double big = 0;
        for (int64_t j = 1; j <= sh.n; ++j) big = std::max(big, std::fabs(Coefficients(i, j)));
        if (big > 0 && std::isfinite(big)) d.row[i] = big;
    }
    double big = 0;
    for (int64_t j = 1; j <= sh.n; ++j) big = std::max(big, std::fabs(Objectives(j)));
    if (big > 0 && std::isfinite(big)) d.objective = big / kObjectiveTop;
    return d;
}

// For each column, the most it can be at any point meeting the rows, from the rows whose
// coefficients all have the sign that caps it (a "<=" row of no negative coefficient, and the
// like); infinite where no row caps it.
std::vector<double> columnCeilings(const Rows& Coefficients, const Array<double>& RHS,
                                   const Shape& sh) {
    std::vector<double> top(static_cast<size_t>(sh.n + 1), std::numeric_limits<double>::infinity());
    for (int64_t i = 1; i <= sh.m; ++i) {
        bool noneBelow = true, noneAbove = true;
        for (int64_t j = 1; j <= sh.n; ++j) {
            noneBelow &= Coefficients(i, j) >= 0.0;
            noneAbove &= Coefficients(i, j) <= 0.0;
        }
        // The row as sign * a.x <= sign * b with sign * a >= 0, when it can be put so.
        const bool le = i <= sh.k1, eq = !le && i <= sh.k1 + sh.k2;
        const double sign = (le || eq) && noneBelow ? 1.0 : (eq || !le) && noneAbove ? -1.0 : 0.0;
        if (sign == 0.0) continue;
        const double most = std::max(0.0, sign * RHS(i));
        for (int64_t j = 1; j <= sh.n; ++j)
            if (sign * Coefficients(i, j) > 0.0)
                top[j] = std::min(top[j], most / (sign * Coefficients(i, j)));
    }
    return top;
}

// The rounding a sum of terms adding up to `terms` in magnitude may hold.
double sumRounding(const Shape& sh, double terms) {
    return static_cast<double>(sh.m + 1) * std::numeric_limits<double>::epsilon() * terms;
}

// Whether a cost is at most kBoundTol above a lower bound on it, relative to the bound's own size,
// beyond what the sums may hold in rounding: the measure every check but nearestByTerms asks, in
// which a bound of 0 leaves only the rounding. Whether the cost lies below the bound by more is
// each caller's own check.
bool closeToBound(double cost, double bound, double rounding) {
    return std::isfinite(bound) && cost - bound <= kBoundTol * std::fabs(bound) + rounding;
}

// Whether a cost is within kBoundTol of a bound on it, either way, relative to the largest of the
// bound's own size, the terms the cost sums and the terms the bound sums (sum of |c_j x_j|, sum of
// |b_i y_i|), beyond what those sums may hold in rounding: the measure nearestByTerms asks only
// where closeToBound confirms no point, so that an optimum of 0 is judged by its terms.
bool nearBound(const Shape& sh, double cost, double costTerms, double bound, double boundTerms) {
    if (!std::isfinite(bound) || !std::isfinite(boundTerms)) return false;
    const double size = std::max({std::fabs(bound), costTerms, boundTerms});
    return std::fabs(cost - bound) <= kBoundTol * size + sumRounding(sh, costTerms + boundTerms);
}

// What a basis's duals show, whatever point of it is judged.
struct Duals {
    bool cheapest = false;  // no column shows a cheaper direction
    double byRows = 0, byRowsTerms = 0;  // b.y, and its terms' magnitudes
    // The clipped bound: b.y with each dual given its row's sign, each cheaper direction counted
    // at its ceiling (minus infinity where none caps it), and its terms' magnitudes. A true bound
    // whatever the duals.
    double clipped = -std::numeric_limits<double>::infinity(), clippedTerms = 0;
    // The bound these duals are taken to prove, with the magnitudes of its terms: b.y where they
    // pass the reduced-cost check, whatever the clipped bound says; else the clipped bound.
    std::pair<double, double> provenBound() const {
        return cheapest ? std::pair{byRows, byRowsTerms} : std::pair{clipped, clippedTerms};
    }
};

// Judges the points of a programme's bases against the programme as given, with its rows divided
// by their largest coefficient so that a dual is in the objective's units whatever the row's
// scale. Neither the duals nor the values are read from a tableau, whose zeroing of entries below
// 1E-07 can hide a negative reduced cost or a broken row.
class Judge {
public:
    Judge(const Rows& Coefficients, const Array<double>& Objectives, const Array<double>& RHS,
          const Shape& sh, const std::vector<double>& rowScale)
        : sh_(sh), m_(sh.m), n_(sh.n), L_(sh.n + sh.k1 + sh.k3), a_(Coefficients.values()),
          b_(static_cast<size_t>(sh.m)), c_(static_cast<size_t>(sh.n + 1)), given_(static_cast<size_t>(sh.n + 1)),
          rowScale_(rowScale), coefficients_(Coefficients), rhs_(RHS) {
        for (int64_t i = 1; i <= m_; ++i) {
            for (int64_t j = 1; j <= n_; ++j) a_[(i - 1) * n_ + j - 1] /= rowScale[i];
            b_[i - 1] = RHS(i) / rowScale[i];
        }
        for (int64_t j = 1; j <= n_; ++j) {
            given_[j] = Objectives(j);
            c_[j] = sh.s * Objectives(j);
            costScale_ = std::max(costScale_, std::fabs(Objectives(j)));
        }
    }

    // The basis's point worked out afresh: the basic values solve the basis columns against the
    // right-hand sides (a slack's value turned back into its row as given), a value that rounding
    // puts below 0 is 0, and the objective is the point's cost. Empty when the basis is singular.
    std::optional<Answer> pointOf(const Answer& a) const {
        std::vector<double> M, x(b_);
        basisMatrix(a.basis, M, false);
        if (!solveSquare(M, m_, x, 1)) return std::nullopt;
        Answer p = a;
        std::fill(p.value.begin(), p.value.end(), 0.0);
        for (int64_t r = 0; r < m_; ++r) {
            const int64_t j = a.basis[static_cast<size_t>(r + 1)];
            if (!std::isfinite(x[r])) return std::nullopt;
            if (j > L_) continue;
            const double v = std::max(x[r], 0.0);
            p.value[j] = j <= n_ ? v : v * rowScale_[j <= n_ + sh_.k1 ? j - n_ : j - n_ + sh_.k2];
        }
        p.objective = 0;
        for (int64_t j = 1; j <= n_; ++j) p.objective += given_[j] * p.value[j];
        return p;
    }

    // The duals of the answer's basis: the basis transposed, times the duals, gives the basic
    // costs. Empty when the basis is singular or a dual not finite. With `exact`, a row whose
    // slack, surplus or artificial is basic has a dual of exactly 0 (see basisDuals), and the
    // basic columns' sums must be worked out as finely as the others'.
    std::optional<Duals> dualsOf(const Answer& a, bool exact = false) const {
        std::vector<double> y(static_cast<size_t>(m_));
        if (exact) {
            if (!basisDuals(a.basis, y)) return std::nullopt;
        } else {
            std::vector<double> M;
            basisMatrix(a.basis, M, true);
            for (int64_t r = 0; r < m_; ++r) y[r] = cost(a.basis[static_cast<size_t>(r + 1)]);
            if (!solveSquare(M, m_, y, 1)) return std::nullopt;
            for (double v : y)
                if (!std::isfinite(v)) return std::nullopt;
        }
        // Duals whose reduced costs pass bound the cost from below, so long as the sums are
        // worked out more finely than the tolerance: duals blown up by a basis that the tableau's
        // zeroing made (near) singular cancel in sums whose rounding would hide anything, and fail.
        const double unitRounding = sumRounding(sh_, 1.0), costTol = kCostTol * costScale_;
        Duals d;
        std::vector<double> clipped(y);
        for (int64_t i = 0; i < m_; ++i) {
            const int64_t row = i + 1;
            if (row <= sh_.k1) clipped[i] = std::min(y[i], 0.0);
            else if (row > sh_.k1 + sh_.k2) clipped[i] = std::max(y[i], 0.0);
            d.byRows += b_[i] * y[i];
            d.byRowsTerms += std::fabs(b_[i] * y[i]);
        }
        double bound = 0, terms = 0;
        for (int64_t i = 0; i < m_; ++i) {
            bound += b_[i] * clipped[i];
            terms += std::fabs(b_[i] * clipped[i]);
        }
        // Each negative reduced cost is counted at its column's ceiling where one caps it: the
        // reduced-cost tolerance below lets through a cheaper direction that can still matter
        // where the optimum is small beside its terms.
        for (int64_t j = 1; j <= n_ && std::isfinite(bound); ++j) {
            double reduced = c_[j], columnTerms = std::fabs(reduced);
            for (int64_t i = 0; i < m_; ++i) {
                const double term = a_[i * n_ + j - 1] * clipped[i];
                reduced -= term;
                columnTerms += std::fabs(term);
            }
            if (unitRounding * columnTerms > costTol)
                bound = -std::numeric_limits<double>::infinity();
            else if (reduced < 0.0) {
                const double ceiling = ceilingOf(j);
                // Where no row caps the column only rounding may be let through: a cheaper
                // direction the tolerance passes bounds nothing there.
                if (!std::isfinite(ceiling) && reduced >= -unitRounding * columnTerms) continue;
                bound += reduced * ceiling;
                terms += std::fabs(reduced * ceiling);
            }
        }
        d.clipped = bound;
        d.clippedTerms = terms;
        // A reduced cost passes down to -1E-09 of the objective row's scale (its largest cost).
        // A slack's is minus its row's dual, a surplus's its row's dual.
        std::vector<char> basic(static_cast<size_t>(n_ + m_ + sh_.k3 + 1), 0);  // columns 0..W
        for (int64_t r = 1; r <= m_; ++r) basic[static_cast<size_t>(a.basis[static_cast<size_t>(r)])] = 1;
        const auto passes = [&](double reduced, double columnTerms) {
            return reduced >= -costTol && unitRounding * columnTerms <= costTol;
        };
        d.cheapest = true;
        for (int64_t j = 1; j <= n_ && d.cheapest; ++j) {
            if (basic[static_cast<size_t>(j)] && !exact) continue;
            double reduced = c_[j], columnTerms = std::fabs(reduced);
            for (int64_t i = 0; i < m_; ++i) {
                const double term = a_[i * n_ + j - 1] * y[i];
                reduced -= term;
                columnTerms += std::fabs(term);
            }
            d.cheapest = passes(reduced, columnTerms);
        }
        for (int64_t j = n_ + 1; j <= L_ && d.cheapest; ++j) {
            if (basic[static_cast<size_t>(j)]) continue;
            const double dual = y[static_cast<size_t>(j <= n_ + sh_.k1 ? j - n_ - 1 : j - n_ + sh_.k2 - 1)];
            d.cheapest = passes(j <= n_ + sh_.k1 ? -dual : dual, std::fabs(dual));
        }
        return d;
    }

    // Sets the answer's bound from its basis's duals and whether they prove it optimal: no column
    // shows a cheaper direction, and the point costs what the duals bound (see closeToBound) and
    // what its objective says. A tableau whose values drifted from its basis can hold a point
    // that meets every row yet leaves a row of non-zero dual slack, and costs more than the bound.
    // Duals that pass bound the cost by b.y themselves; their bound clipped to the rows' signs,
    // looser by what the reduced costs' tolerance lets through, serves only where they fail.
    bool proves(const Duals& d, Answer& a) const {
        const double unitRounding = sumRounding(sh_, 1.0);
        double minimised = 0, costTerms = 0, cx = 0;
        for (int64_t j = 1; j <= n_; ++j) {
            minimised += c_[j] * a.value[j];
            costTerms += std::fabs(c_[j] * a.value[j]);
            cx += given_[j] * a.value[j];
        }
        if (std::isfinite(d.clipped) && unitRounding * d.clippedTerms <= kBoundTol * (costTerms + std::fabs(d.clipped))) {
            a.clippedBound = d.clipped;
            a.clippedBoundRounding = unitRounding * d.clippedTerms;
        }
        if (!d.cheapest) return false;
        const double rounding = unitRounding * (costTerms + d.byRowsTerms);
        if (!closeToBound(minimised, d.byRows, rounding) || rounding > kBoundTol * (costTerms + std::fabs(d.byRows)))
            return false;
        // The objective the report gives is the tableau's own, which drifts as its values can: it
        // must be the cost of the point.
        if (!(std::fabs(a.objective - cx) <= kBoundTol * std::fabs(d.byRows) + rounding)) return false;
        // b.y bounds the cost only where no reduced cost is below 0, and the check lets through
        // ones down to -1E-09 of the largest cost, which can be worth more than 1E-07 of a small
        // optimum: the point must be as close to a true bound, the clipped one that counts them
        // at their columns' ceilings, or else that of the duals of a basis pivoted to from this
        // one. A point that meets the rows only to their tolerance can also cost less than a true
        // bound, by more than 1E-07 of it where the optimum is small beside its terms: no
        // optimum either.
        if (clippedBoundWorkedOutFinely(d, costTerms) && costsLessThanClippedBound(d, minimised, rounding)) return false;
        const auto closeToClipped = [&](const Duals& t) { return closeToClippedBound(t, minimised, costTerms, rounding); };
        if (closeToClipped(d)) return true;
        return pivotedBasisProves(a, closeToClipped);
    }

    // Whether some duals' clipped bound proves point a: a is close to it either way (see
    // closeToClippedBound).
    auto clippedBoundProof(const Answer& a) const {
        double minimised = 0, costTerms = 0;
        for (int64_t j = 1; j <= n_; ++j) {
            minimised += c_[j] * a.value[j];
            costTerms += std::fabs(c_[j] * a.value[j]);
        }
        const double rounding = sumRounding(sh_, costTerms);
        return [this, minimised, costTerms, rounding](const Duals& t) {
            return closeToClippedBound(t, minimised, costTerms, rounding);
        };
    }

    // Whether a point that meets every row, left unconfirmed by its own basis's duals, is proven
    // by those of a basis pivoted to from it (see pivotedBasisProves and proves).
    bool confirms(const Answer& a) const { return pivotedBasisProves(a, clippedBoundProof(a)); }

    // Whether a point that meets every row, confirmed by no basis a solve ended on or pivoted to,
    // is proven, as confirms asks, by the duals of its own basis (see pointBasis) or of a basis
    // pivoted to from that one: at a degenerate vertex, which met rows keep their slack, surplus
    // or artificial basic decides the duals, and pivots of zero step change them, not the point.
    bool pointBasisProves(const Answer& a) const {
        const std::optional<Answer> own = pointBasis(a);
        if (!own) return false;
        const auto proof = clippedBoundProof(a);
        const std::optional<Duals> d = dualsOf(*own, true);
        return (d && proof(*d)) || pivotedBasisProves(*own, proof);
    }

    // The basis of the point itself, which need not be the basis a solve ended on: a tableau that
    // carried its values along can hold the point of another vertex, and at a degenerate vertex a
    // solve can end with a column of cost above 0 basic at 0, whose duals prove nothing where
    // the point's own do. Its columns are the point's columns above 0 and the slack, surplus or
    // artificial of each row, but for one row per column among the rows the point meets (to the
    // row check's tolerance), picked by elimination with partial pivoting so that two rows nearly
    // parallel are not both picked. Empty where the point's columns are more than its met rows or
    // not independent on them.
    std::optional<Answer> pointBasis(const Answer& p) const {
        std::vector<int64_t> columns, met;
        for (int64_t j = 1; j <= n_; ++j)
            if (p.value[j] > 0.0) columns.push_back(j);
        for (int64_t i = 1; i <= m_; ++i) {
            double lhs = 0, scale = std::fabs(rhs_(i));
            for (int64_t j : columns) {
                const double term = coefficients_(i, j) * p.value[j];
                lhs += term;
                scale = std::max(scale, std::fabs(term));
            }
            const double room = i <= sh_.k1 ? rhs_(i) - lhs : i <= sh_.k1 + sh_.k2 ? 0.0 : lhs - rhs_(i);
            if (room <= kRowTol * scale) met.push_back(i);
        }
        const auto k = static_cast<int64_t>(columns.size()), rows = static_cast<int64_t>(met.size());
        if (k > rows) return std::nullopt;
        std::vector<double> M(static_cast<size_t>(rows * k));
        for (int64_t u = 0; u < rows; ++u)
            for (int64_t c = 0; c < k; ++c) M[static_cast<size_t>(u * k + c)] = a_[(met[u] - 1) * n_ + columns[c] - 1];
        std::vector<char> picked(static_cast<size_t>(rows), 0), held(static_cast<size_t>(m_ + 1), 0);
        for (int64_t c = 0; c < k; ++c) {
            int64_t best = -1;
            double largest = 0;
            for (int64_t u = 0; u < rows; ++u)
                if (!picked[u] && std::fabs(M[static_cast<size_t>(u * k + c)]) > largest) {
                    largest = std::fabs(M[static_cast<size_t>(u * k + c)]);
                    best = u;
                }
            if (best < 0) return std::nullopt;
            picked[best] = 1;
            held[static_cast<size_t>(met[best])] = 1;
            for (int64_t u = 0; u < rows; ++u) {
                if (picked[u]) continue;
                const double f = M[static_cast<size_t>(u * k + c)] / M[static_cast<size_t>(best * k + c)];
                if (f != 0.0) subtractScaled(&M[static_cast<size_t>(u * k + c)], &M[static_cast<size_t>(best * k + c)], f, k - c);
            }
        }
        Answer own;
        own.basis.assign(1, 0);
        own.basis.insert(own.basis.end(), columns.begin(), columns.end());
        for (int64_t i = 1; i <= m_; ++i)
            if (!held[static_cast<size_t>(i)]) own.basis.push_back(unitColumn(i));
        return own;
    }

    // Whether a basis reached by pivots from the answer's (at most 2m, the most negative reduced
    // cost beyond rounding entering) has duals that `proof` accepts. Any duals give a true bound
    // (see dualsOf), so the pivots need not be exact; the answer itself is left as it is.
    template <class Proof>
    bool pivotedBasisProves(const Answer& a, const Proof& proof) const {
        const double unitRounding = sumRounding(sh_, 1.0);
        const int64_t m = m_;
        Answer at;
        at.basis.assign(a.basis.begin(), a.basis.begin() + (m + 1));
        std::vector<double> M, y(static_cast<size_t>(m)), x(static_cast<size_t>(m)), col(static_cast<size_t>(m));
        for (int64_t pivots = 0; pivots < 2 * m; ++pivots) {
            basisMatrix(at.basis, M, true);
            for (int64_t r = 0; r < m; ++r) y[r] = cost(at.basis[static_cast<size_t>(r + 1)]);
            if (!solveSquare(M, m, y, 1)) return false;
            std::vector<char> basic(static_cast<size_t>(L_ + m_ + 1), 0);
            for (int64_t r = 1; r <= m; ++r) basic[static_cast<size_t>(at.basis[static_cast<size_t>(r)])] = 1;
            int64_t q = 0;
            double most = 0;
            for (int64_t j = 1; j <= L_; ++j) {
                if (basic[static_cast<size_t>(j)]) continue;
                double reduced = cost(j), terms = std::fabs(reduced);
                for (int64_t i = 0; i < m; ++i) {
                    const double t = entry(i + 1, j) * y[i];
                    reduced -= t;
                    terms += std::fabs(t);
                }
                if (!std::isfinite(reduced)) return false;
                if (reduced < -unitRounding * terms && reduced < most) {
                    most = reduced;
                    q = j;
                }
            }
            if (q == 0) break;
            basisMatrix(at.basis, M, false);
            std::vector<double> B(M);
            for (int64_t i = 0; i < m; ++i) {
                x[i] = b_[i];
                col[i] = entry(i + 1, q);
            }
            if (!solveSquare(M, m, x, 1) || !solveSquare(B, m, col, 1)) return false;
            double top = 0;
            for (double v : col) top = std::max(top, std::fabs(v));
            int64_t p = -1;
            double ratio = std::numeric_limits<double>::infinity();
            for (int64_t r = 0; r < m; ++r) {
                if (!(col[r] > kLeastPivot * top)) continue;
                const double v = std::max(x[r], 0.0) / col[r];
                if (v < ratio) {
                    ratio = v;
                    p = r;
                }
            }
            if (p < 0) return false;
            at.basis[static_cast<size_t>(p + 1)] = q;
            const std::optional<Duals> d = dualsOf(at);
            if (d && proof(*d)) return true;
        }
        return false;
    }

    // The duals of a basis (entries 1..m of `basis`) as y[0..m-1]: the basis transposed, times the
    // duals, gives the basic costs. A basic slack, surplus or artificial (cost 0, one entry of
    // +-1) makes its row's dual exactly 0, so only the other rows' duals are solved for, against
    // the basic columns of the programme: a dual that is 0 in exact arithmetic is 0 here too, not
    // the rounding of a solve. False when the basis is singular or a dual not finite.
    bool basisDuals(const std::vector<int64_t>& basis, std::vector<double>& y) const {
        y.assign(static_cast<size_t>(m_), 0.0);
        std::vector<char> fixed(static_cast<size_t>(m_), 0);
        std::vector<int64_t> columns, rows;
        for (int64_t r = 1; r <= m_; ++r) {
            const int64_t j = basis[static_cast<size_t>(r)];
            if (j <= n_) {
                columns.push_back(j);
                continue;
            }
            const int64_t row = unitRow(j) - 1;
            if (fixed[static_cast<size_t>(row)]) return false;
            fixed[static_cast<size_t>(row)] = 1;
        }
        for (int64_t i = 0; i < m_; ++i)
            if (!fixed[static_cast<size_t>(i)]) rows.push_back(i);
        const auto k = static_cast<int64_t>(columns.size());
        std::vector<double> M(static_cast<size_t>(k * k)), z(static_cast<size_t>(k));
        for (int64_t e = 0; e < k; ++e) {
            const int64_t j = columns[static_cast<size_t>(e)];
            for (int64_t u = 0; u < k; ++u) M[static_cast<size_t>(e * k + u)] = a_[rows[static_cast<size_t>(u)] * n_ + j - 1];
            z[static_cast<size_t>(e)] = c_[j];
        }
        if (!solveSquare(M, k, z, 1)) return false;
        for (int64_t u = 0; u < k; ++u) {
            if (!std::isfinite(z[static_cast<size_t>(u)])) return false;
            y[static_cast<size_t>(rows[static_cast<size_t>(u)])] = z[static_cast<size_t>(u)];
        }
        return true;
    }

    // The point of a basis reached from the answer's by dual simplex pivots (at most 2m), the first
    // that meets every row, with the "<=" rows' duals of that basis; empty when none is reached.
    // Where the answer's duals pass but its basis's point breaks a row (a basic value that the
    // tableau's zeroing let fall a hair below 0), the basic value furthest below 0 leaves, and of
    // the columns that would raise it the one of least reduced cost per unit enters, which keeps
    // the duals passing.
    std::optional<Answer> dualPivots(const Answer& a) const {
        const int64_t m = m_;
        Answer at = a;
        std::vector<double> M, transposed, x, y, u, along(static_cast<size_t>(L_ + 1));
        std::vector<char> basic(static_cast<size_t>(L_ + m_ + 1));
        for (int64_t pivots = 0; pivots < 2 * m; ++pivots) {
            basisMatrix(at.basis, M, false);
            basisMatrix(at.basis, transposed, true);
            x = b_;
            if (!solveSquare(M, m, x, 1) || !basisDuals(at.basis, y)) return std::nullopt;
            int64_t leaving = -1;
            double lowest = 0;
            for (int64_t r = 0; r < m; ++r)
                if (x[static_cast<size_t>(r)] < lowest) {
                    lowest = x[static_cast<size_t>(r)];
                    leaving = r;
                }
            if (leaving < 0) return std::nullopt;
            // The leaving row of the basis's inverse, times each column that is not basic.
            u.assign(static_cast<size_t>(m), 0.0);
            u[static_cast<size_t>(leaving)] = 1;
            if (!solveSquare(transposed, m, u, 1)) return std::nullopt;
            std::fill(basic.begin(), basic.end(), 0);
            for (int64_t r = 1; r <= m; ++r) basic[static_cast<size_t>(at.basis[static_cast<size_t>(r)])] = 1;
            double top = 0;
            for (int64_t j = 1; j <= L_; ++j) {
                double v = 0;
                if (!basic[static_cast<size_t>(j)])
                    for (int64_t i = 0; i < m; ++i) v += u[static_cast<size_t>(i)] * entry(i + 1, j);
                along[static_cast<size_t>(j)] = v;
                top = std::max(top, std::fabs(v));
            }
            int64_t entering = 0;
            double ratio = std::numeric_limits<double>::infinity();
            for (int64_t j = 1; j <= L_; ++j) {
                const double v = along[static_cast<size_t>(j)];
                if (!(v < -kLeastPivot * top)) continue;
                double reduced = cost(j);
                for (int64_t i = 0; i < m; ++i) reduced -= entry(i + 1, j) * y[static_cast<size_t>(i)];
                const double r = std::max(reduced, 0.0) / -v;
                if (r < ratio) {
                    ratio = r;
                    entering = j;
                }
            }
            if (entering == 0) return std::nullopt;
            at.basis[static_cast<size_t>(leaving + 1)] = entering;
            std::optional<Answer> p = pointOf(at);
            if (!p || !meetsEveryRow(coefficients_, rhs_, sh_, *p)) continue;
            if (!basisDuals(p->basis, y)) return std::nullopt;
            std::fill(p->basic.begin(), p->basic.end(), false);
            for (int64_t r = 1; r <= m; ++r)
                if (p->basis[static_cast<size_t>(r)] <= L_) p->basic[static_cast<size_t>(p->basis[static_cast<size_t>(r)])] = true;
            for (int64_t i = 1; i <= sh_.k1; ++i) p->dual[static_cast<size_t>(i)] = sh_.s * y[static_cast<size_t>(i - 1)] / rowScale_[i];
            p->feasible = true;
            return p;
        }
        return std::nullopt;
    }

    // Whether an unlimited answer is borne out on the programme as given: its basis's point meets
    // every row, and along the column that would enter (the basic values moving as the basis
    // columns solve for it) no value falls below 0, an artificial stays 0, every row holds and the
    // cost falls by more than rounding can account for.
    bool provesUnlimited(const Answer& a, const Rows& Coefficients, const Array<double>& RHS) const {
        if (a.status != Status::Unbounded || a.ray < 1 || a.ray > L_ || a.basis.size() != static_cast<size_t>(m_ + 1))
            return false;
        const std::optional<Answer> point = pointOf(a);
        if (!point || !meetsEveryRow(Coefficients, RHS, sh_, *point)) return false;
        std::vector<double> M, d(static_cast<size_t>(m_));
        basisMatrix(a.basis, M, false);
        for (int64_t i = 0; i < m_; ++i) d[i] = entry(i + 1, a.ray);
        if (!solveSquare(M, m_, d, 1)) return false;
        double top = 1;
        for (double v : d) {
            if (!std::isfinite(v)) return false;
            top = std::max(top, std::fabs(v));
        }
        std::vector<double> D(static_cast<size_t>(n_ + 1), 0.0);  // the direction's columns 1..n
        if (a.ray <= n_) D[a.ray] = 1;
        for (int64_t r = 0; r < m_; ++r) {
            const int64_t j = a.basis[static_cast<size_t>(r + 1)];
            const double v = -d[r];
            if (j > L_ ? std::fabs(v) > kRayTol * top : v < -kRayTol * top) return false;
            if (j <= n_) D[j] = std::max(v, 0.0);
        }
        const double longest = *std::max_element(D.begin(), D.end());
        for (int64_t i = 1; i <= m_; ++i) {
            // Of the row's terms along the direction, or of its largest coefficient times the
            // direction's longest step, whichever is larger: rounding leaves specks in columns
            // the direction does not take.
            double along = 0, terms = 0, widest = 0;
            for (int64_t j = 1; j <= n_; ++j) {
                const double t = Coefficients(i, j) * D[j];
                along += t;
                terms += std::fabs(t);
                widest = std::max(widest, std::fabs(Coefficients(i, j)));
            }
            const double slack = kRayTol * std::max(terms, widest * longest);
            if (i <= sh_.k1 ? along > slack : i <= sh_.k1 + sh_.k2 ? std::fabs(along) > slack : along < -slack)
                return false;
        }
        double fall = 0, terms = 0;
        for (int64_t j = 1; j <= n_; ++j) {
            fall += c_[j] * D[j];
            terms += std::fabs(c_[j] * D[j]);
        }
        return fall < -kBoundTol * terms;
    }

private:
    // Whether the duals' clipped bound is worked out finely enough to judge a point by.
    bool clippedBoundWorkedOutFinely(const Duals& t, double costTerms) const {
        return std::isfinite(t.clipped) && sumRounding(sh_, t.clippedTerms) <= kBoundTol * (costTerms + std::fabs(t.clipped));
    }
    // Whether the point costs less than the duals' clipped bound, beyond what rounding explains.
    bool costsLessThanClippedBound(const Duals& t, double minimised, double rounding) const {
        return t.clipped - minimised > kBoundTol * std::fabs(t.clipped) + sumRounding(sh_, t.clippedTerms) + rounding;
    }
    // Whether the point is close to the duals' clipped bound either way.
    bool closeToClippedBound(const Duals& t, double minimised, double costTerms, double rounding) const {
        return clippedBoundWorkedOutFinely(t, costTerms) && !costsLessThanClippedBound(t, minimised, rounding) &&
               closeToBound(minimised, t.clipped, sumRounding(sh_, t.clippedTerms) + rounding);
    }
    double cost(int64_t j) const { return j <= n_ ? c_[j] : 0.0; }
    // The row (1..m) of a slack, surplus or artificial column j, and its one entry there.
    int64_t unitRow(int64_t j) const { return j <= n_ + sh_.k1 ? j - n_ : j <= L_ ? j - n_ + sh_.k2 : j - n_ - sh_.k3; }
    // The slack, surplus or artificial column of row i (1..m): unitRow's inverse.
    int64_t unitColumn(int64_t i) const {
        return i <= sh_.k1 ? n_ + i : i <= sh_.k1 + sh_.k2 ? n_ + sh_.k3 + i : n_ + i - sh_.k2;
    }
    double unitEntry(int64_t j) const { return j <= n_ + sh_.k1 || j > L_ ? 1.0 : -1.0; }
    // The basis's columns (entries 1..m of `basis`) into M, m x m by rows: column r of the basis
    // as column r of M, or as its row r when `transposed`; entry() for each entry.
    void basisMatrix(const std::vector<int64_t>& basis, std::vector<double>& M, bool transposed) const {
        M.assign(static_cast<size_t>(m_ * m_), 0.0);
        const int64_t across = transposed ? 1 : m_, down = transposed ? m_ : 1;  // the steps of i and r
        for (int64_t r = 0; r < m_; ++r) {
            const int64_t j = basis[static_cast<size_t>(r + 1)];
            if (j > n_) {
                M[static_cast<size_t>((unitRow(j) - 1) * across + r * down)] = unitEntry(j);
                continue;
            }
            for (int64_t i = 0; i < m_; ++i) M[static_cast<size_t>(i * across + r * down)] = a_[i * n_ + j - 1];
        }
    }
    // Column j of the divided programme in row i: a coefficient, a slack (+1), a surplus (-1) or
    // an artificial (+1, cost 0: a row it stays basic in is redundant and takes dual 0).
    double entry(int64_t i, int64_t j) const {
        if (j <= n_) return a_[(i - 1) * n_ + j - 1];
        if (j <= n_ + sh_.k1) return i == j - n_ ? 1.0 : 0.0;
        if (j <= L_) return i == j - n_ + sh_.k2 ? -1.0 : 0.0;
        return i == j - n_ - sh_.k3 ? 1.0 : 0.0;
    }

    const Shape& sh_;
    int64_t m_, n_, L_;
    std::vector<double> a_, b_, c_, given_;  // divided coefficients by rows, divided right-hand sides, costs
    const std::vector<double>& rowScale_;
    // The columns' ceilings (see columnCeilings), worked out when first asked for.
    double ceilingOf(int64_t j) const {
        if (ceiling_.empty()) ceiling_ = columnCeilings(coefficients_, rhs_, sh_);
        return ceiling_[static_cast<size_t>(j)];
    }
    const Rows& coefficients_;
    const Array<double>& rhs_;
    mutable std::vector<double> ceiling_;
    double costScale_ = 0;
};

// The verdict of the solves (or of the first alone, when the rescaled ones faulted) from the
// points they hold: each solve's own, and where that failed a check the point of its basis worked
// out afresh. Of the points that meet every row the cheaper stands (the later on a tie). It is
// optimal when its basis proves it, when it is close to the best bound the bases' duals give (see
// closeToBound) and no cheaper than it by more, or, with `judge`, when the duals of a basis
// pivoted to from it bound it so (see Judge::confirms); its objective is then its own cost. `last` is the rescaled solves' verdict
// (one that found the programme unlimited, else the last), or the first's: "Unlimited" stands
// only when a rescaled solve finds it and no point is optimal; "No feasible solution" only when
// no solve holds a point that meets every row.
Answer weigh(std::vector<Answer>& points, const Answer& last, const Array<double>& Objectives, const Shape& sh,
             const Judge* judge = nullptr) {
    const auto minimised = [&](const Answer& a) {
        double v = 0;
        for (int64_t j = 1; j <= sh.n; ++j) v += sh.s * Objectives(j) * a.value[j];
        return v;
    };
    Answer* pick = nullptr;
    const Answer* bounding = nullptr;
    for (Answer& a : points) {
        if (a.status != Status::Optimal) continue;
        if (a.feasible && (!pick || minimised(a) <= minimised(*pick))) pick = &a;
        if (!bounding || a.clippedBound > bounding->clippedBound) bounding = &a;
    }
    if (pick) {
        if (pick->proven) return *pick;
        double costTerms = 0, cx = 0;
        for (int64_t j = 1; j <= sh.n; ++j) {
            costTerms += std::fabs(Objectives(j) * pick->value[j]);
            cx += Objectives(j) * pick->value[j];
        }
        // Close to the bound either way: a point cheaper than a true bound by more than that
        // meets the rows only by their tolerance.
        const double rounding = bounding->clippedBoundRounding + sumRounding(sh, costTerms), cost = minimised(*pick);
        if (closeToBound(cost, bounding->clippedBound, rounding) &&
            bounding->clippedBound - cost <= kBoundTol * std::fabs(bounding->clippedBound) + rounding) {
            pick->objective = cx;
            return *pick;
        }
        if (last.status == Status::Unbounded) return last;
        // With `judge`, a point left unconfirmed may still be proven by a basis pivoted to from it.
        if (judge && judge->confirms(*pick)) {
            pick->objective = cx;
            return *pick;
        }
        pick->status = Status::Unconfirmed;
        return *pick;
    }
    if (last.status == Status::Unbounded || last.status == Status::IterationLimit) return last;
    Answer none;
    none.status = Status::Infeasible;
    return none;
}

// Where weigh confirms no point: of the points the solves hold that meet every row, and of those
// of bases that dual pivots reach from a basis whose duals pass but whose point breaks a row (see
// Judge::dualPivots), the cheapest that lies within kBoundTol of a bound either way, relative to
// the larger of the bound's size and the terms that the cost and the bound sum (see nearBound),
// and below none by more; its objective is its own cost. The bounds are those each basis's exact
// duals prove: b.y where they pass, else the clipped bound (see Judge::dualsOf and
// Duals::provenBound).
std::optional<Answer> nearestByTerms(const std::vector<Answer>& points, const Judge& judge,
                                     const Array<double>& Objectives, const Shape& sh) {
    std::vector<Answer> held;
    std::vector<std::pair<double, double>> bounds;
    const std::vector<int64_t>* last = nullptr;
    for (const Answer& a : points) {
        if (a.status != Status::Optimal && a.status != Status::Unconfirmed) continue;
        if (a.feasible) held.push_back(a);
        // A solve's own point and its basis's point worked out afresh share the duals.
        if (last && *last == a.basis) continue;
        last = &a.basis;
        const std::optional<Duals> d = judge.dualsOf(a, true);
        if (!d) continue;
        bounds.push_back(d->provenBound());
        if (!d->cheapest || a.feasible) continue;
        std::optional<Answer> p = judge.dualPivots(a);
        if (!p) continue;
        if (const std::optional<Duals> pd = judge.dualsOf(*p, true)) bounds.push_back(pd->provenBound());
        held.push_back(std::move(*p));
    }
    std::optional<Answer> best;
    double bestCost = std::numeric_limits<double>::infinity();
    for (Answer& p : held) {
        double cost = 0, terms = 0, cx = 0;
        for (int64_t j = 1; j <= sh.n; ++j) {
            cost += sh.s * Objectives(j) * p.value[j];
            terms += std::fabs(Objectives(j) * p.value[j]);
            cx += Objectives(j) * p.value[j];
        }
        // Close to some bound, and below none by more than that closeness allows.
        bool closeToABound = false, belowABound = false;
        for (const auto& [bound, boundTerms] : bounds) {
            closeToABound = closeToABound || nearBound(sh, cost, terms, bound, boundTerms);
            belowABound = belowABound || (bound > cost && !nearBound(sh, cost, terms, bound, boundTerms));
        }
        if (closeToABound && !belowABound && cost < bestCost) {
            bestCost = cost;
            p.objective = cx;
            p.status = Status::Optimal;
            best = p;
        }
    }
    return best;
}

// Solves, and checks an optimum against the programme as given, in the order the file's heading
// gives. The tableau zeroes entries below 1E-07 whatever the scale of the rows and costs, so a
// programme whose rows differ widely in scale can end on an "optimum" that breaks a row or costs
// more than the best, or be called infeasible or unlimited when it is neither. An answer proven on
// the first solve is the tableau's own.
Answer solveChecked(const Rows& Coefficients, const Array<double>& Objectives, const Array<double>& RHS,
                    const Shape& sh) {
    const Divisors d = divisorsOf(Coefficients, Objectives, sh);
    // The Judge is made when first needed: a programme both solves find infeasible needs none.
    std::optional<Judge> judged;
    const auto judge = [&]() -> const Judge& {
        if (!judged) judged.emplace(Coefficients, Objectives, RHS, sh, d.row);
        return *judged;
    };
    std::vector<Answer> points;
    // Adds a solve's answer to the points, and when its point fails a check, that of its basis
    // worked out afresh; the proven one, if any.
    const auto addAndProve = [&](const Answer& a) -> Answer* {
        if (a.status != Status::Optimal) {
            points.push_back(a);
            return nullptr;
        }
        const std::optional<Duals> duals = judge().dualsOf(a);
        const auto weighPoint = [&](Answer p) {
            p.feasible = meetsEveryRow(Coefficients, RHS, sh, p);
            p.proven = duals && judge().proves(*duals, p) && p.feasible;
            points.push_back(std::move(p));
            return points.back().proven ? &points.back() : nullptr;
        };
        if (Answer* proven = weighPoint(a)) return proven;
        std::optional<Answer> fresh = judge().pointOf(a);
        return fresh ? weighPoint(std::move(*fresh)) : nullptr;
    };
    points.reserve(6);
    // The bases each solve's last phase started from, m + 1 entries each.
    std::vector<int64_t> starts;
    starts.reserve(static_cast<size_t>(3 * (sh.m + 1)));
    const Answer first = solveTableau(Coefficients, Objectives, RHS, sh, starts, nullptr);
    // A first solve that ran out of pivots is solved again too: on degenerate rows of every scale
    // the programme as given can stall where the rescaled one does not.
    if (Answer* proven = addAndProve(first)) return std::move(*proven);
    std::optional<Answer> second;
    try {
        second = solveTableau(Coefficients, Objectives, RHS, sh, starts, &d);
        if (Answer* proven = addAndProve(*second)) return std::move(*proven);
        const Answer rescaled = *second;
        // A verdict both solves reach stands, as does the second solve's "Unlimited" where its ray
        // alone is borne out on the programme as given; any other is looked at once more, the
        // phases' ends checked on tableaux formed afresh.
        const bool bothSolvesAgree = second->status == first.status &&
                                     (first.status == Status::Unbounded || first.status == Status::Infeasible);
        // Nor is a point close enough, by the bound's own size, to the best bound the solves'
        // duals give looked at again (weigh without the Judge).
        bool decided = bothSolvesAgree || judge().provesUnlimited(*second, Coefficients, RHS);
        if (!decided) {
            std::vector<Answer> held(points);
            decided = weigh(held, *second, Objectives, sh).status == Status::Optimal;
        }
        if (!decided && second->status != Status::IterationLimit) {
            second = solveTableau(Coefficients, Objectives, RHS, sh, starts, &d, true);
            if (Answer* proven = addAndProve(*second)) return std::move(*proven);
            if (rescaled.status == Status::Unbounded && second->status != Status::Unbounded) second = rescaled;
        }
    } catch (...) {
        // A fault in the second solve leaves the points found before it to stand alone.
        second.reset();
    }
    // A point to weigh has been judged, so the Judge is made wherever a point needs it.
    Answer verdict = weigh(points, second ? *second : first, Objectives, sh, judged ? &*judged : nullptr);
    if (judged && verdict.status != Status::Optimal && verdict.status != Status::Unbounded)
        if (std::optional<Answer> nearest = nearestByTerms(points, *judged, Objectives, sh)) return *nearest;
    // Where nothing else confirms the point, the duals of its own basis may.
    if (verdict.status == Status::Unconfirmed && judged && judged->pointBasisProves(verdict)) {
        verdict.status = Status::Optimal;
        verdict.objective = 0;
        for (int64_t j = 1; j <= sh.n; ++j) verdict.objective += Objectives(j) * verdict.value[j];
        return verdict;
    }
    if (verdict.status == Status::Infeasible) {
        // A last phase that ran off to values where no row can be judged still started from a
        // point phase one found: one that meets every row is no "No feasible solution".
        const auto size = static_cast<ptrdiff_t>(sh.m + 1);
        for (auto at = starts.cbegin(); starts.cend() - at >= size; at += size) {
            Answer start;
            start.basis.assign(at, at + size);
            start.value.assign(static_cast<size_t>(sh.n + sh.m + sh.k3 + 2), 0.0);
            std::optional<Answer> p = judge().pointOf(start);
            if (p && meetsEveryRow(Coefficients, RHS, sh, *p)) {
                p->status = Status::Unconfirmed;
                return *p;
            }
        }
    }
    return verdict;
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
            // A row whose ends are within the caller's array is whole.
            if (n > 0) {
                (void)Coefficients(i, 1);
                (void)Coefficients(i, n);
            }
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

        const Answer a = solveChecked(Rows(Coefficients, m, n), Objectives, RHS, sh);
        switch (a.status) {
            case Status::Unbounded: Msg = "Unlimited solution"; return false;
            case Status::IterationLimit: Msg = "Iteration limit reached"; return false;
            case Status::Infeasible: Msg = "No feasible solution"; return false;
            case Status::Unconfirmed: Msg = "Optimal solution not confirmed"; return false;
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
