// Sorting family: order, stability where promised, companions kept with their keys, work counters,
// any lower bound, and sizes beyond 32767 elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "calvix/Orvel.h"

using namespace calvix;

namespace {

struct SortFamily : ::testing::Test {
    Orvel o;
    std::vector<std::string> notes;
    void SetUp() override {
        o.setNotifier([this](const std::string&, const std::string& text, Icon) { notes.push_back(text); });
    }
};

std::vector<double> shuffled(int n, unsigned seed, int distinct = 0) {
    std::mt19937 g(seed);
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[i] = distinct ? static_cast<double>(g() % distinct) : std::ldexp(double(g()), -7);
    return v;
}

bool ascending(const Array<double>& a, int64_t from, int64_t to) {
    for (int64_t i = from + 1; i <= to; ++i)
        if (a(i - 1) > a(i)) return false;
    return true;
}

using WholeSort = void (Orvel::*)(Array<double>&, int32_t*, int32_t*);

TEST_F(SortFamily, WholeArraySortsOrderAnyLowerBound) {
    const std::pair<const char*, WholeSort> sorts[] = {{"bubble", &Orvel::Sort_BubbleNumbers},
                                                       {"selection", &Orvel::Sort_SelectionNumbers},
                                                       {"shell", &Orvel::Sort_ShellNumbers}};
    for (auto [name, sort] : sorts) {
        for (int32_t lower : {-60, -3, 0, 1, 7}) {  // -60: every index at or below 0
            auto values = shuffled(57, 11);
            Array<double> a = Array<double>::fromVector(lower, values);
            int32_t count = -1, secs = -1;
            (o.*sort)(a, &count, &secs);
            std::sort(values.begin(), values.end());
            EXPECT_EQ(a, Array<double>::fromVector(lower, values)) << name << " lower " << lower;
            EXPECT_GT(count, 0) << name;
            EXPECT_GE(secs, 0);
        }
        Array<double> one(1, {4.0});
        int32_t count = -1;
        (o.*sort)(one, &count, nullptr);
        EXPECT_EQ(one(1), 4.0);
        EXPECT_EQ(count, 0) << name;
    }
}

TEST_F(SortFamily, WorkCountersCountTheirEvents) {
    Array<double> a(1, {3, 1, 2});
    int32_t count = 0;
    o.Sort_BubbleNumbers(a, &count);
    EXPECT_EQ(a, Array<double>(1, {1, 2, 3}));
    EXPECT_EQ(count, 2);
    o.Sort_BubbleNumbers(a, &count);
    EXPECT_EQ(count, 0);
    Array<double> s(1, {3, 1, 2});
    o.Sort_SelectionNumbers(s, &count);
    EXPECT_EQ(s, Array<double>(1, {1, 2, 3}));
    EXPECT_EQ(count, 2);
    Array<double> sh(1, {2, 1});
    o.Sort_ShellNumbers(sh, &count);
    EXPECT_EQ(sh, Array<double>(1, {1, 2}));
    EXPECT_EQ(count, 1);
}

TEST_F(SortFamily, BubbleIsStableAndCarriesCompanions) {
    Array<double> key(1, {2, 1, 2, 1, 0});
    Array<double> tag(1, {10, 20, 30, 40, 50});
    Array<double> tag2(1, {-1, -2, -3, -4, -5});
    o.Sort_BubbleNumbers3(key, tag, tag2);
    EXPECT_EQ(key, Array<double>(1, {0, 1, 1, 2, 2}));
    EXPECT_EQ(tag, Array<double>(1, {50, 20, 40, 10, 30}));
    EXPECT_EQ(tag2, Array<double>(1, {-5, -2, -4, -1, -3}));
    // A companion shorter than the key array: the subscript fault reaches the caller.
    Array<double> k2(1, {3, 2, 1}), shortTag(1, {1});
    EXPECT_THROW(o.Sort_BubbleNumbers2(k2, shortTag), OrvelError);
}

TEST_F(SortFamily, TextSortsCompareOrdinally) {
    const std::vector<std::string> want = {"B", "a", "b"};
    for (auto sort : {&Orvel::Sort_BubbleText, &Orvel::Sort_SelectionText, &Orvel::Sort_ShellText}) {
        Array<std::string> t(1, {"b", "B", "a"});
        (o.*sort)(t, nullptr, nullptr);
        EXPECT_EQ(t.values(), want);
    }
    Array<std::string> t(1, {"abc", "ab", "B", "a"});
    o.Sort_QuickText(t, 1, 4);
    EXPECT_EQ(t.values(), (std::vector<std::string>{"B", "a", "ab", "abc"}));
}

TEST_F(SortFamily, RecursiveQuicksortCountsTheOuterPassOnly) {
    Array<double> a(1, {6, 5, 4, 3, 2, 1});
    int32_t count = 0;
    o.Sort_QuickNumbers(a, 1, 6, &count);
    EXPECT_EQ(a, Array<double>(1, {1, 2, 3, 4, 5, 6}));
    // Pivot at position 4 (value 3): the outer pass swaps (6,1), (5,2) and (4,3).
    EXPECT_EQ(count, 3);
    Array<double> b(1, {5, 9, 7});
    o.Sort_QuickNumbers(b, 2, 2, &count);
    EXPECT_EQ(b, Array<double>(1, {5, 9, 7}));
    EXPECT_EQ(count, 1);
    // Only the given range moves.
    Array<double> c(1, {9, 3, 2, 1, 0});
    int32_t l = 2, r = 4;
    o.Sort_QuickNumbers(c, l, r);
    EXPECT_EQ(c, Array<double>(1, {9, 1, 2, 3, 0}));
    EXPECT_EQ(l, 2);
    EXPECT_EQ(r, 4);
}

// Positions 1..n, companions travel, many ties, and more than 32767 elements (no 16-bit limit).
TEST_F(SortFamily, StackQuicksortsAndHeapSorts) {
    for (int n : {0, 1, 2, 7, 8, 100, 40000}) {
        for (int distinct : {0, 3}) {
            const auto values = shuffled(n, 5 + n, distinct);
            std::vector<double> withZero = {-1};
            withZero.insert(withZero.end(), values.begin(), values.end());
            Array<double> key = Array<double>::fromVector(0, withZero);
            Array<double> twice(0, n), idx(0, n);
            for (int i = 1; i <= n; ++i) {
                twice(i) = 2 * key(i);
                idx(i) = i;
            }
            Array<double> k1 = key, k2 = key, b2 = twice, k3 = key, b3 = twice, i3 = idx;
            Array<double> h2 = key, hb2 = twice, h3 = key, hb3 = twice, hi3 = idx;
            o.Sort_Sort1(n, k1);
            o.Sort_Sort2(n, k2, b2);
            o.Sort_Sort3(n, k3, b3, i3);
            o.Sort_HeapSort2(h2, hb2, n);
            o.Sort_HeapSort3(h3, hb3, hi3, n);
            for (const Array<double>* a : {&k1, &k2, &k3, &h2, &h3}) {
                EXPECT_TRUE(ascending(*a, 1, n)) << "n=" << n;
                EXPECT_EQ((*a)(0), -1.0);  // position 0 is not part of the sort
            }
            for (int i = 1; i <= n; ++i) {
                EXPECT_EQ(b2(i), 2 * k2(i));
                EXPECT_EQ(b3(i), 2 * k3(i));
                EXPECT_EQ(key(static_cast<int64_t>(i3(i))), k3(i));
                EXPECT_EQ(hb2(i), 2 * h2(i));
                EXPECT_EQ(key(static_cast<int64_t>(hi3(i))), h3(i));
            }
        }
    }
    EXPECT_TRUE(notes.empty());
}

TEST_F(SortFamily, StackQuicksortRefusesNegativeCount) {
    Array<double> a(1, {2, 1});
    EXPECT_THROW(o.Sort_Sort1(-1, a), OrvelError);
    EXPECT_EQ(a, Array<double>(1, {2, 1}));
}

TEST_F(SortFamily, HeapSortOfFiveWithSmallCounts) {
    Array<double> a(1, {5, 1, 4, 2, 3}), b(1, {50, 10, 40, 20, 30});
    o.Sort_HeapSort2(a, b, 5);
    EXPECT_EQ(a, Array<double>(1, {1, 2, 3, 4, 5}));
    EXPECT_EQ(b, Array<double>(1, {10, 20, 30, 40, 50}));
    Array<double> c(1, {2, 1}), d(1, {20, 10});
    o.Sort_HeapSort2(c, d, 2);
    EXPECT_EQ(c, Array<double>(1, {1, 2}));
    EXPECT_EQ(d, Array<double>(1, {10, 20}));
    Array<double> e(1, {3.0}), f(1, {30.0});
    o.Sort_HeapSort2(e, f, 1);
    EXPECT_EQ(e(1), 3.0);
}

}  // namespace
