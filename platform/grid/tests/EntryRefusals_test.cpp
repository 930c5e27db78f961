#include "grid/EntryRefusals.h"

#include <gtest/gtest.h>

#include "TypedNumberTable.h"

#include <limits>
#include <string>

namespace vesk::grid {
namespace {

using namespace testing::typed;
using Case = TypedNumberCase;

TEST(ReadTypedNumber, SeparatorsGroupThousandsOrMarkTheDecimalByTheOption) {
    for (const Case& c : kTypedNumbers) {
        SCOPED_TRACE(c.typed);
        for (const bool decimalComma : {false, true}) {
            double v = -7;
            const TypedNumber expected = decimalComma ? c.on : c.off;
            EXPECT_EQ(readTypedNumber(c.typed, decimalComma, v), expected) << "option " << decimalComma;
            EXPECT_DOUBLE_EQ(v, expected == N ? (decimalComma ? c.onValue : c.offValue) : -7) << "option " << decimalComma;
        }
    }
}

TEST(ReadTypedNumber, ASingleRefusesWhatItCannotHold) {
    float v = 0;
    EXPECT_EQ(readTypedSingle("3e38", false, v), N);
    EXPECT_FLOAT_EQ(v, 3e38f);
    EXPECT_EQ(readTypedSingle("4e38", false, v), L);
    EXPECT_EQ(readTypedSingle("350,000,000,000,000,000,000,000,000,000,000,000,000", false, v), L);
    EXPECT_EQ(readTypedSingle("1,5", false, v), C);
    EXPECT_EQ(readTypedSingle("1,5", true, v), N);
    EXPECT_FLOAT_EQ(v, 1.5f);
    double d = 0;
    EXPECT_EQ(readTypedNumber("4e38", false, d), N);
}

TEST(ReadTypedNumber, ASeparatorIsRefusedInTheSameWordsEverywhere) {
    EXPECT_EQ(separatorText(" 2,5 ", C),
              "\"2,5\" is not a number: a comma only separates thousands, as in 1,200. Type the decimal point as \".\".");
    EXPECT_EQ(separatorText("1.25,5", M),
              "\"1.25,5\" is not a number: type the decimal comma once, and a point only between thousands, as in "
              "1.250,5.");
    EXPECT_EQ(separatorText("1 20", B), "\"1 20\" is not a number: a blank only separates thousands, as in 1 200.");
    EXPECT_EQ(separatorText("1,200 500", G),
              "\"1,200 500\" is not a number: separate its thousands all with one mark, as in 1 200 500.");
    // A grid that names its value says a separator's fault in those same words.
    for (const TypedNumber fault : {C, M, B, G}) {
        EXPECT_TRUE(separatorFault(fault));
        EXPECT_EQ(notANumberText("Cost ($/Metric Ton)", "1 20", fault), separatorText("1 20", fault));
    }
    for (const TypedNumber fault : {N, X, L}) EXPECT_FALSE(separatorFault(fault));
    EXPECT_EQ(notANumberText("Max", "abc", X), "Max \"abc\" is not a number.");
}

TEST(NumberBeforeUnit, ABlankBeforeADigitIsInsideTheNumberAnyOtherEndsIt) {
    const struct {
        const char* text;
        const char* number;
    } cases[] = {
        {"120%", "120"},     {"130 %", "130"},    {" 12,5 % ", "12,5"}, {"7 kg", "7"},
        {"7  kg", "7"},      {"1 200 kg", "1 200"}, {"1.250.000 kg/d", "1.250.000"},
        {"1 20 kg", "1 20"}, {"12abc", "12abc"},  {"", ""},             {"%", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(numberBeforeUnit(c.text), c.number) << c.text;
    // What a unit follows is read as the number alone is.
    float v = 0;
    EXPECT_EQ(readTypedSingle(numberBeforeUnit("1.250.000 kg/d"), true, v), N);
    EXPECT_FLOAT_EQ(v, 1250000);
    EXPECT_EQ(readTypedSingle(numberBeforeUnit("1 20 kg"), false, v), B);
    EXPECT_EQ(readTypedSingle(numberBeforeUnit("12abc"), false, v), X);
}

}  // namespace
}  // namespace vesk::grid
