#include "basic/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>

#include "ErrorNumber.h"

using namespace vesk::basic;

TEST(NumberTextWrite, SingleTextForms) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {100.0f, "100"},
        {-0.25f, "-0.25"},
        {9.2f, "9.2"},
        {0.1f, "0.1"},
        {static_cast<float>(635.0 / 0.96), "661.4583"},
        {1000000.0f, "1000000"},
        {1e7f, "1E+07"},
        {12345678.0f, "1.2345678E+07"},
        {0.00001f, "0.00001"},
        {1.5e-7f, "1.5E-07"},
        {-3.4e38f, "-3.4E+38"},
        {1.15f, "1.15"},
        {0.4f, "0.4"},
    };
    for (const auto& c : cases) EXPECT_EQ(textForm(c.value), c.text) << c.text;
}

TEST(NumberTextWrite, StrAndPrintFormPutBlankBeforeNonNegative) {
    EXPECT_EQ(Str(int16_t{91}), " 91");
    EXPECT_EQ(Str(int32_t{-5}), "-5");
    EXPECT_EQ(Str(0.0f), " 0");
    EXPECT_EQ(Str(2.5), " 2.5");
    EXPECT_EQ(printForm(int16_t{2}), " 2 ");
    EXPECT_EQ(printForm(-0.5f), "-0.5 ");
    EXPECT_EQ(printForm(int32_t{0}), " 0 ");
}

TEST(NumberTextWrite, NonFiniteIsAnOverflowRatherThanAnUnreadableText) {
    EXPECT_EQ(errorNumberOf([] { textForm(std::numeric_limits<float>::infinity()); }), 6);
    EXPECT_EQ(errorNumberOf([] { textForm(std::nan("")); }), 6);
}

// Whatever a float holds must come back bit for bit after a trip through its text.
TEST(NumberTextRoundTrip, EverySingleComesBackBitForBit) {
    std::mt19937 gen(12345);
    std::uniform_int_distribution<uint32_t> bits;
    std::vector<float> values = {FLT_MAX, -FLT_MAX, FLT_MIN,  FLT_TRUE_MIN,
                                 -0.0f,   0.1f,     1.0f / 3, 16777216.0f};
    for (int i = 0; i < 200000; ++i) values.push_back(std::bit_cast<float>(bits(gen)));
    for (float v : values) {
        if (!std::isfinite(v)) continue;
        const std::string t = textForm(v);
        const float back = toSingle(t);
        ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(v)) << t;
        ASSERT_EQ(std::bit_cast<uint32_t>(toSingle(printForm(v))), std::bit_cast<uint32_t>(v)) << t;
    }
}

TEST(NumberTextRoundTrip, EveryDoubleComesBackBitForBit) {
    std::mt19937_64 gen(54321);
    std::uniform_int_distribution<uint64_t> bits;
    std::vector<double> values = {DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 0.1, 1.0 / 3, 635.0 / 0.96};
    for (int i = 0; i < 100000; ++i) values.push_back(std::bit_cast<double>(bits(gen)));
    for (double v : values) {
        if (!std::isfinite(v)) continue;
        const std::string t = textForm(v);
        ASSERT_EQ(std::bit_cast<uint64_t>(toDouble(t)), std::bit_cast<uint64_t>(v)) << t;
    }
}

TEST(NumberTextRead, AcceptedSpellings) {
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"12.5", 12.5f},
        {"12,5", 12.5f},
        {" 3 ", 3.0f},
        {"\t-7\t", -7.0f},
        {"+2", 2.0f},
        {".5", 0.5f},
        {",5", 0.5f},
        {"5.", 5.0f},
        {"1E3", 1000.0f},
        {"1e-2", 0.01f},
        {"1D3", 1000.0f},
        {"2,5E+1", 25.0f},
        {"-0", -0.0f},
        {"1e-50", 0.0f},
        {"0009.2", 9.2f},
        {"-1e-50", -0.0f},
        {"123456789e-60", 0.0f},
        {"0.0000001e-39", 0.0f},
        {"1e-40", 1e-40f},
    };
    for (const auto& c : cases) EXPECT_EQ(toSingle(c.text), c.value) << c.text;
}

