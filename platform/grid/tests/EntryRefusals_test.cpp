#include "grid/EntryRefusals.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vesk::grid {
namespace {

constexpr auto N = TypedNumber::Number;
constexpr auto X = TypedNumber::NotANumber;
constexpr auto L = TypedNumber::TooLarge;
constexpr auto C = TypedNumber::StrayComma;
constexpr auto M = TypedNumber::MixedSeparators;

struct Case {
    const char* typed;
    TypedNumber off;
    double offValue;
    TypedNumber on;
    double onValue;
};

// The same text with the decimal-comma option off and on.
constexpr Case kCases[] = {
    {"1,200", N, 1200, N, 1.2},
    {"2,5", C, 0, N, 2.5},
    {"3,5", C, 0, N, 3.5},
    {"1.5", N, 1.5, N, 1.5},
    {"12,345.5", N, 12345.5, M, 0},
    {"1,20", C, 0, N, 1.2},
    {"1.200,5", C, 0, M, 0},
    {"-1,000", N, -1000, N, -1},
    {"+1,234,567", N, 1234567, M, 0},
    {" 1,200 ", N, 1200, N, 1.2},
    {"1,200e2", N, 120000, N, 120},
    {"1,,200", C, 0, M, 0},
    {"1,2000", C, 0, N, 1.2},
    {"1234,567", C, 0, N, 1234.567},
    {"0,100", C, 0, N, 0.1},
    {",5", C, 0, N, 0.5},
    {"1,200.", N, 1200, M, 0},
    {"1,200.5,3", C, 0, M, 0},
    {"1.5E3", N, 1500, N, 1500},
    {"1.5D-1", N, 0.15, N, 0.15},
    {"-0.25", N, -0.25, N, -0.25},
    {"", X, 0, X, 0},
    {"  ", X, 0, X, 0},
    {"abc", X, 0, X, 0},
    {"1.2.3", X, 0, X, 0},
    {"12 kg", X, 0, X, 0},
    {"1e400", L, 0, L, 0},
};

TEST(ReadTypedNumber, ACommaGroupsThousandsOrIsTheDecimalPointByTheOption) {
    for (const Case& c : kCases) {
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

TEST(ReadTypedNumber, ACommaIsRefusedInTheSameWordsEverywhere) {
    EXPECT_EQ(commaText(" 2,5 ", C),
              "\"2,5\" is not a number: a comma only separates thousands, as in 1,200. Type the decimal point as \".\".");
    EXPECT_EQ(commaText("1.200,5", M),
              "\"1.200,5\" is not a number: type one decimal comma and no thousands separator, as in 1200,5.");
    // A grid that names its value says a comma's fault in those same words.
    EXPECT_EQ(notANumberText("Cost ($/Metric Ton)", "2,5", C), commaText("2,5", C));
    EXPECT_EQ(notANumberText("Max", "1.200,5", M), commaText("1.200,5", M));
    EXPECT_EQ(notANumberText("Max", "abc", X), "Max \"abc\" is not a number.");
}

}  // namespace
}  // namespace vesk::grid
