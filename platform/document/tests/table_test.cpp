#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "DocFixture.h"

using namespace vesk::document;
using namespace vesk::document::testing;

namespace {

using Grid = std::vector<std::vector<std::string>>;
// Borderless tables only lay text out, so their rows are spaced like lines of text; ruled tables
// pad each cell 30 twips above and below.
constexpr double kRow = kLine;
constexpr double kRuledPad = 80;

// A 3 × 3 table whose texts are "." where nothing was written.
Grid writeWith(const std::function<void(ReportDocument&)>& write, int rows = 3, int cols = 3) {
    Doc d;
    d.vp.StartTable();
    d.vp.TableCell(CellCols) = cols;
    d.vp.TableCell(CellRows) = rows;
    d.vp.TableCell(CellText) = ".";
    write(d.vp);
    d.vp.EndTable();
    return d.vp.journal().tableTexts(0);
}

TEST(TableCellForms, EachFormReachesItsCells) {
    struct Case {
        const char* name;
        std::function<void(ReportDocument&)> write;
        Grid expected;
    };
    const Case cases[] = {
        {"table form",
         [](ReportDocument& vp) { vp.TableCell(CellText) = "x"; },
         {{"x", "x", "x"}, {"x", "x", "x"}, {"x", "x", "x"}}},
        {"row form",
         [](ReportDocument& vp) { vp.TableCell(CellText, 2) = "x"; },
         {{".", ".", "."}, {"x", "x", "x"}, {".", ".", "."}}},
        {"column form",
         [](ReportDocument& vp) { vp.TableCell(CellText, 0, 3) = "x"; },
         {{".", ".", "x"}, {".", ".", "x"}, {".", ".", "x"}}},
        {"cell form",
         [](ReportDocument& vp) { vp.TableCell(CellText, 2, 3) = "x"; },
         {{".", ".", "."}, {".", ".", "x"}, {".", ".", "."}}},
        {"range form",
         [](ReportDocument& vp) { vp.TableCell(CellText, 1, 2, 2, 3) = "x"; },
         {{".", "x", "x"}, {".", "x", "x"}, {".", ".", "."}}},
        {"range given corner to corner backwards",
         [](ReportDocument& vp) { vp.TableCell(CellText, 3, 2, 2, 1) = "x"; },
         {{".", ".", "."}, {"x", "x", "."}, {"x", "x", "."}}},
        {"range past the last row is clipped",
         [](ReportDocument& vp) { vp.TableCell(CellText, 2, 1, 7, 2) = "x"; },
         {{".", ".", "."}, {"x", "x", "."}, {"x", "x", "."}}},
        {"range past the last column is clipped",
         [](ReportDocument& vp) { vp.TableCell(CellText, 3, 3, 3, 9) = "x"; },
         {{".", ".", "."}, {".", ".", "."}, {".", ".", "x"}}},
        {"cell below the table is ignored",
         [](ReportDocument& vp) { vp.TableCell(CellText, 4, 1) = "x"; },
         {{".", ".", "."}, {".", ".", "."}, {".", ".", "."}}},
        {"cell right of the table is ignored",
         [](ReportDocument& vp) { vp.TableCell(CellText, 1, 4) = "x"; },
         {{".", ".", "."}, {".", ".", "."}, {".", ".", "."}}},
        {"range wholly outside is ignored",
         [](ReportDocument& vp) { vp.TableCell(CellText, 5, 1, 8, 3) = "x"; },
         {{".", ".", "."}, {".", ".", "."}, {".", ".", "."}}},
        {"negative row is ignored",
         [](ReportDocument& vp) { vp.TableCell(CellText, -2, 1) = "x"; },
         {{".", ".", "."}, {".", ".", "."}, {".", ".", "."}}},
    };
    for (const Case& c : cases) EXPECT_EQ(writeWith(c.write), c.expected) << c.name;
}

TEST(TableCellForms, RowsAndColumnsSetLaterKeepWrittenCells) {
    const Grid g = writeWith([](ReportDocument& vp) {
        vp.TableCell(CellText, 1, 1) = "a";
        vp.TableCell(CellText, 3, 3) = "z";
        vp.TableCell(CellRows) = 4;
        vp.TableCell(CellCols) = 2;
        vp.TableCell(CellText, 4, 2) = "new";
    });
    EXPECT_EQ(g, (Grid{{"a", "."}, {".", "."}, {".", "."}, {"", "new"}}));
}

TEST(TableCellForms, CellsBeforeRowsAndColumnsAreIgnored) {
    Doc d;
    d.vp.StartTable();
    d.vp.TableCell(CellText, 1, 1) = "lost";
    d.vp.TableCell(CellCols) = 1;
    d.vp.TableCell(CellRows) = 1;
    d.vp.EndTable();
    EXPECT_EQ(d.vp.journal().tableTexts(0), (Grid{{""}}));
}

TEST(TableCellValues, NumbersAndBooleansBecomeText) {
    struct Case {
        std::function<void(TableCellRef&&)> set;
        const char* expected;
    };
    const Case cases[] = {
        {[](TableCellRef&& r) { r = 0.1f; }, "0.1"},
        {[](TableCellRef&& r) { r = -0.25f; }, "-0.25"},
        {[](TableCellRef&& r) { r = 2.5; }, "2.5"},
        {[](TableCellRef&& r) { r = 3.0; }, "3"},
        {[](TableCellRef&& r) { r = 1234567.0f; }, "1234567"},
        {[](TableCellRef&& r) { r = 7; }, "7"},
        {[](TableCellRef&& r) { r = -12; }, "-12"},
        {[](TableCellRef&& r) { r = static_cast<int16_t>(-300); }, "-300"},
        {[](TableCellRef&& r) { r = static_cast<size_t>(42); }, "42"},
        {[](TableCellRef&& r) { r = 4000000000u; }, "4000000000"},
        {[](TableCellRef&& r) { r = true; }, "True"},
        {[](TableCellRef&& r) { r = false; }, "False"},
        {[](TableCellRef&& r) { r = "text"; }, "text"},
        {[](TableCellRef&& r) { r = std::string("a|b"); }, "a|b"},
    };
    for (const Case& c : cases) {
        Doc d;
        d.vp.StartTable();
        d.vp.TableCell(CellCols) = 1;
        d.vp.TableCell(CellRows) = 1;
        c.set(d.vp.TableCell(CellText, 1, 1));
        EXPECT_EQ(d.vp.TableCell(CellText, 1, 1).text(), c.expected);
        d.vp.EndTable();
        EXPECT_EQ(d.vp.journal().tableTexts(0)[0][0], c.expected);
    }
}

TEST(TableCellValues, BadValuesAreErrors) {
    Doc d;
    d.vp.StartTable();
    EXPECT_THROW(d.vp.TableCell(CellRows) = -1, DocumentError);
    EXPECT_THROW(d.vp.TableCell(CellCols) = 10000000, DocumentError);
    d.vp.TableCell(CellCols) = 2;
    d.vp.TableCell(CellRows) = 2;
    EXPECT_THROW(d.vp.TableCell(CellAlign, 1, 1) = "centre", DocumentError);
    EXPECT_THROW(d.vp.TableCell(CellColWidth, 0, 1) = "wide", DocumentError);
    EXPECT_THROW(d.vp.TableCell(CellColWidth, 0, 1) = -5, DocumentError);
    EXPECT_THROW(d.vp.TableCell(CellColSpan, 1, 1) = std::numeric_limits<double>::quiet_NaN(), DocumentError);
    EXPECT_THROW(d.vp.TableCell(CellRows) = std::numeric_limits<float>::infinity(), DocumentError);
    EXPECT_THROW(d.vp.TableCell(CellText, 1, 1) = std::numeric_limits<float>::quiet_NaN(), DocumentError);
    EXPECT_EQ(d.vp.TableCell(CellRows).text(), "2");
    d.vp.TableCell(CellAlign, 1, 1) = " 7 ";  // a number as text is a number
    EXPECT_EQ(d.vp.TableCell(CellAlign, 1, 1).text(), "7");
    d.vp.EndTable();
    EXPECT_THROW(d.vp.TableCell(CellText, 1, 1) = "late", DocumentError);
    EXPECT_THROW(d.vp.EndTable(), DocumentError);
}

TEST(Length, TextsAndUnits) {
    const std::pair<const char*, double> good[] = {{"3.5in", 5040},  {"1.5in", 2160},  {" 2 in ", 2880},
                                                   {"2.54cm", 1440}, {"25.4mm", 1440}, {"10pt", 200},
                                                   {"720", 720},     {"300tw", 300},   {"0.5IN", 720}};
    for (const auto& [text, twips] : good) EXPECT_NEAR(parseLength(text), twips, 1e-9) << text;
    for (const char* bad : {"", "in", "abc", "3.5ft", "1.5 inches"})
        EXPECT_THROW(parseLength(bad), DocumentError) << bad;
}

struct Laid {
    JournalTable table;
    FinishedDocument out;
    double endY;
};

// The table begins at startY; below the top, a line of text above it shows on the page.
Laid lay(const std::function<void(ReportDocument&)>& define, double startY = kTop) {
    Doc d;
    if (startY > kTop) d.vp.AddParagraph("above");
    d.vp.setCurrentY(startY);
    d.vp.StartTable();
    define(d.vp);
    d.vp.EndTable();
    return {d.vp.journal().tables().at(0), d.vp.pages(), d.vp.CurrentY()};
}

TEST(TableLayout, ColumnWidths) {
    struct Case {
        const char* name;
        std::function<void(ReportDocument&)> widths;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"unset columns share the text width", [](ReportDocument&) {}, {3600, 3600, 3600}},
        {"length text",
         [](ReportDocument& vp) { vp.TableCell(CellColWidth, 0, 2) = "3.5in"; },
         {2880, 5040, 2880}},
        {"twips leave the rest to the others",
         [](ReportDocument& vp) { vp.TableCell(CellColWidth, 0, 1) = 3000; },
         {3000, 3900, 3900}},
        {"no column sets every column",
         [](ReportDocument& vp) { vp.TableCell(CellColWidth) = "1in"; },
         {1440, 1440, 1440}},
        {"a cell form names its column",
         [](ReportDocument& vp) { vp.TableCell(CellColWidth, 2, 3) = 1000.0f; },
         {4900, 4900, 1000}},
        {"a range names its columns",
         [](ReportDocument& vp) { vp.TableCell(CellColWidth, 1, 1, 1, 2) = 2000; },
         {2000, 2000, 6800}},
        {"unset columns keep a minimum width, then the whole table is narrowed to the text width",
         [](ReportDocument& vp) { vp.TableCell(CellColWidth, 0, 1) = 12000; },
         {12000 * (10800.0 / 13440), 720 * (10800.0 / 13440), 720 * (10800.0 / 13440)}},
    };
    for (const Case& c : cases) {
        const Laid l = lay([&](ReportDocument& vp) {
            vp.TableCell(CellCols) = 3;
            vp.TableCell(CellRows) = 1;
            c.widths(vp);
        });
        EXPECT_EQ(l.table.colWidths, c.expected) << c.name;
    }
}

