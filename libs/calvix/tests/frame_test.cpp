// The class frame: member table, bounded arrays, Variant conversions, the number-pattern formatter and
// the scalar helpers (including the array extremes, which honour the array's own bounds).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "Internal.h"
#include "calvix/Orvel.h"

using namespace calvix;

namespace {

TEST(MemberTable, PositionsSlotsAndDispatchIdentifiers) {
    const auto& t = Orvel::members();
    ASSERT_EQ(t.size(), 159u);
    std::set<std::string> names;
    for (const auto& m : t) {
        EXPECT_EQ(m.slot, 6 + m.position);
        EXPECT_EQ(m.dispId, 0x60030000u + static_cast<uint32_t>(m.position) - 1);
        EXPECT_TRUE(names.insert(m.name).second) << "duplicate " << m.name;
    }
    const MemberInfo* lp = Orvel::memberByDispId(0x6003001D);
    ASSERT_NE(lp, nullptr);
    EXPECT_STREQ(lp->name, "LP_SimplexMethod");
    EXPECT_EQ(lp->position, 30);
    struct Pos {
        const char* name;
        int position;
    };
    for (const auto& p : {Pos{"Complex_Add", 1}, Pos{"Root_zbrent", 17}, Pos{"Matrix_PrintMatrix", 50},
                          Pos{"STAT_Normal_CDF_INV", 60}, Pos{"STAT_ChiXY", 97}, Pos{"Min", 128},
                          Pos{"GetDerivatives", 136}, Pos{"Rank_CRank", 138}, Pos{"Sort_selectf", 146},
                          Pos{"FormatText", 151}, Pos{"Robust_Whimed", 159}}) {
        const MemberInfo* m = Orvel::memberByName(p.name);
        ASSERT_NE(m, nullptr) << p.name;
        EXPECT_EQ(m->position, p.position) << p.name;
    }
    EXPECT_EQ(Orvel::memberByDispId(0x6003009F), nullptr);
    EXPECT_EQ(Orvel::memberByDispId(0x5FFFFFFF), nullptr);
}

TEST(Arrays, BoundsAndSubscriptFaults) {
    Array<double> none;
    EXPECT_FALSE(none.allocated());
    EXPECT_THROW(none.ubound(), OrvelError);
    Array<double> a(-2, {1, 2, 3});
    EXPECT_EQ(a.lbound(), -2);
    EXPECT_EQ(a.ubound(), 0);
    EXPECT_EQ(a(-1), 2);
    try {
        a(1);
        ADD_FAILURE();
    } catch (const OrvelError& e) {
        EXPECT_EQ(e.number(), 9);
        EXPECT_EQ(e.description(), "Subscript out of range");
        EXPECT_EQ(e.source(), "Calvix");
    }
    a.redimPreserve(2);
    EXPECT_EQ(a(0), 3);
    EXPECT_EQ(a(2), 0);
    Array2<double> m(0, 2, 1, 3);
    EXPECT_EQ(m.ubound(1), 2);
    EXPECT_EQ(m.lbound(2), 1);
    EXPECT_THROW(m(0, 0), OrvelError);
    EXPECT_THROW(m.ubound(3), OrvelError);
}

TEST(Variants, Conversions) {
    EXPECT_EQ(Variant().toDouble(), 0);
    EXPECT_EQ(Variant(true).toDouble(), -1);
    EXPECT_EQ(Variant(int16_t(7)).toDouble(), 7);
    EXPECT_EQ(Variant(" 2.5 ").toDouble(), 2.5);
    EXPECT_EQ(Variant("-1E-3").toDouble(), -0.001);
    try {
        Variant("abc").toDouble();
        ADD_FAILURE();
    } catch (const OrvelError& e) {
        EXPECT_EQ(e.number(), 13);
    }
    EXPECT_TRUE(Variant().isEmpty());
    EXPECT_EQ(Variant(0.1).toString(), "0.1");
}

TEST(Patterns, NumberFormats) {
    struct Case {
        double v;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {1.23456, "####0.0###", "1.2346"},
        {2, "####0.0###", "2.0"},
        {0.00004, "####0.0###", "0.0"},
        {12345.5, "####0.0###", "12345.5"},
        {-3.25, "####0.0###", "-3.25"},
        {-0.00001, "####0.0###", "0.0"},
        {3, "##.", "3."},
        {17, "##.", "17."},
        {0.2, "#", ""},
        {1.4, "#", "1"},
        {2.6, "#", "3"},
        {2.5, "#", "3"},
        {0.125, "0.00", "0.13"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {999.996, "0.00", "1000.00"},
        {0.256, "0.0%", "25.6%"},
        {1234.5, "0.00E+00", "1.23E+03"},
        {0.000123, "0.0E-00", "1.2E-04"},
        {5, "\"x=\"0", "x=5"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);\"zero\"", "zero"},
        {42, "", "42"},
        {1500000, "0,,", "2"},
    };
    for (const auto& c : cases) EXPECT_EQ(detail::formatNumber(c.v, c.pattern), c.text) << c.v << " " << c.pattern;
}

TEST(Helpers, MinMaxSwapSign) {
    Orvel o;
    EXPECT_EQ(o.Min(1, 2), 1);
    EXPECT_EQ(o.Max(1, 2), 2);
    // Equal values give Value2 in both (visible with signed zeros).
    EXPECT_TRUE(std::signbit(o.Min(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(o.Max(0.0, -0.0)));
    double a = 1, b = 2;
    o.Swap(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(o.Sign(-3, 0), 3);
    EXPECT_EQ(o.Sign(3, -0.5), -3);
}

TEST(Helpers, ArrayExtremesHonourTheLowerBound) {
    Orvel o;
    Array<double> a(0, {5, 3, 1});
    EXPECT_EQ(o.MinMatrix(a), 1);  // the smallest element, not whatever sits at index 1
    EXPECT_EQ(a, (Array<double>(0, {1, 3, 5})));
    Array<double> b(-3, {4, -7, 2, 9});
    EXPECT_EQ(o.MaxMatrix(b), 9);
    EXPECT_EQ(b(-3), -7);
    Array<double> c(5, {4, -7, 2, 9});
    EXPECT_EQ(o.MinMatrix(c), -7);

    // Long arrays take the Shell sort, short ones the bubble sort; both leave them ascending.
    for (int n : {499, 600}) {
        Array<double> big(1, n);
        for (int i = 1; i <= n; ++i) big(i) = std::fmod(i * 37.0, 101.0) - 50;
        EXPECT_EQ(o.MinMatrix(big), -50);
        for (int i = 2; i <= n; ++i) ASSERT_LE(big(i - 1), big(i));
        EXPECT_EQ(o.MaxMatrix(big), 50);
    }
    Array<double> none, empty(1, 0);
    EXPECT_EQ(o.MaxMatrix(none), 1E-99);
    EXPECT_EQ(o.MinMatrix(none), 1E+99);
    EXPECT_EQ(o.MinMatrix(empty), 1E+99);
}

TEST(Helpers, PolarCoordinates) {
    Orvel o;
    struct Case {
        double x, y, u, v;
    };
    const double tiny = std::pow(0.1, 30);
    const Case cases[] = {
        {0, 0, 0, std::atan(1.0)},
        {-1, 0, 1, 3.14159265358979 + std::atan(tiny / -1)},
        {0, -1, 1, std::atan(-1 / tiny) + 6.28318530717958},
        {3, 4, 5, std::atan(4.0 / 3)},
        {-3, -4, 5, std::atan(4.0 / 3) + 3.14159265358979},
    };
    for (const auto& c : cases) {
        double x = c.x, y = c.y, u = -1, v = -1;
        EXPECT_TRUE(o.RectToPolar(x, y, u, v).isEmpty());
        EXPECT_DOUBLE_EQ(u, c.u);
        EXPECT_DOUBLE_EQ(v, c.v);
        EXPECT_EQ(x, c.x == 0 ? tiny : c.x);  // a zero coordinate is replaced in the caller's variable
        EXPECT_EQ(y, c.y == 0 ? tiny : c.y);
    }
    double x = 0, y = 0;
    o.PolarToRect(x, y, 2, 3.14159265358979 / 2);
    EXPECT_NEAR(x, 0, 1e-14);
    EXPECT_NEAR(y, 2, 1e-14);
    double big = 1e200, y2 = 1e200, u, v;
    EXPECT_THROW(o.RectToPolar(big, y2, u, v), OrvelError);
}

}  // namespace
