#include "document/qt/QtTextMetrics.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include "QtTestSupport.h"

namespace vesk::document::qt {
namespace {

using testing::ensureApp;
using testing::font;

class QtTextMetricsTest : public ::testing::Test {
protected:
    void SetUp() override { ensureApp(); }
    QtTextMetrics metrics;
};

TEST_F(QtTextMetricsTest, ReportFontsResolveToTheirLiberationTwins) {
    struct Case {
        const char* name;
        const char* family;
    } cases[] = {
        {"Times New Roman", "Liberation Serif"}, {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},      {"times new roman", "Liberation Serif"},
        {" Arial ", "Liberation Sans"},          {"Liberation Serif", "Liberation Serif"},
        {"Liberation Sans", "Liberation Sans"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveFamily(c.name), QString(c.family)) << c.name;
        EXPECT_EQ(QFontInfo(twipFont(font(c.name, 10))).family(), QString(c.family)) << c.name;
    }
    EXPECT_EQ(resolveFamily("Verdana"), QString("Verdana"));
}

TEST_F(QtTextMetricsTest, TwinNamesMeasureAlike) {
    const std::string sample = "Diet Evaluation: 12.34 Mcal/kg";
    EXPECT_DOUBLE_EQ(metrics.textWidth(font("Times New Roman", 10), sample),
                     metrics.textWidth(font("Liberation Serif", 10), sample));
    EXPECT_DOUBLE_EQ(metrics.textWidth(font("Arial", 8.25), sample),
                     metrics.textWidth(font("Liberation Sans", 8.25), sample));
    EXPECT_DOUBLE_EQ(metrics.lineHeight(font("Courier New", 12)),
                     metrics.lineHeight(font("Liberation Mono", 12)));
}

// Widths from the fonts' advance tables (2048 units to the em), which the Liberation fonts
// share with the fonts they stand in for: a right answer cannot come from a screen's DPI.
TEST_F(QtTextMetricsTest, WidthsAreTwipsOfTheFontDesign) {
    struct Case {
        const char* name;
        double size;
        const char* text;
        int designUnits;
    } cases[] = {
        {"Arial", 10, "Hello", 1479 + 1139 + 455 + 455 + 1139},
        {"Arial", 20, "Hello", 1479 + 1139 + 455 + 455 + 1139},
        {"Times New Roman", 10, "Hello", 1479 + 909 + 569 + 569 + 1024},
        {"Courier New", 12, "Hello", 5 * 1229},
        {"Courier New", 8.25, "1234567890", 10 * 1229},
    };
    for (const Case& c : cases) {
        const double expected = c.designUnits / 2048.0 * c.size * 20.0;
        EXPECT_NEAR(metrics.textWidth(font(c.name, c.size), c.text), expected, 0.5)
            << c.name << " " << c.size;
    }
}

TEST_F(QtTextMetricsTest, LineHeightIsTheFontsLineSpacing) {
    // ascent + descent + line gap of each design, 2048 units to the em.
    struct Case {
        const char* name;
        double size;
        int designUnits;
    } cases[] = {
        {"Arial", 10, 1854 + 434 + 67},
        {"Times New Roman", 10, 1825 + 443 + 87},
        {"Courier New", 10, 1705 + 615},
        {"Arial", 8.25, 1854 + 434 + 67},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(metrics.lineHeight(font(c.name, c.size)), c.designUnits / 2048.0 * c.size * 20.0, 1.0)
            << c.name << " " << c.size;
}

TEST_F(QtTextMetricsTest, StylesAndSizesChangeWidths) {
    const std::string sample = "Nutrient Balance";
    for (const char* name : {"Arial", "Times New Roman"}) {
        const double regular = metrics.textWidth(font(name, 10), sample);
        EXPECT_GT(metrics.textWidth(font(name, 10, true), sample), regular) << name;
        EXPECT_NEAR(metrics.textWidth(font(name, 20), sample), 2 * regular, 1.0) << name;
        FontSpec underlined = font(name, 10);
        underlined.underline = true;
        EXPECT_DOUBLE_EQ(metrics.textWidth(underlined, sample), regular) << name;
    }
    EXPECT_EQ(metrics.textWidth(font("Arial", 10), ""), 0.0);
}

TEST_F(QtTextMetricsTest, MeasuresTheSameOnAnyDevice) {
    const FontSpec f = font("Arial", 9);
    const QString sample = QStringLiteral("Metabolizable protein  g/d");
    for (int dpi : {72, 96, 300, 1440}) {
        QImage device(10, 10, QImage::Format_RGB32);
        device.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
        device.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
        EXPECT_NEAR(QFontMetricsF(twipFont(f), &device).horizontalAdvance(sample),
                    metrics.textWidth(f, sample.toStdString()), 0.02)
            << dpi;
    }
}

TEST_F(QtTextMetricsTest, Utf8TextIsMeasuredAsCharacters) {
    // "ü" is two bytes; measured as one glyph it is as wide as "u" with its dots.
    const FontSpec f = font("Arial", 10);
    EXPECT_NEAR(metrics.textWidth(f, "\xC3\xBC"), metrics.textWidth(f, "u"), 0.5);
}

}  // namespace
}  // namespace vesk::document::qt
