#include "document/qt/PageRenderer.h"

#include <gtest/gtest.h>

#include "QtTestSupport.h"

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

}  // namespace
}  // namespace vesk::document::qt
