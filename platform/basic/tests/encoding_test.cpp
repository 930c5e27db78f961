#include "basic/Encoding.h"

#include <gtest/gtest.h>

using namespace vesk::basic;

TEST(Encoding, EveryByteSurvivesTheTripThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(utf8ToWindows1252(windows1252ToUtf8(all)), all);
}

TEST(Encoding, CharactersOfTheCodePage) {
    const struct {
        const char* bytes;
        const char* utf8;
    } cases[] = {
        {"Caf\xE9", "Caf\xC3\xA9"},        // é
        {"\x80", "\xE2\x82\xAC"},          // euro sign
        {"\x8A\x9F", "\xC5\xA0\xC5\xB8"},  // Š Ÿ
        {"\xB0"
         "C",
         "\xC2\xB0"
         "C"},                     // degree sign
        {"\x96", "\xE2\x80\x93"},  // en dash
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(windows1252ToUtf8(c.bytes), c.utf8);
        EXPECT_EQ(utf8ToWindows1252(c.utf8), c.bytes);
    }
}

TEST(Encoding, WhatTheCodePageCannotHoldBecomesQuestionMarks) {
    EXPECT_EQ(utf8ToWindows1252("a\xE2\x86\x92"
                                "b"),
              "a?b");                                       // arrow
    EXPECT_EQ(utf8ToWindows1252("\xF0\x9F\x90\x84"), "?");  // a four-byte character
    EXPECT_EQ(utf8ToWindows1252("x\xC3"), "x?");            // cut short
    EXPECT_EQ(utf8ToWindows1252("\xC0\x80"), "??");         // overlong
    EXPECT_EQ(utf8ToWindows1252("\xC2\x85"), "?");          // C1 control not in the page
}