TEST(TableLayout, RowHeightsFollowTheTallestCell) {
    const Laid l = lay([](ReportDocument& vp) {
        vp.TableCell(CellCols) = 2;
        vp.TableCell(CellRows) = 4;
        vp.TableCell(CellColWidth) = 800;  // 8 characters
        vp.TableCell(CellText, 1, 1) = "one";
        vp.TableCell(CellText, 2, 2) = "a\r\nb\r\nc";
        vp.TableCell(CellText, 3, 1) = "aaaa bbbb cccc";  // wraps to three lines
        vp.TableCell(CellRowHeight, 4) = 325;
        vp.TableCell(CellFontSize, 4, 1) = 20;  // 480 twips
    });
    EXPECT_EQ(l.table.rowHeights, (std::vector<double>{kRow, 3 * kLine, 3 * kLine, 480}));
    EXPECT_DOUBLE_EQ(l.endY, kTop + kRow + 2 * (3 * kLine) + 480);
    EXPECT_EQ(l.table.endPage, 1);

    // The same rows ruled: each gains the padding that keeps text off the rulings.
    const Laid ruled = lay([](ReportDocument& vp) {
        vp.setTableBorder(7);
        vp.TableCell(CellCols) = 1;
        vp.TableCell(CellRows) = 2;
        vp.TableCell(CellText, 2, 1) = "a\r\nb";
    });
    EXPECT_EQ(ruled.table.rowHeights, (std::vector<double>{kLine + kRuledPad, 2 * kLine + kRuledPad}));
    EXPECT_DOUBLE_EQ(l.table.endY, l.endY);
    // The set height wins where the text needs less.
    const Laid set = lay([](ReportDocument& vp) {
        vp.TableCell(CellCols) = 1;
        vp.TableCell(CellRows) = 1;
        vp.TableCell(CellRowHeight, 1) = 325;
    });
    EXPECT_EQ(set.table.rowHeights, std::vector<double>{325});
}

