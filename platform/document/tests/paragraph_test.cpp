#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "DocFixture.h"

using namespace vesk::document;
using namespace vesk::document::testing;

namespace {

std::vector<std::string> lineTexts(const JournalParagraph& p) {
    std::vector<std::string> out;
    for (const auto& l : p.lines) out.push_back(l.text);
    return out;
}

struct FlowCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

void PrintTo(const FlowCase& c, std::ostream* os) {
    *os << c.name;
}

class ParagraphFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(ParagraphFlow, LinesAndCurrentY) {
    const FlowCase& c = GetParam();
    Doc d;
    // A narrow text width of ten characters (1000 twips).
    d.vp.setMarginRight(12240 - 720 - 1000);
    d.vp.AddParagraph(c.text);
    const auto& p = d.vp.journal().paragraphs().at(0);
    EXPECT_EQ(lineTexts(p), c.lines);
    EXPECT_DOUBLE_EQ(d.vp.CurrentY(), kTop + kLine * static_cast<double>(c.lines.size()));
    // Each line one below the other, from the left margin.
    for (size_t i = 0; i < p.lines.size(); ++i)
        EXPECT_DOUBLE_EQ(p.lines[i].y, kTop + kLine * static_cast<double>(i));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParagraphFlow,
    ::testing::Values(
        FlowCase{"Plain", "abc", {"abc"}}, FlowCase{"Empty", "", {""}},
        FlowCase{"LeadingPairGivesEmptyLine", "\r\nabc", {"", "abc"}},
        FlowCase{"TrailingPairGivesEmptyLine", "abc\r\n", {"abc", ""}},
        FlowCase{"InnerPairBreaks", "ab\r\ncd", {"ab", "cd"}},
        FlowCase{"LoneLfAndCrBreak", "a\nb\rc", {"a", "b", "c"}},
        FlowCase{"TwoPairs", "\r\n\r\n", {"", "", ""}},
        FlowCase{"WrapsAtWordBoundary", "aaa bbb ccc", {"aaa bbb", "ccc"}},
        FlowCase{"ExactFitStaysOnOneLine", "aaaa bbbbb", {"aaaa bbbbb"}},
        FlowCase{"LongWordBreaksInside", "abcdefghijklmnopqrstuvwxy", {"abcdefghij", "klmnopqrst", "uvwxy"}},
        FlowCase{"ShortWordThenLongWord", "ab abcdefghijklmn", {"ab", "abcdefghij", "klmn"}},
        FlowCase{"SpacesAtBreakDropped", "aaaaaaaaaa   bb", {"aaaaaaaaaa", "bb"}},
        FlowCase{"LeadingBlanksKept", "  ab", {"  ab"}},
        FlowCase{"NonAsciiBreaksBetweenCharacters",
                 "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC"
                 "\xC3\xBC",
                 {"\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC",
                  "\xC3\xBC\xC3\xBC"}},
        FlowCase{"WrapInsideSecondHardLine", "x\r\naaa bbb ccc", {"x", "aaa bbb", "ccc"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Paragraph, TextRunsCarryFontAndPosition) {
    Doc d;
    d.vp.setFontBold(true);
    d.vp.setFontSize(14);
    d.vp.AddParagraph("Title");
    d.vp.setFontBold(false);
    d.vp.setFontSize(10);
    d.vp.setFontUnderline(true);
    d.vp.AddParagraph("\r\nHeading");
    const FinishedDocument out = d.vp.pages();
    ASSERT_EQ(out.pages.size(), 1u);
    const auto& texts = out.pages[0].texts;
    ASSERT_EQ(texts.size(), 2u);  // the empty line draws nothing
    EXPECT_EQ(texts[0].text, "Title");
    EXPECT_TRUE(texts[0].font.bold);
    EXPECT_DOUBLE_EQ(texts[0].font.size, 14);
    EXPECT_DOUBLE_EQ(texts[0].x, 720);
    EXPECT_DOUBLE_EQ(texts[0].y, kTop);
    EXPECT_DOUBLE_EQ(texts[0].width, 5 * 140 * 1.1);
    EXPECT_EQ(texts[1].text, "Heading");
    EXPECT_TRUE(texts[1].font.underline);
    EXPECT_FALSE(texts[1].font.bold);
    // Below the 14-point title (336 twips) and one empty 10-point line.
    EXPECT_DOUBLE_EQ(texts[1].y, kTop + 336 + kLine);
    EXPECT_DOUBLE_EQ(d.vp.CurrentY(), kTop + 336 + 2 * kLine);
}

TEST(Paragraph, TextReachingBottomMarginContinuesOnNewPage) {
    Doc d;
    for (int i = 0; i < 59; ++i) d.vp.AddParagraph("line " + std::to_string(i));
    EXPECT_DOUBLE_EQ(d.vp.CurrentY(), kTop + 59 * kLine);
    // The first line still fits above the bottom margin, the second does not.
    d.vp.AddParagraph("last on one\r\nfirst on two");
    EXPECT_EQ(d.vp.PageCount(), 2);
    EXPECT_DOUBLE_EQ(d.vp.CurrentY(), kTop + kLine);
    const Journal& j = d.vp.journal();
    EXPECT_EQ(j.pageOf("last on one"), 1);
    EXPECT_EQ(j.pageOf("first on two"), 2);
    const auto& p = j.paragraphs().back();
    EXPECT_EQ(p.page, 1);
    EXPECT_EQ(p.endPage, 2);
    ASSERT_EQ(j.pageBreaks().size(), 1u);
    EXPECT_TRUE(j.pageBreaks()[0].automatic);
    EXPECT_EQ(j.pageBreaks()[0].newPage, 2);
    const FinishedDocument out = d.vp.pages();
    ASSERT_EQ(out.pages.size(), 2u);
    EXPECT_EQ(out.pages[1].texts.at(0).text, "first on two");
    EXPECT_DOUBLE_EQ(out.pages[1].texts.at(0).y, kTop);
}

TEST(Paragraph, LineTallerThanThePageStillAdvances) {
    Doc d;
    d.vp.setMarginTop(7000);
    d.vp.setMarginBottom(8000);  // less room than one 40-point line
    d.vp.StartDocument();
    d.vp.setFontSize(40);
    d.vp.AddParagraph("a\r\nb\r\nc");
    // One line per page, never an endless run of empty pages.
    EXPECT_EQ(d.vp.PageCount(), 3);
    EXPECT_EQ(d.vp.journal().pageOf("c"), 3);
}

TEST(Paragraph, ZeroTextWidthStillPlacesEveryCharacter) {
    Doc d;
    d.vp.setMarginLeft(6120);
    d.vp.setMarginRight(6120);
    d.vp.AddParagraph("abc");
    EXPECT_EQ(lineTexts(d.vp.journal().paragraphs()[0]), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Paragraph, CurrentYSetBeforeWritingIsWhereTextGoes) {
    Doc d;
    d.vp.AddParagraph("overwritten from the top");
    d.vp.setCurrentY(d.vp.MarginTop());
    d.vp.AddParagraph("again");
    const auto texts = d.vp.pages().pages[0].texts;
    EXPECT_DOUBLE_EQ(texts[1].y, kTop);
    d.vp.setCurrentY(5000);
    d.vp.AddParagraph("x");
    EXPECT_DOUBLE_EQ(d.vp.CurrentY(), 5000 + kLine);
}

// Random mixtures of paragraphs and tables: no text crosses the bottom margin or sits on
// another text of its page.
TEST(Paragraph, AutomaticBreaksNeverOverlapText) {
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    Doc d;
    for (int step = 0; step < 120; ++step) {
        d.vp.setFontSize(8 + next(10));
        if (next(4) == 0) {
            d.vp.StartTable();
            d.vp.setTableBorder(7);
            const int rows = 1 + static_cast<int>(next(12));
            d.vp.TableCell(CellCols) = 3;
            d.vp.TableCell(CellRows) = rows;
            for (int r = 1; r <= rows; ++r)
                for (int c = 1; c <= 3; ++c)
                    d.vp.TableCell(CellText, r, c) = std::string(next(40), 'w') + " x";
            d.vp.EndTable();
        } else {
            std::string text;
            const unsigned words = next(60);
            for (unsigned w = 0; w < words; ++w)
                text += std::string(1 + next(9), 'a') + (next(8) == 0 ? "\r\n" : " ");
            d.vp.AddParagraph(text);
        }
    }
    d.vp.EndDocument();
    const FinishedDocument out = d.vp.pages();
    ASSERT_GT(out.pages.size(), 3u);
    for (const auto& page : out.pages) {
        std::vector<const TextItem*> items;
        for (const auto& t : page.texts) items.push_back(&t);
        for (const TextItem* t : items) {
            const double h = d.metrics->lineHeight(t->font);
            EXPECT_GE(t->y, kTop - 1e-9) << "page " << page.number << " " << t->text;
            EXPECT_LE(t->y + h, kBottom + 1e-9) << "page " << page.number << " " << t->text;
        }
        for (size_t a = 0; a < items.size(); ++a)
            for (size_t b = a + 1; b < items.size(); ++b) {
                const TextItem& p = *items[a];
                const TextItem& q = *items[b];
                const bool xOverlap = p.x < q.x + q.width && q.x < p.x + p.width;
                const bool yOverlap = p.y < q.y + d.metrics->lineHeight(q.font) - 1e-9 &&
                                      q.y < p.y + d.metrics->lineHeight(p.font) - 1e-9;
                EXPECT_FALSE(xOverlap && yOverlap)
                    << "page " << page.number << ": \"" << p.text << "\" and \"" << q.text << "\"";
            }
    }
}

TEST(Measure, TextWidthAndHeightInCurrentFont) {
    Doc d(false);
    EXPECT_DOUBLE_EQ(d.vp.TextHeight("A"), kLine);
    EXPECT_DOUBLE_EQ(d.vp.TextHeight("a\r\nb"), 2 * kLine);
    EXPECT_DOUBLE_EQ(d.vp.TextWidth("abc"), 300);
    EXPECT_DOUBLE_EQ(d.vp.TextWidth("abc\r\nabcde"), 500);  // the widest line
    EXPECT_DOUBLE_EQ(d.vp.TextWidth(""), 0);
    d.vp.setFontSize(12);
    d.vp.setFontBold(true);
    EXPECT_DOUBLE_EQ(d.vp.TextHeight("A"), 288);
    EXPECT_DOUBLE_EQ(d.vp.TextWidth("ab"), 2 * 120 * 1.1);
}

TEST(FontSize, TooSmallOrInvalidSizesAreRefused) {
    struct Case {
        double size;
        bool accepted;
    };
    const Case cases[] = {{0.99, false},
                          {0, false},
                          {-3, false},
                          {std::numeric_limits<double>::quiet_NaN(), false},
                          {std::numeric_limits<double>::infinity(), false},
                          {5000, false},
                          {1, true},
                          {7.5, true},
                          {72, true},
                          {1638, true}};
    for (const Case& c : cases) {
        Doc d(false);
        d.vp.setFontSize(11);
        d.vp.setFontSize(c.size);
        EXPECT_DOUBLE_EQ(d.vp.FontSize(), c.accepted ? c.size : 11) << c.size;
        EXPECT_DOUBLE_EQ(d.vp.BodyFont().Size(), d.vp.FontSize());
        d.vp.setHeaderFontSize(9);
        d.vp.HeaderFont().setSize(c.size);
        EXPECT_DOUBLE_EQ(d.vp.HeaderFontSize(), c.accepted ? c.size : 9) << c.size;
    }
}

TEST(FontSize, ShrinkLoopEndsAtTheSmallestSize) {
    // The page-space check lowers the size one point at a time and stops when the document
    // refuses the next size.
    Doc d;
    d.vp.setFontSize(10);
    int steps = 0;
    while (steps < 100) {
        const double before = d.vp.FontSize();
        d.vp.setFontSize(before - 1);
        if (d.vp.FontSize() == before) break;
        ++steps;
    }
    EXPECT_EQ(steps, 9);
    EXPECT_DOUBLE_EQ(d.vp.FontSize(), 1);
}

TEST(Lifecycle, StartDocumentBeginsAtTheTopOfPageOne) {
    for (int orientation : {0, 1}) {
        Doc d(false);
        d.vp.setOrientation(orientation);
        d.vp.StartDocument();
        EXPECT_EQ(d.vp.PageCount(), 1);
        EXPECT_DOUBLE_EQ(d.vp.CurrentY(), d.vp.MarginTop());
        EXPECT_TRUE(d.vp.building());
    }
}

TEST(Lifecycle, StartingAgainDropsAnUnfinishedDocument) {
    Doc d;
    d.vp.AddParagraph("half a report");
    d.vp.NewPage();
    d.vp.StartTable();
    d.vp.StartDocument();
    EXPECT_EQ(d.vp.PageCount(), 1);
    EXPECT_TRUE(d.vp.journal().paragraphs().empty());
    d.vp.StartTable();  // the old table went with the old document
    d.vp.EndTable();
}

TEST(Lifecycle, WritingOutsideADocumentIsAnError) {
    const std::vector<std::pair<const char*, std::function<void(ReportDocument&)>>> writes = {
        {"AddParagraph", [](ReportDocument& vp) { vp.AddParagraph("x"); }},
        {"NewPage", [](ReportDocument& vp) { vp.NewPage(); }},
        {"StartTable", [](ReportDocument& vp) { vp.StartTable(); }},
        {"AddTable", [](ReportDocument& vp) { vp.AddTable("^+1in", "a", {}); }},
        {"EndDocument", [](ReportDocument& vp) { vp.EndDocument(); }},
        {"EndTable", [](ReportDocument& vp) { vp.EndTable(); }},
        {"TableCell", [](ReportDocument& vp) { vp.TableCell(CellText, 1, 1) = "x"; }},
    };
    for (const auto& [name, write] : writes) {
        Doc before(false);
        EXPECT_THROW(write(before.vp), DocumentError) << name << " before StartDocument";
        Doc after;
        after.vp.AddParagraph("done");
        after.vp.EndDocument();
        EXPECT_THROW(write(after.vp), DocumentError) << name << " after EndDocument";
        EXPECT_EQ(after.vp.journal().paragraphTexts(), std::vector<std::string>{"done"}) << name;
        Doc discarded;
        discarded.vp.DiscardDocument();
        EXPECT_THROW(write(discarded.vp), DocumentError) << name << " after DiscardDocument";
    }
}

TEST(Lifecycle, ErrorsAreRunTimeErrorsWithAMessage) {
    Doc d(false);
    try {
        d.vp.AddParagraph("x");
        FAIL() << "no error";
    } catch (const vesk::basic::VbError& e) {
        EXPECT_EQ(e.number(), 5);
        EXPECT_NE(std::string(e.what()).find("AddParagraph"), std::string::npos) << e.what();
    }
}

TEST(Settings, BadValuesAreRefusedAndChangeNothing) {
    Doc d;
    EXPECT_THROW(d.vp.setOrientation(2), DocumentError);
    EXPECT_THROW(d.vp.setOrientation(-1), DocumentError);
    EXPECT_EQ(d.vp.Orientation(), 0);
    EXPECT_THROW(d.vp.setMarginLeft(-1), DocumentError);
    EXPECT_THROW(d.vp.setMarginTop(std::numeric_limits<double>::quiet_NaN()), DocumentError);
    EXPECT_DOUBLE_EQ(d.vp.MarginLeft(), 720);
    EXPECT_DOUBLE_EQ(d.vp.MarginTop(), 720);
    EXPECT_THROW(d.vp.setCurrentY(std::numeric_limits<double>::infinity()), DocumentError);
    EXPECT_DOUBLE_EQ(d.vp.CurrentY(), kTop);
    EXPECT_THROW(d.vp.setPaperSize(0, 100), DocumentError);
    d.vp.BodyFont().setName("  ");
    d.vp.HeaderFont().setName("");
    EXPECT_EQ(d.vp.BodyFont().Name(), "Arial");
    EXPECT_EQ(d.vp.HeaderFont().Name(), "Arial");
    // Preview settings come from the options screen, which may hold nonsense: it is ignored.
    d.vp.setPreviewZoomMode(3);
    d.vp.setPreviewZoomMode(-1);
    d.vp.setPreviewZoomMode(6);
    EXPECT_EQ(d.vp.PreviewZoomMode(), 3);
    d.vp.setPreviewZoom(150);
    d.vp.setPreviewZoom(0);
    d.vp.setPreviewZoom(-20);
    EXPECT_DOUBLE_EQ(d.vp.PreviewZoom(), 150);
}

}  // namespace