TEST(NumberTextRead, RefusedTextsAndTheirErrors) {
    const struct {
        const char* text;
        int error;
    } cases[] = {
        {"", 13},    {"  ", 13},   {"abc", 13}, {"1.2.3", 13}, {"1,2.3", 13},
        {"12a", 13}, {"1e", 13},   {"--1", 13}, {"e5", 13},    {"1 2", 13},
        {".", 13},   {"True", 13}, {"1e39", 6}, {"-1e39", 6},  {"4E+38", 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorNumberOf([&] { toSingle(c.text); }), c.error) << '"' << c.text << '"';
        float out = 42;
        EXPECT_EQ(tryToSingle(c.text, out), c.error) << c.text;
        EXPECT_EQ(out, 42) << "a refused text leaves the target alone";
    }
    EXPECT_EQ(errorNumberOf([] { toDouble("1e309"); }), 6);
    EXPECT_EQ(toDouble("1e-400"), 0.0);
    EXPECT_TRUE(std::signbit(toDouble("-1e-400")));
    EXPECT_EQ(errorNumberOf([] { Val("1e400"); }), 6);
    EXPECT_EQ(Val("1e-400"), 0.0);
    EXPECT_EQ(errorNumberOf([] { toDouble("x1"); }), 13);
}

TEST(NumberTextRead, WholeNumbersRoundHalfToEvenAndCheckRange) {
    const struct {
        const char* text;
        int32_t value;  // 0 with error set when refused
        int error;
    } integers[] = {
        {"2.5", 2, 0},    {"3.5", 4, 0},       {"-2.5", -2, 0},   {"2,6", 3, 0},
        {" 7 ", 7, 0},    {"32767", 32767, 0}, {"32767.5", 0, 6}, {"-32768.5", -32768, 0},
        {"-32769", 0, 6}, {"40000", 0, 6},     {"1e10", 0, 6},    {"x", 0, 13},
        {"", 0, 13},
    };
    for (const auto& c : integers) {
        if (c.error) {
            EXPECT_EQ(errorNumberOf([&] { toInteger(c.text); }), c.error) << c.text;
        } else {
            EXPECT_EQ(toInteger(c.text), c.value) << c.text;
        }
    }
    EXPECT_EQ(toLong("2147483647"), 2147483647);
    EXPECT_EQ(toLong("-2147483648"), INT32_MIN);
    EXPECT_EQ(toLong("0.5"), 0);
    EXPECT_EQ(toLong("1.5"), 2);
    EXPECT_EQ(errorNumberOf([] { toLong("2147483648"); }), 6);
    EXPECT_EQ(CInt(-0.5), 0);
    EXPECT_EQ(CLng(2.5), 2);
    EXPECT_EQ(errorNumberOf([] { CInt(std::nan("")); }), 6);
    EXPECT_EQ(errorNumberOf([] { CLng(3e9); }), 6);
}

TEST(NumberTextRead, Flags) {
    const struct {
        const char* text;
        bool value;
    } cases[] = {{"True", true}, {"TRUE", true}, {"true", true}, {"false", false}, {" False ", false},
                 {"0", false},   {"-1", true},   {"1", true},    {"2,5", true},    {"0.0", false}};
    for (const auto& c : cases) EXPECT_EQ(toBoolean(c.text), c.value) << c.text;
    for (const char* bad : {"yes", "", "Tru", "True False"}) {
        EXPECT_EQ(errorNumberOf([&] { toBoolean(bad); }), 13) << bad;
    }
    EXPECT_STREQ(flagText(true), "True");
    EXPECT_STREQ(flagText(false), "False");
}

TEST(NumberTextRead, ValTakesTheLeadingNumberAndNeverFails) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"  12.5abc", 12.5}, {"1 2 3", 123}, {"abc", 0},   {"-3e2x", -300}, {"1,5", 1}, {"", 0},
                 {"1e", 1},           {"&", 0},       {"+.5", 0.5}, {"2D1", 20}};
    for (const auto& c : cases) EXPECT_EQ(Val(c.text), c.value) << c.text;
}
