// A grid printed through the report document: every cell's text in its column, the
// header's bold kept, and a grid wider than the paper shrunk to the margins.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "grid/GridPrint.h"

namespace vesk::grid {
namespace {

// Letter paper with 720-twip margins: 10800 twips of text width.
struct Paper {
    std::shared_ptr<document::FixedMetrics> metrics = std::make_shared<document::FixedMetrics>();
    document::ReportDocument doc{metrics};
    std::optional<document::FinishedDocument> finished;
    Paper() {
        doc.setMarginLeft(720);
        doc.setMarginRight(720);
        doc.StartDocument();
    }
    // The finished pages are a copy; the texts found point into the one kept here.
    const document::TextItem* find(const std::string& text) {
        if (!finished) finished = doc.pages();
        for (const auto& page : finished->pages)
            for (const auto& t : page.texts)
                if (t.text == text) return &t;
        return nullptr;
    }
};

TEST(GridPrint, CellsAppearInRowsAndColumnsWithTheirFonts) {
    Paper p;
    Grid g(p.metrics, 3, 2);
    g.setFontSize(10);
    g.setText(0, 0, "Feed");
    g.setText(0, 1, "kg/d");
    g.setCellBold(0, 0, 0, 1, true);
    g.setText(1, 0, "Corn");
    g.setText(1, 1, "4.000");
    g.setText(2, 0, "Hay");
    g.setText(2, 1, "6.000");
    g.setColWidth(0, 2000);
    g.setColWidth(1, 1500);
    g.setCellForeColour(2, 1, rgb(255, 0, 0));
    printGrid(g, p.doc);
    p.doc.EndDocument();

    const auto* feed = p.find("Feed");
    const auto* corn = p.find("Corn");
    const auto* hay = p.find("Hay");
    const auto* qty = p.find("6.000");
    ASSERT_TRUE(feed && corn && hay && qty);
    EXPECT_TRUE(feed->font.bold);
    EXPECT_FALSE(corn->font.bold);
    EXPECT_EQ(corn->font.size, 10);
    EXPECT_LT(feed->y, corn->y);
    EXPECT_LT(corn->y, hay->y);
    EXPECT_DOUBLE_EQ(corn->x, hay->x);
    EXPECT_GE(qty->x, 720 + 2000) << "second column starts after the first one's width";
    EXPECT_LT(qty->x, 720 + 2000 + 1500);
    EXPECT_EQ(qty->color, rgb(255, 0, 0));
}

TEST(GridPrint, AGridWiderThanThePaperIsShrunkToTheMargins) {
    Paper p;
    Grid g(p.metrics, 2, 8);
    for (int c = 0; c < 8; ++c) {
        g.setColWidth(c, 3000);  // 24000 twips on 10800 of paper
        g.setText(1, c, "v" + std::to_string(c));
    }
    g.setColWidth(3, 0);  // a hidden column is not printed
    printGrid(g, p.doc);
    p.doc.EndDocument();
    const document::FinishedDocument finished = p.doc.pages();
    const auto& page = finished.pages.at(0);
    double right = 0;
    for (const auto& rule : page.rules) right = std::max({right, rule.x1, rule.x2});
    EXPECT_LE(right, 12240 - 720 + 1);
    EXPECT_TRUE(p.find("v7"));
    EXPECT_FALSE(p.find("v3"));
}

}  // namespace
}  // namespace vesk::grid