TEST(TableLayout, ColumnAsWideAsItsWidestTextKeepsItOnOneLine) {
    // The reports' way: each column's width is the measured width of its widest text.
    Doc d;
    const std::vector<std::string> samples = {"Corn Silage, normal     ", "Qty. Fed (kg/d)", "12.34"};
    std::vector<double> widths;
    for (const auto& s : samples) widths.push_back(d.vp.TextWidth(s));
    d.vp.StartTable();
    d.vp.setTableBorder(7);
    d.vp.TableCell(CellCols) = 3;
    d.vp.TableCell(CellRows) = 2;
    for (int c = 1; c <= 3; ++c) d.vp.TableCell(CellText, 1, c) = samples[c - 1];
    d.vp.TableCell(CellText, 2, 3) = "1.5";
    d.vp.TableCell(CellAlign, 2, 1, 2, 2) = 7;
    for (int c = 1; c <= 3; ++c) d.vp.TableCell(CellColWidth, 0, c) = widths[c - 1];
    d.vp.EndTable();
    const JournalTable& t = d.vp.journal().tables()[0];
    EXPECT_EQ(t.rowHeights, (std::vector<double>{kLine + kRuledPad, kLine + kRuledPad}));
    // No text leaves its cell.
    const FinishedDocument out = d.vp.pages();
    double left = 720;
    for (int c = 0; c < 3; ++c) {
        for (const auto& item : out.pages[0].texts)
            if (item.text == samples[c]) {
                EXPECT_GE(item.x, left) << item.text;
                EXPECT_LE(item.x + item.width, left + widths[c]) << item.text;
            }
        left += widths[c];
    }
}

