#include "basic/VbError.h"

#include <gtest/gtest.h>

using namespace vesk::basic;

TEST(VbError, CarriesNumberSourceAndStandardDescription) {
    const struct {
        int number;
        const char* description;
    } cases[] = {
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {9, "Subscript out of range"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {53, "File not found"},
        {62, "Input past end of file"},
        {457, "This key is already associated with an element of this collection"},
        {31999, "Application-defined or object-defined error"},
    };
    for (const auto& c : cases) {
        VbError e(c.number, "General");
        EXPECT_EQ(e.number(), c.number);
        EXPECT_EQ(e.source(), "General");
        EXPECT_EQ(e.description(), c.description);
        EXPECT_STREQ(e.what(), c.description);
    }
}

TEST(VbError, ComponentNumbersKeepTheirLowSixteenBits) {
    EXPECT_EQ(VbError(457).number16(), 457);
    EXPECT_EQ(VbError(-2147221504 + 1000).number16(), 1000);
    EXPECT_EQ(VbError(-5).number16(), -5);
}

TEST(VbError, OwnDescriptionWins) {
    VbError e(13, "Reader", "Bad number on line 12");
    EXPECT_EQ(e.description(), "Bad number on line 12");
    EXPECT_THROW(raiseVbError(6, "x"), VbError);
}
