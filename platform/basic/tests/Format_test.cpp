#include "basic/Format.h"

#include <gtest/gtest.h>

#include <cmath>

using vesk::basic::format;
using vesk::basic::formatDate;
using vesk::basic::formatText;

TEST(Format, PatternsTheProgramUses) {
    const struct {
        double value;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {12.345, "0", "12"},
        {12.5, "0", "13"},
        {-12.5, "0", "-13"},
        {0.4, "0", "0"},
        {-0.4, "0", "0"},  // no "-0"
        {12.345, "0.0", "12.3"},
        {12.35, "0.0", "12.4"},
        {1.005, "0.00", "1.01"},  // decimal rounding, not binary
        {2.675, "0.00", "2.68"},
        {0.5, "0.000", "0.500"},
        {3.14159, "0.0000", "3.1416"},
        {1234.5, "#,##0", "1,235"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {999.999, "#,##0.00", "1,000.00"},
        {12, "#,##0", "12"},
        {0, "#,##0", "0"},
        {0.125, "00.0%", "12.5%"},
        {0.05, "00.0%", "05.0%"},
        {0, "0%", "0%"},
        {0, "0.0000%", "0.0000%"},
        {0.4567, "0%", "46%"},
        {0, "##0.00", "0.00"},
        {12.3456, "0000", "0012"},
        {12.3456, "##.", "12."},
        {1.5, "0.0%", "150.0%"},
        {7, "#0", "7"},
        {0.5, "#.00", ".50"},
        {5, "0.#", "5."},
        {5.25, "0.0#", "5.25"},
        {5.2, "0.0#", "5.2"},
        {1234.5, "Currency", "$1,234.50"},
        {-1234.5, "Currency", "($1,234.50)"},
        {3.14159, "Fixed", "3.14"},
        {1234.5, "Standard", "1,234.50"},
        {0.256, "Percent", "25.60%"},
        {1234.5, "0.00E+00", "1.23E+03"},
        {0.00012, "0.0E-00", "1.2E-04"},
        {9.99, "0.0E+0", "1.0E+1"},
        {12.5, "General Number", "12.5"},
        {12.5, "", "12.5"},
        {1, "Yes/No", "Yes"},
        {1234567, "#,##0,", "1,235"},  // comma at the end scales by 1000
        {5, "0 \"kg\"", "5 kg"},
        {5, "\\$0", "$5"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);\"zero\"", "zero"},
        {2.5, "0.0 kg/d", "2.5 kg/d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

TEST(Format, SingleValuesFormatFromTheirDoubleValue) {
    // A float widened to double keeps its binary value; 9.2f is 9.19999980926514.
    EXPECT_EQ(format(9.2f, "0.00"), "9.20");
    EXPECT_EQ(format(661.45831f, "0.0"), "661.5");
}

TEST(Format, NumericTextIsFormattedExactlyAsWritten) {
    EXPECT_EQ(formatText("12.5", "0.00"), "12.50");
    EXPECT_EQ(formatText(" -2.675 ", "0.00"), "-2.68");
    EXPECT_EQ(formatText("1.5E-07", "0.0000000"), "0.0000002");
    EXPECT_EQ(formatText("1234.5", "#,##0.00"), "1,234.50");
    // Not a number: unchanged.
    EXPECT_EQ(formatText("N/A", "0.00"), "N/A");
    EXPECT_EQ(formatText("12,5", "0.00"), "12,5");
    EXPECT_EQ(formatText("", "0.00"), "");
    EXPECT_EQ(formatText("1.2.3", "0.00"), "1.2.3");
}

TEST(Format, PatternTextIsNeverTakenAsPrintfDirectives) {
    // Each "%" scales by 100 and shows; the rest stays literal text.
    EXPECT_EQ(format(5, "%s%n0"), "%s%n50000");
    EXPECT_EQ(formatText("5", "\"%d\"0"), "%d5");
}

TEST(Format, NonFiniteValues) {
    EXPECT_EQ(format(1.0 / 0.0, "0.00"), "Infinity");
    EXPECT_EQ(format(std::nan(""), "0.00"), "NaN");
}

TEST(FormatDate, NamedAndCustomPatterns) {
    EXPECT_EQ(formatDate(2026, 12, 14, "Short Date"), "12/14/2026");
    EXPECT_EQ(formatDate(1999, 1, 1, "Medium Date"), "01-Jan-99");
    EXPECT_EQ(formatDate(2026, 12, 14, "Long Date"), "Monday, December 14, 2026");
    EXPECT_EQ(formatDate(2026, 3, 5, "mm/dd/yy"), "03/05/26");
    EXPECT_EQ(formatDate(2026, 3, 5, "hh:mm:ss", 14, 5, 9), "14:05:09");
    EXPECT_EQ(formatDate(2026, 3, 5, "yyyy-mm-dd hh:nn", 7, 30), "2026-03-05 07:30");
}