// A text too long for its column wraps short of the cell margins, so every line of it starts
// where the column's one-line texts start; a text that fits the column exactly stays on one
// line, and a word that would break only inside the margins keeps the column's full width. In a
// table that keeps the left margin, a left-set text that would fit only by reaching into the
// margin wraps as a longer one does; one that cannot wrap there without breaking a word starts at
// the margin all the same and reaches into the next column's, except in the last column. The
// column is 1000 twips: ten characters.
TEST(TableLayout, ATextTooLongForItsColumnWrapsWithinTheMargins) {
    struct Case {
        const char* name;
        int border;
        int align;
        const char* text;
        std::vector<std::pair<std::string, double>> lines;  // text and its left edge
        bool keepLeftMargin = false;
        int cols = 2;
    } cases[] = {
        {"left-set: every line at the margin",
         0,
         0,
         "aaaa bbbbb cccc",
         {{"aaaa", 780}, {"bbbbb", 780}, {"cccc", 780}}},
        {"as wide as the column: one line", 0, 0, "aaaa bbbbb", {{"aaaa bbbbb", 720}}},
        {"a word only the margins would break", 0, 0, "aaaaaaaaaa bb", {{"aaaaaaaaaa", 720}, {"bb", 780}}},
        {"ruled: clear of both rules", 7, 0, "aaaa bbbb cc", {{"aaaa", 780}, {"bbbb cc", 780}}},
        {"centred: clear of both sides",
         0,
         7,
         "aaaa bbbbb cccc",
         {{"aaaa", 1020}, {"bbbbb", 970}, {"cccc", 1020}}},
        {"keeping the left margin: wraps", 0, 0, "aaaa bbbbb", {{"aaaa", 780}, {"bbbbb", 780}}, true},
        {"keeping the left margin, ruled: wraps", 7, 0, "aaaa bbbbb", {{"aaaa", 780}, {"bbbbb", 780}}, true},
        {"keeping the left margin, short of it: one line", 0, 0, "aaaa bbbb", {{"aaaa bbbb", 780}}, true},
        {"keeping the left margin, one word: whole", 0, 0, "aaaaaaaaaa", {{"aaaaaaaaaa", 780}}, true},
        {"keeping the left margin, a word only the margins would break",
         0,
         0,
         "aaaaaaaaaa bb",
         {{"aaaaaaaaaa", 780}, {"bb", 780}},
         true},
        {"keeping the left margin, last column", 0, 0, "aaaaaaaaaa", {{"aaaaaaaaaa", 720}}, true, 1},
        {"keeping the left margin, centred: one line", 0, 7, "aaaa bbbbb", {{"aaaa bbbbb", 720}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Laid l = lay([&](ReportDocument& vp) {
            vp.setTableBorder(c.border);
            vp.TableCell(CellCols) = c.cols;
            vp.TableCell(CellRows) = 1;
            vp.setTableKeepsLeftMargin(c.keepLeftMargin);
            vp.TableCell(CellColWidth, 0, 1) = 1000;
            vp.TableCell(CellText, 1, 1) = c.text;
            vp.TableCell(CellAlign, 1, 1) = c.align;
        });
        std::vector<std::pair<std::string, double>> lines;
        for (const auto& item : l.out.pages[0].texts) lines.push_back({item.text, item.x});
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(TableLayout, WritesAfterTheTableStartBelowIt) {
    Doc d;
    d.vp.AddParagraph("before");
    d.vp.StartTable();
    d.vp.TableCell(CellCols) = 1;
    d.vp.TableCell(CellRows) = 2;
    d.vp.EndTable();
    d.vp.AddParagraph("after");
    const auto& p = d.vp.journal().paragraphs();
    EXPECT_DOUBLE_EQ(p[1].startY, kTop + kLine + 2 * kRow);
    EXPECT_EQ(d.vp.journal().tables()[0].rowY, (std::vector<double>{kTop + kLine, kTop + kLine + kRow}));
}

TEST(TableLayout, AlignmentSevenCentresSixAndDefaultSetLeft) {
    const Laid l = lay([](ReportDocument& vp) {
        vp.TableCell(CellCols) = 1;
        vp.TableCell(CellRows) = 3;
        vp.TableCell(CellColWidth) = 2000;
        vp.TableCell(CellText) = "abcd";  // 400 wide
        vp.TableCell(CellAlign, 1, 1) = 7;
        vp.TableCell(CellAlign, 2, 1) = 6;
    });
    const auto& t = l.out.pages[0].texts;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_DOUBLE_EQ(t[0].x, 720 + (2000 - 400) / 2.0);
    EXPECT_DOUBLE_EQ(t[1].x, 720 + 60);
    EXPECT_DOUBLE_EQ(t[2].x, 720 + 60);
    EXPECT_EQ(l.table.cell(1, 1).align, 7);
    EXPECT_EQ(l.table.cell(3, 1).align, 0);
}

TEST(TableLayout, CellStylesAndColour) {
    const Laid l = lay([](ReportDocument& vp) {
        vp.TableCell(CellCols) = 2;
        vp.TableCell(CellRows) = 2;
        vp.TableCell(CellText) = "v";
        vp.TableCell(CellFontBold, 1, 1, 1, 2) = true;
        vp.TableCell(CellFontUnderline, 1, 1) = true;
        vp.TableCell(CellFontItalic, 0, 1) = true;
        vp.TableCell(CellForeColor, 2, 2) = 255;
        vp.TableCell(CellFontSize, 1, 1) = 0;  // refused like FontSize
    });
    EXPECT_TRUE(l.table.cell(1, 1).font.bold);
    EXPECT_TRUE(l.table.cell(1, 1).font.underline);
    EXPECT_TRUE(l.table.cell(1, 2).font.bold);
    EXPECT_FALSE(l.table.cell(1, 2).font.underline);
    EXPECT_TRUE(l.table.cell(2, 1).font.italic);
    EXPECT_FALSE(l.table.cell(2, 2).font.bold);
    EXPECT_EQ(l.table.cell(2, 2).color, 255u);
    EXPECT_DOUBLE_EQ(l.table.cell(1, 1).font.size, 10);
    const auto& t = l.out.pages[0].texts;
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[3].color, 255u);
    EXPECT_EQ(t[0].color, 0u);
}

TEST(TableSpans, ColumnSpanCoversCellsToTheRight) {
    const Laid l = lay([](ReportDocument& vp) {
        vp.TableCell(CellCols) = 3;
        vp.TableCell(CellRows) = 2;
        vp.TableCell(CellColWidth) = 1000;
        vp.TableCell(CellText) = "x";
        vp.TableCell(CellText, 1, 1) = "Title";
        vp.TableCell(CellColSpan, 1, 1) = 2;
        vp.TableCell(CellAlign, 1, 1) = 7;
        vp.TableCell(CellColSpan, 2, 2) = 5;  // clipped at the last column
    });
    EXPECT_EQ(l.table.cell(1, 1).colSpan, 2);
    EXPECT_TRUE(l.table.cell(1, 2).covered);
    EXPECT_FALSE(l.table.cell(1, 3).covered);
    EXPECT_EQ(l.table.cell(2, 2).colSpan, 2);
    EXPECT_TRUE(l.table.cell(2, 3).covered);
    // Covered cells draw nothing; the title is centred over both columns.
    const auto& t = l.out.pages[0].texts;
    std::vector<std::string> shown;
    for (const auto& i : t) shown.push_back(i.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"Title", "x", "x", "x"}));
    EXPECT_DOUBLE_EQ(t[0].x, 720 + (2000 - 500) / 2.0);
}

TEST(TableSpans, RowSpanOverARangeJoinsEachColumnDownwards) {
    const Laid l = lay([](ReportDocument& vp) {
        vp.TableCell(CellCols) = 3;
        vp.TableCell(CellRows) = 3;
        vp.TableCell(CellText) = "x";
        vp.TableCell(CellText, 1, 1) = "Feed\r\nName\r\nHere\r\nToo";  // taller than the two rows
        vp.TableCell(CellRowSpan, 1, 1, 1, 2) = 2;
        vp.TableCell(CellRowSpan, 3, 3, 5, 3) = 2;  // clipped at the last row
    });
    EXPECT_EQ(l.table.cell(1, 1).rowSpan, 2);
    EXPECT_EQ(l.table.cell(1, 2).rowSpan, 2);
    EXPECT_TRUE(l.table.cell(2, 1).covered);
    EXPECT_TRUE(l.table.cell(2, 2).covered);
    EXPECT_FALSE(l.table.cell(2, 3).covered);
    EXPECT_EQ(l.table.cell(3, 3).rowSpan, 1);
    // Four lines need 1020 twips: the second row grows so the spanning cell fits.
    EXPECT_DOUBLE_EQ(l.table.rowHeights[0] + l.table.rowHeights[1], 4 * kLine);
    EXPECT_DOUBLE_EQ(l.table.rowHeights[0], kRow);
}

TEST(TableSpans, OverlappingSpansNeverShareACell) {
    const Laid l = lay([](ReportDocument& vp) {
        vp.TableCell(CellCols) = 3;
        vp.TableCell(CellRows) = 3;
        vp.TableCell(CellRowSpan, 1, 2) = 3;
        vp.TableCell(CellColSpan, 2, 1) = 3;  // stops at the column the row span holds
        vp.TableCell(CellColSpan, 0, 1) = 0;  // nonsense spans count as one cell
    });
    EXPECT_EQ(l.table.cell(2, 1).colSpan, 1);
    EXPECT_TRUE(l.table.cell(2, 2).covered);
    EXPECT_FALSE(l.table.cell(2, 3).covered);
    EXPECT_EQ(l.table.cell(1, 1).colSpan, 1);
}

TEST(TableBorders, EachValueHasItsOwnLook) {
    auto rules = [](int border) {
        Doc d;
        d.vp.setTableBorder(border);
        d.vp.StartTable();
        d.vp.TableCell(CellCols) = 2;
        d.vp.TableCell(CellRows) = 2;
        d.vp.TableCell(CellColWidth) = 1000;
        d.vp.EndTable();
        EXPECT_EQ(d.vp.journal().tables()[0].border, border);
        return d.vp.pages().pages[0].rules;
    };
    EXPECT_TRUE(rules(0).empty());

    // 7: every cell edge.
    std::set<std::tuple<double, double, double, double>> segs;
    for (const auto& r : rules(7)) segs.insert({r.x1, r.y1, r.x2, r.y2});
    const double ruledRow = kLine + kRuledPad;
    const double x[] = {720, 1720, 2720}, y[] = {720, 720 + ruledRow, 720 + 2 * ruledRow};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 2; ++k) {
            EXPECT_TRUE(segs.count({x[k], y[i], x[k + 1], y[i]})) << "horizontal " << i << "," << k;
            EXPECT_TRUE(segs.count({x[i], y[k], x[i], y[k + 1]})) << "vertical " << i << "," << k;
        }

    // 8: a heavy frame and one rule under the first row, no inner column line.
    const auto frame = rules(8);
    ASSERT_EQ(frame.size(), 5u);
    for (const auto& r : frame) EXPECT_FALSE(r.x1 == 1720 && r.x2 == 1720);
    EXPECT_EQ(std::count_if(frame.begin(), frame.end(), [](const RuleItem& r) { return r.thickness == 30; }),
              4);
}

TEST(TableBorders, BorderStaysForLaterTables) {
    Doc d;
    d.vp.StartTable();
    d.vp.setTableBorder(7);
    d.vp.TableCell(CellCols) = 1;
    d.vp.TableCell(CellRows) = 1;
    d.vp.EndTable();
    d.vp.StartTable();
    d.vp.TableCell(CellCols) = 1;
    d.vp.TableCell(CellRows) = 1;
    d.vp.EndTable();
    EXPECT_EQ(d.vp.journal().tables()[1].border, 7);
}

