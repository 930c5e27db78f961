#include "document/qt/PageRenderer.h"

#include <gtest/gtest.h>

#include <QtMath>

#include "QtTestSupport.h"
#include "document/qt/QtTextMetrics.h"

namespace vesk::document::qt {
namespace {

using testing::darkPixels;
using testing::ensureApp;
using testing::font;
using testing::letterPage;
using testing::text;

constexpr double Dpi = 96;
// Twips to pixels of a page rendered at Dpi.
int px(double twips) {
    return static_cast<int>(twips * Dpi / 1440.0);
}
QRect pxRect(double x, double y, double w, double h) {
    return QRect(px(x), px(y), px(w), px(h));
}

class PageRendererTest : public ::testing::Test {
protected:
    void SetUp() override { ensureApp(); }
};

TEST_F(PageRendererTest, ImageHasThePapersSizeAtTheResolution) {
    EXPECT_EQ(renderPage(letterPage(0), 96).size(), QSize(816, 1056));
    EXPECT_EQ(renderPage(letterPage(1), 96).size(), QSize(1056, 816));
    EXPECT_EQ(renderPage(letterPage(0), 72).size(), QSize(612, 792));
}

TEST_F(PageRendererTest, TextIsDrawnInItsLineBoxOnly) {
    FinishedPage page = letterPage(0);
    page.texts.push_back(text(1440, 1440, "WWWWWWWW", font("Arial", 24, true)));
    const QImage image = renderPage(page, Dpi);
    // The line box of a 24-point line is 552 twips high; the glyphs lie inside it.
    EXPECT_GT(darkPixels(image, pxRect(1440, 1440, 4000, 552)), 500);
    EXPECT_EQ(darkPixels(image, pxRect(0, 0, 12240, 1400)), 0);
    EXPECT_EQ(darkPixels(image, pxRect(0, 2100, 12240, 13000)), 0);
    EXPECT_EQ(darkPixels(image, pxRect(0, 1440, 1400, 552)), 0);
}

TEST_F(PageRendererTest, TextKeepsItsColour) {
    FinishedPage page = letterPage(0);
    page.texts.push_back(text(1440, 1440, "-12.5 -12.5 -12.5", font("Arial", 20, true), 255));  // red
    const QImage image = renderPage(page, Dpi);
    int red = 0;
    for (int y = px(1440); y < px(2000); ++y)
        for (int x = px(1440); x < px(6000); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
        }
    EXPECT_GT(red, 100);
    EXPECT_EQ(darkPixels(image, image.rect()), 0);
}

TEST_F(PageRendererTest, RulingsAreDrawnWhereTheyLie) {
    FinishedPage page = letterPage(0);
    page.rules.push_back({720, 7200, 11520, 7200, 15});   // across
    page.rules.push_back({6000, 9000, 6000, 12000, 15});  // down
    const QImage image = renderPage(page, Dpi);
    EXPECT_GT(darkPixels(image, pxRect(720, 7150, 10800, 100)), px(10000));
    EXPECT_GT(darkPixels(image, pxRect(5950, 9000, 100, 3000)), px(2800));
    EXPECT_EQ(darkPixels(image, pxRect(0, 0, 12240, 7000)), 0);
    EXPECT_EQ(darkPixels(image, pxRect(0, 7400, 5800, 8440)), 0);
}

TEST_F(PageRendererTest, HeaderAndFooterPartsTakeTheirPlaces) {
    struct Case {
        const char* name;
        int part;  // 0 left, 1 centre, 2 right
        bool footer;
    } cases[] = {{"header left", 0, false}, {"header centre", 1, false}, {"header right", 2, false},
                 {"footer left", 0, true},  {"footer centre", 1, true},  {"footer right", 2, true}};
    for (const Case& c : cases) {
        FinishedPage page = letterPage(0);
        (c.footer ? page.footer : page.header)[c.part] = "Page 12";
        const QImage image = renderPage(page, Dpi);
        // Header line from 360 twips down; footer line ending 360 twips above the bottom.
        const double top = c.footer ? 15840 - 360 - 300 : 360;
        const QRect band = pxRect(0, top, 12240, 300);
        const int thirds[3] = {darkPixels(image, pxRect(0, top, 4080, 300)),
                               darkPixels(image, pxRect(4080, top, 4080, 300)),
                               darkPixels(image, pxRect(8160, top, 4080, 300))};
        for (int i = 0; i < 3; ++i) {
            if (i == c.part)
                EXPECT_GT(thirds[i], 30) << c.name;
            else
                EXPECT_EQ(thirds[i], 0) << c.name << " in part " << i;
        }
        EXPECT_EQ(darkPixels(image, image.rect()), darkPixels(image, band)) << c.name;
        // Left and right parts stay within the margins.
        EXPECT_EQ(darkPixels(image, pxRect(0, 0, 700, 15840)), 0) << c.name;
        EXPECT_EQ(darkPixels(image, pxRect(11540, 0, 700, 15840)), 0) << c.name;
    }
}

TEST_F(PageRendererTest, ScalesFollowTheDevice) {
    FinishedPage page = letterPage(0);
    page.texts.push_back(text(7200, 7200, "MMMM", font("Arial", 30, true)));
    // Stretched twice as wide as high: the text lands at twice the x of an even scale.
    QImage image(1224, 792, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, 0.1, 0.05);
    painter.end();
    EXPECT_GT(darkPixels(image, QRect(720, 360, 200, 30)), 50);
    EXPECT_EQ(darkPixels(image, QRect(0, 0, 700, 792)), 0);
}


// A report page drawn at every zoom the preview offers inks nothing beside its texts: the
// screen's glyph cache once left underscores in the margin and in empty table cells at some
// zooms, though the PDF of the same page was clean.
TEST_F(PageRendererTest, NothingIsInkedBesideTheTextsAtAnyZoom) {
    FinishedPage page = letterPage(0);
    page.headerFont = font("Times New Roman", 10);
    page.header[0] = "14-Dec-26";
    page.header[1] = "Group Name :  Early Lactation";
    page.header[2] = "Page 3";
    page.texts.push_back(text(720, 720, "Amino Acid Ratios", font("Times New Roman", 10, true)));
    const char* cells[] = {"Methionine", "2.28 %", "2.50 %", "Lysine", "6.96 %", "7.30 %"};
    for (int i = 0; i < 6; ++i)
        page.texts.push_back(text(970 + (i % 3) * 1500, 2300 + (i / 3) * 310, cells[i], font("Times New Roman", 12)));
    // Column heads underlined, further down the page.
    FontSpec underlined = font("Times New Roman", 10);
    underlined.underline = true;
    for (auto [x, head] : {std::pair{780.0, "Feed Name"}, std::pair{4750.0, "DM (kg/d)"}, std::pair{6617.0, "As-Fed (kg/d)"}})
        page.texts.push_back(text(x, 7710, head, underlined));
    QtTextMetrics metrics;
    for (TextItem& t : page.texts) t.width = metrics.textWidth(t.font, t.text);
    for (double zoom : {15, 25, 50, 75, 100, 125, 150, 160, 200, 300, 400}) {
        const double scale = zoom / 100.0 * 96.0 / 1440.0;
        QImage image(qCeil(page.width * scale), qCeil(page.height * scale), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintPage(painter, page, scale);
        painter.end();
        // Everything drawn lies in a text's line box (with a pixel or two for antialiasing) or in
        // the header's line.
        QImage allowed(image.size(), QImage::Format_Grayscale8);
        allowed.fill(0);
        QPainter mark(&allowed);
        mark.fillRect(QRect(0, 0, image.width(), qCeil((360 + 400) * scale)), Qt::white);
        for (const TextItem& t : page.texts) {
            const double line = QFontMetricsF(twipFont(t.font)).lineSpacing();
            mark.fillRect(QRectF(t.x * scale, t.y * scale, t.width * scale, line * scale).toAlignedRect().adjusted(-2, -2, 2, 2),
                          Qt::white);
        }
        mark.end();
        int stray = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* ink = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            const uchar* free = allowed.constScanLine(y);
            for (int x = 0; x < image.width(); ++x)
                if (qGray(ink[x]) < 160 && free[x] == 0) ++stray;
        }
        EXPECT_EQ(stray, 0) << "at " << zoom << " %";
        // And each underlined head has its line under it: ink below the baseline across most of
        // the text's width (where a line is a pixel or more thick).
        for (const TextItem& t : page.texts) {
            if (!t.font.underline || zoom < 100) continue;
            const QFontMetricsF fm(twipFont(t.font));
            const int top = qFloor((t.y + fm.ascent()) * scale) + 1;
            const int bottom = qCeil((t.y + fm.ascent() + fm.descent()) * scale);
            int inked = 0;
            for (int x = qCeil(t.x * scale); x < qFloor((t.x + t.width) * scale); ++x)
                for (int y = top; y <= bottom; ++y)
                    if (qGray(image.pixel(x, y)) < 160) {
                        ++inked;
                        break;
                    }
            EXPECT_GT(inked, 0.9 * (t.width * scale - 2)) << t.text << " at " << zoom << " %";
        }
    }
}

}  // namespace
}  // namespace vesk::document::qt
