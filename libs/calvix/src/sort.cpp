// Sorting family: bubble, selection, Shell (Knuth's gaps), recursive quicksort (Wirth), stack
// quicksort with insertion finishing (Numerical Recipes sort/sort2) and heap sort (hpsort).
#include <cmath>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Internal.h"
#include "calvix/Orvel.h"

namespace calvix {

namespace {

// Work counter with the platform's 32-bit overflow fault.
struct Counter {
    int32_t* out;
    int64_t n = 0;
    explicit Counter(int32_t* o) : out(o) {
        if (out) *out = 0;
    }
    void tick() {
        if (++n > INT32_MAX) detail::raise(fault::Overflow);
        if (out) *out = static_cast<int32_t>(n);
    }
};

// Seconds boundaries crossed between entry and exit, read from the clock to the second.
struct Timer {
    int32_t* out;
    std::time_t start = std::time(nullptr);
    explicit Timer(int32_t* o) : out(o) {}
    void stop() {
        if (out) *out = static_cast<int32_t>(std::time(nullptr) - start);
    }
};

// A key array with companion arrays moved alongside.
template <class T>
struct Rows {
    Array<T>& key;
    std::vector<Array<double>*> carried;
    void swap(int64_t i, int64_t j) {
        std::swap(key(i), key(j));
        for (auto* c : carried) std::swap((*c)(i), (*c)(j));
    }
};

template <class T>
void bubble(Rows<T> rows, int32_t* Interaction, int32_t* TimeElapsed) {
    Timer timer(TimeElapsed);
    Counter count(Interaction);
    const int32_t lo = rows.key.lbound(), hi = rows.key.ubound();
    for (int64_t i = hi; i >= lo; --i) {
        for (int64_t j = int64_t(lo) + 1; j <= i; ++j) {
            if (rows.key(j - 1) > rows.key(j)) {
                rows.swap(j - 1, j);
                count.tick();
            }
        }
    }
    timer.stop();
}

template <class T>
void selection(Array<T>& m, int32_t* Interaction, int32_t* TimeElapsed) {
    Timer timer(TimeElapsed);
    Counter count(Interaction);
    const int64_t lo = m.lbound(), hi = m.ubound();
    for (int64_t i = lo; i <= hi - 1; ++i) {
        int64_t k = i;
        for (int64_t j = i + 1; j <= hi; ++j) {
            if (m(j) < m(k)) {
                k = j;
                count.tick();
            }
        }
        std::swap(m(k), m(i));
    }
    timer.stop();
}

template <class T>
void shell(Array<T>& m, int32_t* Interaction, int32_t* TimeElapsed) {
    Timer timer(TimeElapsed);
    Counter count(Interaction);
    const int64_t lo = m.lbound(), hi = m.ubound();
    // Gaps follow the element count: an array whose upper bound is 0 or below must still be sorted.
    int64_t h = 1;
    while (h <= hi - lo + 1) h = 3 * h + 1;
    while (h > 1) {
        h = static_cast<int64_t>(std::nearbyint(static_cast<double>(h) / 3));
        for (int64_t i = lo + h; i <= hi; ++i) {
            T v = m(i);
            int64_t j = i;
            while (j - h >= lo && m(j - h) > v) {
                m(j) = m(j - h);
                j -= h;
                count.tick();
            }
            m(j) = v;
        }
    }
    timer.stop();
}

template <class T>
void quick(Array<T>& m, int64_t l, int64_t r, Counter& count) {
    const T x =
        m(static_cast<int64_t>(std::nearbyint((static_cast<double>(l) + static_cast<double>(r)) / 2)));
    int64_t i = l, j = r;
    while (i <= j) {
        while (m(i) < x && i < r) ++i;
        while (x < m(j) && j > l) --j;
        if (i <= j) {
            std::swap(m(i), m(j));
            count.tick();
            ++i;
            --j;
        }
    }
    // Each recursive call counts for itself; only the outermost pass reaches the caller.
    Counter inner(nullptr);
    if (l < j) quick(m, l, j, inner);
    Counter inner2(nullptr);
    if (i < r) quick(m, i, r, inner2);
}

template <class T>
void quickTop(Array<T>& m, int32_t l, int32_t r, int32_t* Interaction, int32_t* TimeElapsed) {
    Timer timer(TimeElapsed);
    Counter count(Interaction);
    quick(m, l, r, count);
    timer.stop();
}

// Stack quicksort on 1..n with median-of-three partitioning; ranges of up to 7 by straight insertion.
void stackQuick(int32_t n, Rows<double> rows, const char* name,
                const std::function<void(const std::string&)>& notify) {
    constexpr int64_t M = 7;
    if (n < 0) detail::raise(fault::Subscript);
    Array<double>& arr = rows.key;
    const std::size_t nc = rows.carried.size();
    std::vector<int64_t> stack(static_cast<std::size_t>(n) + 1, 0);
    int64_t l = 1, ir = n, s = 0;
    std::vector<double> carriedVal(nc);
    for (;;) {
        if (ir - l < M) {
            for (int64_t j = l + 1; j <= ir; ++j) {
                const double a = arr(j);
                for (std::size_t c = 0; c < nc; ++c) carriedVal[c] = (*rows.carried[c])(j);
                int64_t i = j - 1;
                for (; i >= l; --i) {
                    if (arr(i) <= a) break;
                    arr(i + 1) = arr(i);
                    for (auto* c : rows.carried) (*c)(i + 1) = (*c)(i);
                }
                arr(i + 1) = a;
                for (std::size_t c = 0; c < nc; ++c) (*rows.carried[c])(i + 1) = carriedVal[c];
            }
            if (s == 0) return;
            ir = stack[s];
            l = stack[s - 1];
            s -= 2;
        } else {
            const int64_t k =
                static_cast<int64_t>(std::nearbyint((static_cast<double>(l) + static_cast<double>(ir)) / 2));
            rows.swap(k, l + 1);
            if (arr(l) > arr(ir)) rows.swap(l, ir);
            if (arr(l + 1) > arr(ir)) rows.swap(l + 1, ir);
            if (arr(l) > arr(l + 1)) rows.swap(l, l + 1);
            int64_t i = l + 1, j = ir;
            const double a = arr(l + 1);
            for (std::size_t c = 0; c < nc; ++c) carriedVal[c] = (*rows.carried[c])(l + 1);
            for (;;) {
                do ++i;
                while (arr(i) < a);
                do --j;
                while (arr(j) > a);
                if (j < i) break;
                rows.swap(i, j);
            }
            arr(l + 1) = arr(j);
            arr(j) = a;
            for (std::size_t c = 0; c < nc; ++c) {
                (*rows.carried[c])(l + 1) = (*rows.carried[c])(j);
                (*rows.carried[c])(j) = carriedVal[c];
            }
            s += 2;
            if (s > n) {
                notify(std::string(name) + " Proc: NSTACK has to be increased");
                return;
            }
            if (ir - i + 1 >= j - l) {
                stack[s] = ir;
                stack[s - 1] = i;
                ir = j - 1;
            } else {
                stack[s] = j - 1;
                stack[s - 1] = l;
                l = i;
            }
        }
    }
}

void heap(Rows<double> rows, int32_t n) {
    if (n < 2) return;  // nothing to order; the steps would read below position 1
    Array<double>& a = rows.key;
    const std::size_t nc = rows.carried.size();
    int64_t L = static_cast<int64_t>(std::nearbyint(static_cast<double>(n) / 2 + 1));
    int64_t ir = n;
    std::vector<double> take(nc);
    for (;;) {
        double ra;
        if (L > 1) {
            --L;
            ra = a(L);
            for (std::size_t c = 0; c < nc; ++c) take[c] = (*rows.carried[c])(L);
        } else {
            ra = a(ir);
            for (std::size_t c = 0; c < nc; ++c) take[c] = (*rows.carried[c])(ir);
            a(ir) = a(1);
            for (auto* c : rows.carried) (*c)(ir) = (*c)(1);
            if (--ir == 1) {
                a(1) = ra;
                for (std::size_t c = 0; c < nc; ++c) (*rows.carried[c])(1) = take[c];
                return;
            }
        }
        int64_t i = L, j = 2 * L;
        while (j <= ir) {
            if (j < ir && a(j) < a(j + 1)) ++j;
            if (ra < a(j)) {
                a(i) = a(j);
                for (auto* c : rows.carried) (*c)(i) = (*c)(j);
                i = j;
                j *= 2;
            } else {
                break;
            }
        }
        a(i) = ra;
        for (std::size_t c = 0; c < nc; ++c) (*rows.carried[c])(i) = take[c];
    }
}

}  // namespace

void Orvel::Sort_BubbleNumbers(Array<double>& Matrix, int32_t* Interaction, int32_t* TimeElapsed) {
    bubble(Rows<double>{Matrix, {}}, Interaction, TimeElapsed);
}
void Orvel::Sort_BubbleNumbers2(Array<double>& Matrix1, Array<double>& Matrix2, int32_t* Interaction,
                                int32_t* TimeElapsed) {
    bubble(Rows<double>{Matrix1, {&Matrix2}}, Interaction, TimeElapsed);
}
void Orvel::Sort_BubbleNumbers3(Array<double>& Matrix1, Array<double>& Matrix2, Array<double>& Matrix3,
                                int32_t* Interaction, int32_t* TimeElapsed) {
    bubble(Rows<double>{Matrix1, {&Matrix2, &Matrix3}}, Interaction, TimeElapsed);
}
void Orvel::Sort_BubbleText(Array<std::string>& Matrix, int32_t* Interaction, int32_t* TimeElapsed) {
    bubble(Rows<std::string>{Matrix, {}}, Interaction, TimeElapsed);
}
void Orvel::Sort_SelectionNumbers(Array<double>& Matrix, int32_t* Interaction, int32_t* TimeElapsed) {
    selection(Matrix, Interaction, TimeElapsed);
}
void Orvel::Sort_SelectionText(Array<std::string>& Matrix, int32_t* Interaction, int32_t* TimeElapsed) {
    selection(Matrix, Interaction, TimeElapsed);
}
void Orvel::Sort_ShellNumbers(Array<double>& Matrix, int32_t* Interaction, int32_t* TimeElapsed) {
    shell(Matrix, Interaction, TimeElapsed);
}
void Orvel::Sort_ShellText(Array<std::string>& Matrix, int32_t* Interaction, int32_t* TimeElapsed) {
    shell(Matrix, Interaction, TimeElapsed);
}
void Orvel::Sort_QuickNumbers(Array<double>& Matrix, const int32_t& l, const int32_t& r, int32_t* Interaction,
                              int32_t* TimeElapsed) {
    quickTop(Matrix, l, r, Interaction, TimeElapsed);
}
void Orvel::Sort_QuickText(Array<std::string>& Matrix, const int32_t& l, const int32_t& r,
                           int32_t* Interaction, int32_t* TimeElapsed) {
    quickTop(Matrix, l, r, Interaction, TimeElapsed);
}
void Orvel::Sort_Sort1(const int32_t& n, Array<double>& arr) {
    stackQuick(n, Rows<double>{arr, {}}, "Sort_Sort1",
               [this](const std::string& t) { notify(t, Icon::None); });
}
void Orvel::Sort_Sort2(const int32_t& n, Array<double>& arr, Array<double>& brr) {
    stackQuick(n, Rows<double>{arr, {&brr}}, "Sort_Sort2",
               [this](const std::string& t) { notify(t, Icon::None); });
}
void Orvel::Sort_Sort3(const int32_t& n, Array<double>& arr, Array<double>& brr, Array<double>& idx) {
    stackQuick(n, Rows<double>{arr, {&brr, &idx}}, "Sort_Sort3",
               [this](const std::string& t) { notify(t, Icon::None); });
}
void Orvel::Sort_HeapSort2(Array<double>& a, Array<double>& b, const int32_t& n) {
    heap(Rows<double>{a, {&b}}, n);
}
void Orvel::Sort_HeapSort3(Array<double>& a, Array<double>& b, Array<double>& c, const int32_t& n) {
    heap(Rows<double>{a, {&b, &c}}, n);
}

}  // namespace calvix