TEST(TablePagination, SplitsBetweenRowsOntoNewPages) {
    // 14400 twips of page hold 45 rows of 320.
    const Laid l = lay([](ReportDocument& vp) {
        vp.TableCell(CellCols) = 2;
        vp.TableCell(CellRows) = 100;
        vp.setTableBorder(7);
        for (int r = 1; r <= 100; ++r) vp.TableCell(CellText, r, 1) = "row " + std::to_string(r);
    });
    ASSERT_EQ(l.out.pages.size(), 3u);
    EXPECT_EQ(l.table.rowPages[44], 1);
    EXPECT_EQ(l.table.rowPages[45], 2);
    EXPECT_DOUBLE_EQ(l.table.rowY[45], kTop);
    EXPECT_EQ(l.table.rowPages[90], 3);
    EXPECT_DOUBLE_EQ(l.endY, kTop + 10 * (kLine + kRuledPad));
    for (size_t r = 0; r < 100; ++r) EXPECT_LE(l.table.rowY[r] + l.table.rowHeights[r], kBottom) << r;
    // Nothing repeats: each row's text appears once in the whole document.
    int count = 0;
    for (const auto& p : l.out.pages)
        for (const auto& t : p.texts) count += t.text == "row 46";
    EXPECT_EQ(count, 1);
    // The grid closes on every page: a top rule where the page's part begins.
    bool topRuleOnPage2 = false;
    for (const auto& r : l.out.pages[1].rules) topRuleOnPage2 |= r.y1 == kTop && r.y2 == kTop;
    EXPECT_TRUE(topRuleOnPage2);
}

TEST(TablePagination, TableNearTheBottomMovesToTheNextPage) {
    const Laid l = lay(
        [](ReportDocument& vp) {
            vp.TableCell(CellCols) = 1;
            vp.TableCell(CellRows) = 1;
        },
        kBottom - 200);
    EXPECT_EQ(l.table.rowPages[0], 2);
    EXPECT_EQ(l.table.page, 2);
    EXPECT_TRUE(l.table.keptWhole);
    EXPECT_DOUBLE_EQ(l.endY, kTop + kRow);
    ASSERT_EQ(l.out.pages[0].texts.size(), 1u);
    EXPECT_EQ(l.out.pages[0].texts[0].text, "above");
}

TEST(TablePagination, RowsJoinedBySpansMoveTogether) {
    // A page holds 60 rows of 240; rows 60 and 61 are joined.
    const Laid l = lay([](ReportDocument& vp) {
        vp.TableCell(CellCols) = 2;
        vp.TableCell(CellRows) = 70;
        vp.TableCell(CellRowSpan, 60, 1) = 2;
    });
    EXPECT_EQ(l.table.rowPages[58], 1);
    EXPECT_EQ(l.table.rowPages[59], 2);
    EXPECT_EQ(l.table.rowPages[60], 2);
}

// Texts of a page in reading order.
std::vector<std::string> textsOf(const FinishedPage& p) {
    std::vector<std::string> out;
    for (const auto& t : p.texts) out.push_back(t.text);
    return out;
}

TEST(TablePagination, HeaderRowsRepeatAtTheTopOfEveryPageTheTableContinuesOn) {
    for (int border : {0, 7, 8}) {
        SCOPED_TRACE(border);
        const Laid l = lay([border](ReportDocument& vp) {
            vp.setTableBorder(border);
            vp.TableCell(CellCols) = 2;
            vp.TableCell(CellRows) = 150;
            vp.setTableHeaderRows(2);
            vp.TableCell(CellText, 1, 1) = "Feed Name";
            vp.TableCell(CellText, 2, 1) = "(kg/d)";
            for (int r = 3; r <= 150; ++r) vp.TableCell(CellText, r, 1) = "row " + std::to_string(r);
        });
        const double row = border == 0 ? kRow : kLine + kRuledPad;
        ASSERT_GE(l.out.pages.size(), 3u);
        EXPECT_EQ(l.table.headerRows, 2);
        EXPECT_EQ(l.table.headerRepeatPages.size(), l.out.pages.size() - 1);
        for (size_t p = 1; p < l.out.pages.size(); ++p) {
            SCOPED_TRACE(p);
            const auto texts = textsOf(l.out.pages[p]);
            ASSERT_GE(texts.size(), 3u);
            EXPECT_EQ(texts[0], "Feed Name");
            EXPECT_EQ(texts[1], "(kg/d)");
            // The first body row of the page follows the header.
            const int firstRow = std::stoi(texts[2].substr(4));
            EXPECT_EQ(l.table.rowPages[firstRow - 1], static_cast<int>(p) + 1);
            EXPECT_DOUBLE_EQ(l.table.rowY[firstRow - 1], kTop + 2 * row);
            if (border != 0) {
                bool topRule = false;
                for (const auto& r : l.out.pages[p].rules) topRule |= r.y1 == kTop && r.y2 == kTop;
                EXPECT_TRUE(topRule);
            }
        }
        for (size_t r = 0; r < 150; ++r)
            EXPECT_LE(l.table.rowY[r] + l.table.rowHeights[r], kBottom + 1e-9) << r;
    }
}

TEST(TablePagination, HeaderRowsNeverStandAloneAtTheFoot) {
    // Room for the header row only: it goes to the next page with the first body row.
    const Laid l = lay(
        [](ReportDocument& vp) {
            vp.TableCell(CellCols) = 1;
            vp.TableCell(CellRows) = 80;
            vp.setTableHeaderRows(1);
            vp.TableCell(CellText, 1, 1) = "Header";
        },
        kBottom - kRow - 100);
    EXPECT_EQ(l.table.rowPages[0], 2);
    EXPECT_EQ(l.table.rowPages[1], 2);
    EXPECT_EQ(textsOf(l.out.pages[0]), std::vector<std::string>{"above"});
}

TEST(TablePagination, AShortTableMovesWholeWithItsHeading) {
    Doc d;
    d.vp.AddParagraph("Earlier section");
    d.vp.setCurrentY(kBottom - 5 * kLine);
    d.vp.AddParagraph("Heading\r\n");
    d.vp.StartTable();
    d.vp.TableCell(CellCols) = 2;
    d.vp.TableCell(CellRows) = 10;
    d.vp.TableCell(CellText, 1, 1) = "first row";
    d.vp.EndTable();
    d.vp.AddParagraph("after");
    d.vp.EndDocument();
    const Journal& j = d.vp.journal();
    EXPECT_EQ(j.pageOf("Earlier section"), 1);
    EXPECT_EQ(j.pageOf("Heading"), 2);
    EXPECT_EQ(j.pageOf("first row"), 2);
    EXPECT_TRUE(j.tables()[0].keptWhole);
    const FinishedDocument out = d.vp.pages();
    EXPECT_EQ(textsOf(out.pages[0]), std::vector<std::string>{"Earlier section"});
    EXPECT_EQ(textsOf(out.pages[1]).front(), "Heading");
    EXPECT_DOUBLE_EQ(out.pages[1].texts.front().y, kTop);
    // The heading, its empty line, then the table.
    EXPECT_DOUBLE_EQ(j.tables()[0].rowY[0], kTop + 2 * kLine);
    EXPECT_EQ(j.pageOf("after"), 2);
}

