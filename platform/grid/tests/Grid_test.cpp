// The grid as a table: shape, formats over ranges, measured widths and heights, suspended
// redraw, and the record of filled texts that write-backs compare against.

#include <gtest/gtest.h>

#include <memory>

#include "grid/Grid.h"

namespace vesk::grid {
namespace {

// FixedMetrics: a character is size × 10 twips wide (× 1.1 bold), a line size × 24 high.
std::shared_ptr<document::FixedMetrics> fixedMetrics() { return std::make_shared<document::FixedMetrics>(); }

// A view stand-in: listens from construction and lets go of a grid that outlives it.
struct Recorder : GridListener {
    Grid* grid;
    std::vector<unsigned> calls;
    int detached = 0;
    explicit Recorder(Grid& g) : grid(&g) { g.setListener(this); }
    ~Recorder() override {
        if (grid) grid->dropListener(this);
    }
    void gridChanged(unsigned what) override { calls.push_back(what); }
    void gridDetached(Grid& g) override {
        EXPECT_EQ(&g, grid);
        ++detached;
        grid = nullptr;
    }
};

TEST(GridShape, ResizingKeepsTheCellsThatStayAndClearsNewOnes) {
    Grid g(fixedMetrics(), 3, 3);
    g.setText(1, 1, "kept");
    g.setText(2, 2, "dropped");
    g.setCellBold(1, 1, 1, 1, true);
    g.setRows(2);
    g.setCols(2);
    g.setRows(4);
    g.setCols(3);
    EXPECT_EQ(g.text(1, 1), "kept");
    EXPECT_TRUE(g.cellBold(1, 1));
    EXPECT_EQ(g.text(2, 2), "");
    EXPECT_EQ(g.text(3, 2), "");
}

TEST(GridShape, CellsOutsideTheGridAndBadSettingsAreRunTimeErrors) {
    Grid g(fixedMetrics(), 2, 2);
    EXPECT_THROW(g.text(2, 0), GridError);
    EXPECT_THROW(g.setText(0, -1, "x"), GridError);
    try {
        g.setCurrent(5, 5);
        FAIL();
    } catch (const basic::VbError& e) {
        EXPECT_EQ(e.number(), 381);
    }
    EXPECT_THROW(g.setFixedRows(3), GridError);
    EXPECT_THROW(g.setRows(-1), GridError);
    EXPECT_THROW(g.setFontSize(0), GridError);
}

TEST(GridShape, CurrentCellStaysInTheScrollablePart) {
    Grid g(fixedMetrics(), 1, 3, 1, 1);  // header only: no current cell
    EXPECT_EQ(g.row(), -1);
    g.setRows(4);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 1);
    g.setCurrent(3, 2);
    g.setRows(3);  // the current row went away
    EXPECT_EQ(g.row(), 2);
    g.setFixedCols(3);
    EXPECT_EQ(g.col(), -1);
}

TEST(GridFormats, RangesAreClippedAndTakeCornersInAnyOrder) {
    Grid g(fixedMetrics(), 3, 3);
    g.setCellBackColour(5, 5, 1, 1, rgb(0, 0, 255));
    EXPECT_EQ(g.cellBackColour(1, 1), 0xFF0000u);
    EXPECT_EQ(g.cellBackColour(2, 2), 0xFF0000u);
    EXPECT_EQ(g.cellBackColour(0, 2), 0u);
    EXPECT_EQ(rgb(255, 255, 0), 65535u) << "yellow as the screens test it";
}

TEST(GridFormats, ShownColoursFallBackToFixedOrNormalColours) {
    Grid g(fixedMetrics(), 3, 3);
    EXPECT_EQ(g.shownBackColour(0, 1), rgb(224, 224, 224));
    EXPECT_EQ(g.shownBackColour(1, 1), rgb(255, 255, 255));
    g.setCellBackColour(1, 0, rgb(255, 255, 0));
    EXPECT_EQ(g.shownBackColour(1, 0), 65535u);
    g.setCellBackColour(1, 0, 0);  // cleared highlight: the grid's default again
    EXPECT_EQ(g.shownBackColour(1, 0), rgb(224, 224, 224));
    g.setCellForeColour(2, 2, rgb(255, 255, 255));
    EXPECT_EQ(g.shownForeColour(2, 2), rgb(255, 255, 255));
    EXPECT_EQ(g.shownForeColour(2, 1), 0u);
}

TEST(GridFormats, ColumnAlignmentUnlessACellHasItsOwn) {
    Grid g(fixedMetrics(), 3, 3);
    g.setCellAlignment(0, 1, 0, 1, Align::Right);
    EXPECT_EQ(g.cellAlignment(0, 1), Align::Right);
    EXPECT_EQ(g.cellAlignment(1, 1), Align::Left);
    g.setCellAlignment(1, 2, 1, 2, Align::Left);
    g.setColAlignment(0, 2, Align::Centre);  // centring the columns centres every cell
    EXPECT_EQ(g.cellAlignment(0, 1), Align::Centre);
    EXPECT_EQ(g.cellAlignment(1, 2), Align::Centre);
    g.setCellAlignment(0, 1, 0, 1, Align::Left);
    EXPECT_EQ(g.cellAlignment(0, 1), Align::Left);
}

TEST(GridFormats, CellFontFollowsTheGridUnlessSized) {
    Grid g(fixedMetrics(), 2, 2);
    g.setFontName("Courier New");
    g.setFontSize(10);
    g.setCellFontSize(0, 0, 0, 1, 12);
    g.setCellBold(0, 0, 0, 1, true);
    EXPECT_EQ(g.cellFont(0, 1), (FontSpec{"Courier New", 12, true}));
    EXPECT_EQ(g.cellFont(1, 1), (FontSpec{"Courier New", 10, false}));
    g.setCellFontSize(0, 0, 0, 1, 0);
    EXPECT_EQ(g.cellFontSize(0, 1), 10);
}

TEST(GridGeometry, AutoSizeFitsTheWidestCellWithPaddingAndExtraSpace) {
    Grid g(fixedMetrics(), 3, 2);
    g.setFontSize(10);
    g.setText(0, 0, "Feed Name");  // 9 chars bold: 9 × 100 × 1.1 = 990
    g.setCellBold(0, 0, 0, 1, true);
    g.setText(1, 0, "Corn Silage");  // 11 chars: 1100
    g.setText(2, 1, "7");            // 100
    g.autoSize(0, 1, 200);
    EXPECT_EQ(g.colWidth(0), 1100 + 2 * Grid::kPadX + 200);
    EXPECT_EQ(g.colWidth(1), 100 + 2 * Grid::kPadX + 200);
    EXPECT_DOUBLE_EQ(g.cellTextWidth(0, 0), 990);
    g.setText(1, 0, "");
    g.autoSize(0);
    EXPECT_EQ(g.colWidth(0), 990 + 2 * Grid::kPadX);
}

TEST(GridGeometry, RowHeightIsOneLineOfTheRowsLargestFontUnlessSet) {
    Grid g(fixedMetrics(), 3, 2);
    g.setFontSize(10);  // 240 a line
    EXPECT_EQ(g.rowHeight(1), 240 + 2 * Grid::kPadY);
    g.setCellFontSize(0, 1, 0, 1, 20);
    EXPECT_EQ(g.rowHeight(0), 480 + 2 * Grid::kPadY);
    g.setRowHeight(2, 500);
    EXPECT_EQ(g.rowHeight(2), 500);
    g.setRowHeight(2, -1);
    EXPECT_EQ(g.rowHeight(2), 300);
    EXPECT_EQ(g.totalHeight(), 540 + 300 + 300);
    g.setColWidth(0, 1000.4);
    EXPECT_EQ(g.totalWidth(), 1000 + g.defaultColWidth());
}

TEST(GridRedraw, ChangesWhileSuspendedAreReportedOnceWhenResumed) {
    Grid g(fixedMetrics(), 2, 2);
    Recorder view(g);
    g.setRedraw(false);
    for (int i = 0; i < 50; ++i) g.setText(1, 1, std::to_string(i));
    g.setRows(10);
    g.setColWidth(0, 500);
    EXPECT_TRUE(view.calls.empty());
    g.setRedraw(true);
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_TRUE(view.calls[0] & GridListener::Cells);
    EXPECT_TRUE(view.calls[0] & GridListener::Layout);
    g.setRedraw(true);
    EXPECT_EQ(view.calls.size(), 1u) << "nothing new to report";
}

TEST(GridRedraw, TheEditorOpensEvenWhileDrawingIsSuspended) {
    Grid g(fixedMetrics(), 2, 2);
    Recorder view(g);
    g.setRedraw(false);
    ASSERT_TRUE(g.beginEdit());
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_TRUE(view.calls[0] & GridListener::Editor);
}

TEST(GridListenerLifetime, EitherMayDieFirst) {
    {  // the grid first: its listener hears it once, while the grid is still whole
        auto g = std::make_unique<Grid>(fixedMetrics(), 2, 2);
        Recorder view(*g);
        g.reset();
        EXPECT_EQ(view.detached, 1);
        EXPECT_EQ(view.grid, nullptr);
    }
    {  // the listener first: the grid forgets it and tells nobody when it dies
        Grid g(fixedMetrics(), 2, 2);
        { Recorder view(g); }
        EXPECT_EQ(g.listener(), nullptr);
        g.setText(1, 1, "x");  // nothing to notify
    }
}

TEST(GridListenerLifetime, AListenerReplacedIsToldAndItsLeavingKeepsTheNewOne) {
    Grid g(fixedMetrics(), 2, 2);
    auto first = std::make_unique<Recorder>(g);
    Recorder second(g);
    EXPECT_EQ(first->detached, 1);
    EXPECT_EQ(second.detached, 0);
    g.dropListener(first.get());  // a listener that was already replaced
    first.reset();
    EXPECT_EQ(g.listener(), &second);
    g.setText(1, 1, "x");
    EXPECT_FALSE(second.calls.empty());
}

TEST(GridFilled, OnlyCellsWhoseTextDiffersFromTheFillCountAsChanged) {
    Grid g(fixedMetrics(), 3, 2);
    g.setText(1, 1, "10.000");
    g.setText(2, 1, "4.500");
    EXPECT_TRUE(g.changed(1, 1)) << "no fill recorded yet: everything is written back";
    g.recordFilled();
    EXPECT_FALSE(g.changed(1, 1));
    EXPECT_EQ(g.filledText(2, 1), "4.500");
    g.beginEdit("4.5");  // current cell is (1,1)
    g.commitEdit();
    EXPECT_TRUE(g.changed(1, 1));
    g.setText(1, 1, "10.000");  // reformatted back to what was shown
    EXPECT_FALSE(g.changed(1, 1));
    g.setRows(4);
    EXPECT_TRUE(g.changed(3, 1)) << "a row added after the fill has no filled text";
    EXPECT_EQ(g.filledText(3, 1), "");
    g.clear();
    EXPECT_TRUE(g.changed(2, 1));
}

}  // namespace
}  // namespace vesk::grid
