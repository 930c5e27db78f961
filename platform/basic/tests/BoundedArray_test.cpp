#include "basic/BoundedArray.h"

#include <gtest/gtest.h>

#include <string>

#include "ErrorNumber.h"

using vesk::basic::BoundedArray;
using vesk::basic::BoundedArray2D;
using vesk::basic::errorNumberOf;

TEST(BoundedArray, EmptyUntilDimensioned) {
    BoundedArray<float> a;
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(errorNumberOf([&] { a.lbound(); }), 9);
    EXPECT_EQ(errorNumberOf([&] { a.ubound(); }), 9);
    EXPECT_EQ(errorNumberOf([&] { a[0]; }), 9);
}

TEST(BoundedArray, AnyLowerBoundAndRangeChecks) {
    BoundedArray<float> a(1, 5);
    EXPECT_EQ(a.lbound(), 1);
    EXPECT_EQ(a.ubound(), 5);
    a[1] = 1.5f;
    a[5] = 5.5f;
    EXPECT_EQ(a.at(1), 1.5f);
    EXPECT_EQ(errorNumberOf([&] { a[0]; }), 9);
    EXPECT_EQ(errorNumberOf([&] { a[6]; }), 9);

    BoundedArray<int> b(-3, 0);
    b[-3] = 7;
    EXPECT_EQ(b.values().front(), 7);
    EXPECT_EQ(b.size(), 4);
}

TEST(BoundedArray, RedimClearsAndPreserveKeepsTheOverlap) {
    BoundedArray<std::string> a(0, 2);
    a[0] = "a";
    a[1] = "b";
    a[2] = "c";
    a.redimPreserve(1, 4);
    EXPECT_EQ(a[1], "b");
    EXPECT_EQ(a[2], "c");
    EXPECT_EQ(a[4], "");
    a.redim(1, 4);
    for (const auto& s : a) EXPECT_EQ(s, "");
    EXPECT_EQ(errorNumberOf([&] { a.redim(3, 2); }), 9);
    a.erase();
    EXPECT_FALSE(a.dimensioned());
}

TEST(BoundedArray2D, RowsAndColumnsWithTheirOwnBounds) {
    BoundedArray2D<std::string> list(1, 2, 1, 3);
    list(1, 3) = "Hay";
    list(2, 3) = "True";
    EXPECT_EQ(list.lbound(1), 1);
    EXPECT_EQ(list.ubound(1), 2);
    EXPECT_EQ(list.ubound(2), 3);
    EXPECT_EQ(list(1, 3), "Hay");
    EXPECT_EQ(list(2, 3), "True");
    EXPECT_EQ(list(2, 1), "");
    EXPECT_EQ(errorNumberOf([&] { list(3, 1); }), 9);
    EXPECT_EQ(errorNumberOf([&] { list(1, 0); }), 9);
    EXPECT_EQ(errorNumberOf([&] { list.ubound(3); }), 9);
    BoundedArray2D<int> empty;
    EXPECT_EQ(errorNumberOf([&] { empty.lbound(1); }), 9);
}