TEST(TablePagination, ATableAfterNothingButItsHeadingIsSplitRatherThanLeaveAnEmptyPage) {
    Doc d;
    d.vp.setCurrentY(kBottom - 5 * kLine);
    d.vp.AddParagraph("Heading");
    d.vp.StartTable();
    d.vp.TableCell(CellCols) = 1;
    d.vp.TableCell(CellRows) = 10;
    d.vp.EndTable();
    d.vp.EndDocument();
    EXPECT_FALSE(d.vp.journal().tables()[0].keptWhole);
    EXPECT_EQ(d.vp.journal().tables()[0].rowPages[0], 1);
    EXPECT_EQ(d.vp.pages().pages.size(), 2u);
}

TEST(TableLayout, RuledTitlesKeepTheCellMarginsBodyTextsStayWhole) {
    Doc d;
    // 13 characters: 1300 twips; the column leaves 40 twips, less than the margins.
    d.vp.StartTable();
    d.vp.setTableBorder(7);
    d.vp.TableCell(CellCols) = 1;
    d.vp.TableCell(CellRows) = 3;
    d.vp.setTableHeaderRows(1);
    d.vp.TableCell(CellText, 1, 1) = "Previous Temp";
    d.vp.TableCell(CellText, 2, 1) = "20.00 deg C x";
    d.vp.TableCell(CellText, 3, 1) = "Unbreakable!!";
    d.vp.TableCell(CellColWidth, 0, 1) = 1340;
    d.vp.EndTable();
    const JournalTable& t = d.vp.journal().tables()[0];
    EXPECT_EQ(t.rowHeights,
              (std::vector<double>{2 * kLine + kRuledPad, kLine + kRuledPad, kLine + kRuledPad}));
    const FinishedDocument out = d.vp.pages();
    for (const auto& item : out.pages[0].texts)
        if (item.text == "Previous" || item.text == "Temp") {
            EXPECT_GE(item.x, 720 + kCellMargin - 1e-9);
            EXPECT_LE(item.x + item.width, 720 + 1340 - kCellMargin + 1e-9);
        }
}

TEST(TableLayout, TextWidthsMeasureWhatEachColumnPrints) {
    Doc d;
    d.vp.StartTable();
    d.vp.TableCell(CellCols) = 3;
    d.vp.TableCell(CellRows) = 3;
    d.vp.TableCell(CellText, 1, 1) = "Feed";
    d.vp.TableCell(CellText, 2, 1) = "Corn Silage";
    d.vp.TableCell(CellText, 1, 2) = "Two\r\nlines";
    // A text across two columns sizes neither of them.
    d.vp.TableCell(CellText, 3, 2) = "a spanning text";
    d.vp.TableCell(CellColSpan, 3, 2) = 2;
    d.vp.TableCell(CellFontBold, 1, 3) = true;
    d.vp.TableCell(CellText, 1, 3) = "Bold";
    const std::vector<double> widths = d.vp.TableTextWidths();
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_DOUBLE_EQ(widths[0], 1100);
    EXPECT_DOUBLE_EQ(widths[1], 500);
    EXPECT_DOUBLE_EQ(widths[2], 440);
    d.vp.EndTable();
    EXPECT_THROW(d.vp.TableTextWidths(), DocumentError);
}

TEST(AddTable, WholeTableFromFormatHeaderAndBody) {
    Doc d;
    d.vp.AddTable("^+1.5in|^+1.5in|<+1in", "Feed Name|Qty|Note",
                  {{"Corn", "1.25", "x"}, {"Hay", "2", ""}, {"Totals", "3.25"}});
    const JournalTable& t = d.vp.journal().tables().at(0);
    EXPECT_EQ(
        t.texts(),
        (Grid{
            {"Feed Name", "Qty", "Note"}, {"Corn", "1.25", "x"}, {"Hay", "2", ""}, {"Totals", "3.25", ""}}));
    EXPECT_EQ(t.colWidths, (std::vector<double>{2160, 2160, 1440}));
    EXPECT_EQ(t.cell(2, 1).align, 7);
    EXPECT_EQ(t.cell(2, 3).align, 6);
    EXPECT_DOUBLE_EQ(d.vp.CurrentY(), kTop + 4 * kRow);
}

TEST(AddTable, InsideStartTableLaterSettingsApply) {
    Doc d;
    d.vp.StartTable();
    d.vp.setTableBorder(7);
    d.vp.AddTable("^+1.5in|^+1.5in", "A|B", {{"1", "2"}, {"3", "4"}, {"5", "6"}});
    d.vp.TableCell(CellColWidth, 0, 1) = 700;
    d.vp.TableCell(CellColWidth, 0, 2) = "1in";
    EXPECT_EQ(d.vp.journal().tables().size(), 0u);  // nothing laid out before EndTable
    d.vp.EndTable();
    const JournalTable& t = d.vp.journal().tables().at(0);
    EXPECT_EQ(t.rows, 4);
    EXPECT_EQ(t.colWidths, (std::vector<double>{700, 1440}));
    EXPECT_EQ(t.border, 7);
    EXPECT_EQ(t.texts()[3], (std::vector<std::string>{"5", "6"}));
}

TEST(AddTable, ExtraHeaderAndBodyEntriesAreDroppedAndMissingOnesEmpty) {
    Doc d;
    d.vp.AddTable("^+1in|^+1in", "A|B|C", {{"1"}, {"2", "3", "4"}});
    EXPECT_EQ(d.vp.journal().tableTexts(0), (Grid{{"A", "B"}, {"1", ""}, {"2", "3"}}));
    EXPECT_THROW(d.vp.AddTable("^+wide", "A", {}), DocumentError);
}

TEST(Tables, UnfinishedTableIsLaidOutAtEndDocument) {
    Doc d;
    d.vp.StartTable();
    d.vp.TableCell(CellCols) = 1;
    d.vp.TableCell(CellRows) = 1;
    d.vp.TableCell(CellText, 1, 1) = "kept";
    d.vp.EndDocument();
    EXPECT_EQ(d.vp.journal().pageOf("kept"), 1);
}

TEST(Tables, NestedStartTableIsAnError) {
    Doc d;
    d.vp.StartTable();
    EXPECT_THROW(d.vp.StartTable(), DocumentError);
}

TEST(Tables, EmptyTableTakesNoRoom) {
    Doc d;
    d.vp.StartTable();
    d.vp.EndTable();
    EXPECT_DOUBLE_EQ(d.vp.CurrentY(), kTop);
    EXPECT_EQ(d.vp.journal().tables().size(), 1u);
}

TEST(Journal, PageOfFindsTableCellsByTheirRowsPage) {
    Doc d;
    d.vp.AddParagraph("intro");
    d.vp.AddTable("", "", std::vector<std::vector<std::string>>(70, {"filler"}));
    d.vp.AddTable("", "", {{"late cell"}});
    EXPECT_EQ(d.vp.journal().pageOf("intro"), 1);
    EXPECT_EQ(d.vp.journal().pageOf("late cell"), 2);
    EXPECT_EQ(d.vp.journal().pageOf("never written"), 0);
}

}  // namespace

TEST(TableLayout, TableWiderThanTheTextWidthIsNarrowedToIt) {
    // The text width is 10800 twips. Columns asked for 1.25 times that are each narrowed by the
    // same factor, but none below its longest word; none runs past the right margin.
    Doc d;
    d.vp.StartTable();
    d.vp.setTableBorder(7);
    d.vp.TableCell(CellCols) = 3;
    d.vp.TableCell(CellRows) = 2;
    d.vp.TableCell(CellColWidth, 0, 1) = 6750;
    d.vp.TableCell(CellColWidth, 0, 2) = 4500;
    d.vp.TableCell(CellColWidth, 0, 3) = 2250;
    d.vp.TableCell(CellText, 1, 3) = "Rumen Values";
    d.vp.TableCell(CellText, 2, 1) = std::string(67, 'x');
    d.vp.EndTable();
    const JournalTable& t = d.vp.journal().tables()[0];
    // 5400, 3600 and 1800 by the factor; the 67-character word of column 1 breaks nowhere, so
    // that column takes 6820 (with the cell margins) from the others as they have room to spare
    // above their own longest words (none in column 2, "Values" in column 3).
    ASSERT_EQ(t.colWidths.size(), 3u);
    EXPECT_DOUBLE_EQ(t.colWidths[0], 6820);
    EXPECT_NEAR(t.colWidths[1], 3600 - 3600 * 1420.0 / 4680, 1e-6);
    EXPECT_NEAR(t.colWidths[2], 1800 - 1080 * 1420.0 / 4680, 1e-6);
    EXPECT_EQ(t.rowHeights[1], kLine + kRuledPad);
    const FinishedDocument out = d.vp.pages();
    for (const auto& item : out.pages[0].texts) EXPECT_LE(item.x + item.width, 720 + 10800) << item.text;
    for (const auto& rule : out.pages[0].rules) {
        EXPECT_LE(rule.x1, 720 + 10800);
        EXPECT_LE(rule.x2, 720 + 10800);
    }
    // The RTF rows end at the text width too.
    const std::string rtf = d.vp.toRtf();
    EXPECT_NE(rtf.find("\\cellx10800"), std::string::npos);
    EXPECT_EQ(rtf.find("\\cellx13500"), std::string::npos);

    // Columns without a width keep their least width and the table is still narrowed.
    Doc wide;
    wide.vp.StartTable();
    wide.vp.TableCell(CellCols) = 3;
    wide.vp.TableCell(CellRows) = 1;
    wide.vp.TableCell(CellColWidth, 0, 1) = 10440;  // + 2 × 720 = 11880
    wide.vp.EndTable();
    const auto& w = wide.vp.journal().tables()[0].colWidths;
    EXPECT_NEAR(w[0] + w[1] + w[2], 10800, 1e-6);
    EXPECT_NEAR(w[1], 720 * 10800.0 / 11880, 1e-6);

    // A landscape page has a wider text width and a table that fits it is left as asked.
    Doc land(false);
    land.vp.setOrientation(1);
    land.vp.StartDocument();
    land.vp.AddTable("+6750|+6750", "a|b", {});
    EXPECT_EQ(land.vp.journal().tables()[0].colWidths, (std::vector<double>{6750, 6750}));
}

namespace {

// Body rows of a laid-out table on each of its pages, in page order.
std::vector<int> bodyRowsPerPage(const JournalTable& t) {
    std::vector<int> counts;
    int page = 0;
    for (int r = t.headerRows; r < t.rows; ++r) {
        if (t.rowPages[static_cast<size_t>(r)] != page) {
            page = t.rowPages[static_cast<size_t>(r)];
            counts.push_back(0);
        }
        ++counts.back();
    }
    return counts;
}

}  // namespace

// A table that fits on a page moves whole; a longer one leaves no page with fewer than three of
// its body rows (its totals row alone included), counting only rows with something written in
// them. A page holds 60 rows of 240 twips; "above" takes the first line where the table starts
// below the top.
TEST(TablePagination, AFittingTableMovesWholeALongerOneKeepsThreeBodyRowsAPage) {
    struct Case {
        const char* name;
        double startY;
        int header;  // header rows
        int rows;    // body rows
        std::vector<int> expected;
        std::vector<int> blank = {};  // body rows left empty
    } cases[] = {
        {"fits a page, not below the text: whole on the next", kBottom - 10 * kRow, 0, 30, {30}},
        {"fits a page with its header", kBottom - 10 * kRow, 1, 58, {58}},
        {"two rows of room at the foot: starts on the next page", kBottom - 2.5 * kRow, 0, 100, {60, 40}},
        {"three rows of room: they stay", kBottom - 3 * kRow, 0, 100, {3, 60, 37}},
        {"one row would be left over: three go over", kTop + kRow, 0, 60, {57, 3}},
        {"the last row alone under a repeated header", kTop + kRow, 1, 59, {56, 3}},
        {"two rows under a repeated header", kTop + kRow, 1, 60, {57, 3}},
        {"enough rows either side stay as they fall", kTop + kRow, 1, 70, {58, 12}},
        {"a blank row over the totals does not count", kTop + kRow, 0, 60, {56, 4}, {59}},
        {"blank rows either side of the break", kTop + kRow, 0, 61, {56, 5}, {58, 60}},
        {"blank rows do not make up the three at the foot", kBottom - 4 * kRow, 0, 100, {60, 40}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Laid l = lay(
            [&](ReportDocument& vp) {
                vp.TableCell(CellCols) = 2;
                vp.TableCell(CellRows) = c.header + c.rows;
                vp.setTableHeaderRows(c.header);
                for (int r = 1; r <= c.header + c.rows; ++r)
                    vp.TableCell(CellText, r, 1) = r <= c.header ? "Feed Name" : "row " + std::to_string(r);
                for (int r : c.blank) vp.TableCell(CellText, c.header + r, 1) = "";
            },
            c.startY);
        EXPECT_EQ(bodyRowsPerPage(l.table), c.expected);
        for (size_t r = 0; r < l.table.rowY.size(); ++r)
            EXPECT_LE(l.table.rowY[r] + l.table.rowHeights[r], kBottom + 1e-9) << r;
        // The header rows stand above the first body row on its page.
        if (c.header > 0) {
            EXPECT_EQ(l.table.rowPages[0], l.table.rowPages[1]);
        }
    }
}

// A table that repeats its header rows can continue on the next page: where moving it whole
// would leave more than a third of the page empty (a third is 20 rows of 240 twips) it is split
// there instead. A table without header rows, which could not be read on its next page, and
// one that leaves a third or less behind still move whole.
TEST(TablePagination, AHeadedTableIsSplitRatherThanLeaveAThirdOfThePageEmpty) {
    struct Case {
        const char* name;
        double room;   // rows of room below the table's start
        bool heading;  // a two-line heading just above the table, which would go along with it
        int header;
        int rows;
        std::vector<int> expected;
        std::vector<int> blank = {};  // body rows left empty
    } cases[] = {
        {"half a page of room: split under its header", 30, false, 1, 50, {29, 21}},
        {"two header rows", 30, false, 2, 50, {28, 22}},
        {"just over a third of the page: split", 21, false, 1, 50, {20, 30}},
        {"a third of the page exactly: whole on the next", 20, false, 1, 50, {50}},
        {"the heading that would go along counts: split", 19, true, 1, 50, {18, 32}},
        {"a third with its heading: whole on the next", 18, true, 1, 50, {50}},
        {"no header rows: whole on the next", 30, false, 0, 50, {50}},
        {"the last rows stay three together", 30, false, 1, 31, {28, 3}},
        // Thirty feeds, a blank row and the totals: the blank row is not one of the three.
        {"a blank row over the totals does not count", 30, false, 1, 32, {28, 4}, {31}},
        {"a blank row first on the next page does not count", 30, false, 1, 32, {28, 4}, {30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc d;
        d.vp.AddParagraph("above");
        const double start = kBottom - c.room * kRow;
        d.vp.setCurrentY(c.heading ? start - 2 * kLine : start);
        if (c.heading) d.vp.AddParagraph("Heading\r\n");
        d.vp.StartTable();
        d.vp.TableCell(CellCols) = 2;
        d.vp.TableCell(CellRows) = c.header + c.rows;
        d.vp.setTableHeaderRows(c.header);
        for (int r = 1; r <= c.header + c.rows; ++r)
            d.vp.TableCell(CellText, r, 1) = r <= c.header ? "Feed Name" : "row " + std::to_string(r);
        for (int r : c.blank) d.vp.TableCell(CellText, c.header + r, 1) = "";
        d.vp.EndTable();
        const JournalTable& t = d.vp.journal().tables().at(0);
        EXPECT_EQ(bodyRowsPerPage(t), c.expected);
        EXPECT_EQ(t.keptWhole, c.expected.size() == 1);
        // Split, it begins where it was written, its heading stays above it, and its header
        // shows again on the next page.
        if (c.expected.size() > 1) {
            EXPECT_EQ(t.page, 1);
            EXPECT_DOUBLE_EQ(t.rowY[0], start);
            EXPECT_EQ(t.headerRepeatPages, std::vector<int>{2});
            if (c.heading) {
                EXPECT_EQ(d.vp.journal().pageOf("Heading"), 1);
            }
        } else if (c.heading) {
            EXPECT_EQ(d.vp.journal().pageOf("Heading"), 2);
        }
        for (size_t r = 0; r < t.rowY.size(); ++r)
            EXPECT_LE(t.rowY[r] + t.rowHeights[r], kBottom + 1e-9) << r;
    }
}

// Heads break between words only, and no column is narrower than its longest word with the
// cell margins: a column sized too small for a head's word, and a table narrowed to the text
// width, give the width to it from the room left or from the other columns.
TEST(TableLayout, AColumnIsAtLeastAsWideAsItsLongestWord) {
    struct Case {
        const char* name;
        std::vector<double> widths;  // asked for
        int narrow;                  // the column checked, 1-based
        std::string head, body;
    } cases[] = {
        {"a head's word wider than its column", {2000, 500, 2000}, 2, "Adjusted Yield", "0.26"},
        {"a narrowed table's figures", {6000, 6000, 800}, 3, "Yield", "123456789"},
        {"a narrowed table's head", {6000, 6000, 800}, 3, "Adjusted Yield", "0.26"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc d;
        d.vp.StartTable();
        d.vp.setTableBorder(7);
        d.vp.TableCell(CellCols) = static_cast<int>(c.widths.size());
        d.vp.TableCell(CellRows) = 2;
        d.vp.setTableHeaderRows(1);
        for (size_t k = 0; k < c.widths.size(); ++k) {
            d.vp.TableCell(CellColWidth, 0, static_cast<int>(k) + 1) = c.widths[k];
            d.vp.TableCell(CellText, 1, static_cast<int>(k) + 1) = k + 1 == static_cast<size_t>(c.narrow) ? c.head : "Name";
            d.vp.TableCell(CellText, 2, static_cast<int>(k) + 1) = k + 1 == static_cast<size_t>(c.narrow) ? c.body : "x";
        }
        d.vp.EndTable();
        const JournalTable& t = d.vp.journal().tables()[0];
        double total = 0;
        for (double w : t.colWidths) total += w;
        EXPECT_LE(total, 10800 + 1e-6);  // within the margins
        double left = 720;
        for (int k = 1; k < c.narrow; ++k) left += t.colWidths[static_cast<size_t>(k - 1)];
        const double right = left + t.colWidths[static_cast<size_t>(c.narrow - 1)];
        // Every text of the column is a whole word of what was written, inside the cell margins.
        std::set<std::string> words;
        for (const std::string& text : {c.head, c.body})
            for (size_t a = 0; a < text.size();) {
                const size_t b = std::min(text.find(' ', a), text.size());
                words.insert(text.substr(a, b - a));
                a = b + 1;
            }
        int seen = 0;
        const auto finished = d.vp.pages();  // pages() hands back a copy: keep it while reading
        for (const auto& item : finished.pages[0].texts) {
            if (item.x < left || item.x >= right) continue;
            ++seen;
            EXPECT_TRUE(words.count(item.text) || item.text == c.head || item.text == c.body) << item.text;
            EXPECT_GE(item.x, left + kCellMargin - 1e-6) << item.text;
            EXPECT_LE(item.x + item.width, right - kCellMargin + 1e-6) << item.text;
        }
        EXPECT_GE(seen, 2);
    }
}
