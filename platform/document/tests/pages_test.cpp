#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "DocFixture.h"

using namespace vesk::document;
using namespace vesk::document::testing;

namespace {

std::vector<std::string> parts(const std::string (&p)[3]) {
    return {p[0], p[1], p[2]};
}

TEST(HeaderFooter, PartsAndPageNumbers) {
    struct Case {
        std::string text;
        std::vector<std::string> page2;
    };
    const Case cases[] = {
        {"Page %d||", {"Page 2", "", ""}},
        {"left|Group :  Heifers|Page %d", {"left", "Group :  Heifers", "Page 2"}},
        {"Non-Empty", {"Non-Empty", "", ""}},
        {"a|b", {"a", "b", ""}},
        {"%d of %d|", {"2 of 2", "", ""}},
        {"100%|%", {"100%", "%", ""}},
        {"a|b|c|d", {"a", "b", "c"}},
        {"", {"", "", ""}},
    };
    for (const Case& c : cases) {
        Doc d;
        d.vp.setHeaderText(c.text);
        d.vp.setFooterText(c.text);
        d.vp.AddParagraph("one");
        d.vp.NewPage();
        d.vp.AddParagraph("two");
        d.vp.EndDocument();
        const JournalPage& p = d.vp.journal().page(2);
        EXPECT_EQ(parts(p.header), c.page2) << c.text;
        EXPECT_EQ(parts(p.footer), c.page2) << c.text;
        const FinishedPage fp = d.vp.pages().pages.at(1);
        EXPECT_EQ(parts(fp.header), c.page2) << c.text;
    }
}

TEST(HeaderFooter, TextInForceWhenThePageCompletesIsPrinted) {
    Doc d;
    d.vp.setHeaderText("|Group A|Page %d");
    d.vp.AddParagraph("first group");
    d.vp.NewPage();
    // Set after the break: belongs to the new page, not to the one just completed.
    d.vp.setHeaderText("|Group B|Page %d");
    d.vp.AddParagraph("second group");
    d.vp.EndDocument();
    const Journal& j = d.vp.journal();
    ASSERT_EQ(j.pages().size(), 2u);
    EXPECT_EQ(parts(j.page(1).header), (std::vector<std::string>{"", "Group A", "Page 1"}));
    EXPECT_EQ(parts(j.page(2).header), (std::vector<std::string>{"", "Group B", "Page 2"}));
}

TEST(HeaderFooter, AutomaticBreakFixesTheCompletedPage) {
    Doc d;
    d.vp.setFooterText("|first|");
    for (int i = 0; i < 61; ++i) d.vp.AddParagraph("x");
    ASSERT_EQ(d.vp.PageCount(), 2);
    d.vp.setFooterText("|second|");
    d.vp.EndDocument();
    EXPECT_EQ(d.vp.journal().page(1).footer[1], "first");
    EXPECT_EQ(d.vp.journal().page(2).footer[1], "second");
}

TEST(HeaderFooter, PageBeingWrittenShowsTheTextsInForceNow) {
    Doc d;
    d.vp.setHeaderText("Page %d");
    d.vp.AddParagraph("first page");
    d.vp.NewPage();
    d.vp.setHeaderText("now %d");
    const FinishedDocument out = d.vp.pages();
    EXPECT_EQ(out.pages.at(0).header[0], "Page 1");
    EXPECT_EQ(out.pages.at(1).header[0], "now 2");
    EXPECT_EQ(d.vp.journal().pages().size(), 1u);  // only the completed page is recorded
}

TEST(HeaderFooter, PagesCarryHeaderFontAndMargins) {
    Doc d;
    d.vp.HeaderFont().setName("Times New Roman");
    d.vp.HeaderFont().setSize(9);
    d.vp.EndDocument();
    const FinishedPage p = d.vp.pages().pages.at(0);
    EXPECT_EQ(p.headerFont.name, "Times New Roman");
    EXPECT_DOUBLE_EQ(p.headerFont.size, 9);
    EXPECT_DOUBLE_EQ(p.marginHeader, 360);
    EXPECT_DOUBLE_EQ(p.marginFooter, 360);
    EXPECT_DOUBLE_EQ(p.marginLeft, 720);
}

TEST(Orientation, AppliesToPagesBegunAfterTheChange) {
    Doc d;
    d.vp.AddParagraph("portrait");
    d.vp.setOrientation(1);
    // The page being written keeps its shape.
    EXPECT_DOUBLE_EQ(d.vp.PageWidth(), 12240);
    d.vp.AddParagraph("still portrait");
    d.vp.NewPage();
    EXPECT_DOUBLE_EQ(d.vp.PageWidth(), 15840);
    EXPECT_DOUBLE_EQ(d.vp.PageHeight(), 12240);
    EXPECT_DOUBLE_EQ(d.vp.CurrentY(), d.vp.MarginTop());
    d.vp.AddParagraph("landscape");
    d.vp.setOrientation(0);
    d.vp.NewPage();
    d.vp.AddParagraph("portrait again");
    d.vp.EndDocument();

    const Journal& j = d.vp.journal();
    EXPECT_EQ(j.pageOf("still portrait"), 1);
    EXPECT_EQ(j.pageOf("landscape"), 2);
    EXPECT_EQ(j.pageOf("portrait again"), 3);
    ASSERT_EQ(j.pageBreaks().size(), 2u);
    EXPECT_EQ(j.pageBreaks()[0].orientation, 1);
    EXPECT_FALSE(j.pageBreaks()[0].automatic);
    EXPECT_EQ(j.pageBreaks()[1].orientation, 0);
    const std::vector<int> orient = {j.page(1).orientation, j.page(2).orientation, j.page(3).orientation};
    EXPECT_EQ(orient, (std::vector<int>{0, 1, 0}));
    const FinishedDocument out = d.vp.pages();
    EXPECT_DOUBLE_EQ(out.pages[1].width, 15840);
    EXPECT_DOUBLE_EQ(out.pages[1].height, 12240);
    EXPECT_DOUBLE_EQ(out.pages[2].width, 12240);
}

TEST(EmptyPages, NewPageOnAPageThatShowsNothingUsesItInTheNewOrientation) {
    Doc d;
    d.vp.AddParagraph("portrait");
    d.vp.NewPage();
    d.vp.AddParagraph("\r\n\r\n");  // spacing only
    d.vp.setOrientation(1);
    d.vp.NewPage();
    EXPECT_EQ(d.vp.PageCount(), 2);
    EXPECT_DOUBLE_EQ(d.vp.CurrentY(), kTop);
    EXPECT_DOUBLE_EQ(d.vp.PageWidth(), 15840);
    d.vp.NewPage();
    EXPECT_EQ(d.vp.PageCount(), 2);
    d.vp.AddParagraph("landscape");
    d.vp.EndDocument();
    EXPECT_EQ(d.vp.journal().pageOf("landscape"), 2);
    EXPECT_EQ(d.vp.journal().page(2).orientation, 1);
}

TEST(EmptyPages, EmptyLinesAtTheFootStartNoPage) {
    Doc d;
    for (int i = 0; i < 59; ++i) d.vp.AddParagraph("x");
    d.vp.AddParagraph("\r\n\r\n\r\n");
    EXPECT_EQ(d.vp.PageCount(), 1);
    d.vp.EndDocument();
    EXPECT_EQ(d.vp.pages().pages.size(), 1u);
    // What follows them begins the next page, which the one-line paragraph before them
    // (the last "x") begins with it.
    Doc e;
    for (int i = 0; i < 59; ++i) e.vp.AddParagraph("x");
    e.vp.AddParagraph("\r\n\r\n\r\nnext");
    EXPECT_EQ(e.vp.PageCount(), 2);
    EXPECT_EQ(e.vp.journal().pageOf("next"), 2);
    const auto& paragraphs = e.vp.journal().paragraphs();
    EXPECT_DOUBLE_EQ(paragraphs[58].lines.front().y, kTop);
    EXPECT_EQ(paragraphs[58].page, 2);
    EXPECT_DOUBLE_EQ(paragraphs.back().lines.back().y, kTop + 2 * kLine);
    EXPECT_EQ(paragraphs[57].endPage, 1);
}

TEST(Orientation, LandscapeTextWrapsAtTheWiderMargin) {
    Doc d;
    d.vp.setOrientation(1);
    d.vp.NewPage();
    d.vp.AddParagraph(std::string(140, 'a'));  // 14400 twips: fits 15840 - 1440, not 10800
    EXPECT_EQ(d.vp.journal().paragraphs()[0].lines.size(), 1u);
}

TEST(Orientation, LandscapeAutomaticBreaksKeepLandscape) {
    Doc d;
    d.vp.DiscardDocument();
    d.vp.setOrientation(1);
    d.vp.StartDocument();
    // (12240 - 1440) / 240 = 45 lines per landscape page.
    for (int i = 0; i < 46; ++i) d.vp.AddParagraph("row");
    EXPECT_EQ(d.vp.PageCount(), 2);
    d.vp.EndDocument();
    EXPECT_EQ(d.vp.journal().page(2).orientation, 1);
    EXPECT_TRUE(d.vp.journal().pageBreaks().at(0).automatic);
}

TEST(Discard, RestartInLandscapeKeepsSettings) {
    Doc d;
    d.vp.setHeaderText("left|centre|Page %d");
    d.vp.setFooterText("|foot|");
    d.vp.setFontSize(12);
    d.vp.DiscardDocument();
    EXPECT_EQ(d.vp.PageCount(), 0);
    EXPECT_TRUE(d.vp.pages().pages.empty());
    d.vp.setOrientation(1);
    d.vp.StartDocument();
    EXPECT_EQ(d.vp.PageCount(), 1);
    EXPECT_DOUBLE_EQ(d.vp.CurrentY(), 720);
    EXPECT_DOUBLE_EQ(d.vp.PageWidth(), 15840);
    EXPECT_DOUBLE_EQ(d.vp.FontSize(), 12);
    EXPECT_EQ(d.vp.BodyFont().Name(), "Arial");
    EXPECT_DOUBLE_EQ(d.vp.MarginLeft(), 720);
    d.vp.EndDocument();
    EXPECT_EQ(parts(d.vp.journal().page(1).header), (std::vector<std::string>{"left", "centre", "Page 1"}));
    EXPECT_EQ(d.vp.journal().page(1).footer[1], "foot");
    EXPECT_EQ(d.vp.journal().page(1).orientation, 1);
}

TEST(Discard, DropsPagesTablesAndJournal) {
    Doc d;
    d.vp.AddParagraph("gone");
    d.vp.NewPage();
    d.vp.StartTable();
    d.vp.DiscardDocument();
    d.vp.StartDocument();
    EXPECT_TRUE(d.vp.journal().paragraphs().empty());
    EXPECT_TRUE(d.vp.journal().pageBreaks().empty());
    EXPECT_EQ(d.vp.journal().pageOf("gone"), 0);
    EXPECT_THROW(d.vp.EndTable(), DocumentError);
}

TEST(PaperSize, SetFromThePrinterAppliesToNewPages) {
    Doc d(false);
    EXPECT_DOUBLE_EQ(d.vp.PageWidth(), 12240);
    EXPECT_DOUBLE_EQ(d.vp.PageHeight(), 15840);
    d.vp.setPaperSize(11906, 16838);  // A4
    d.vp.setOrientation(1);
    EXPECT_DOUBLE_EQ(d.vp.PageWidth(), 16838);
    d.vp.StartDocument();
    EXPECT_DOUBLE_EQ(d.vp.PageWidth(), 16838);
    EXPECT_DOUBLE_EQ(d.vp.PageHeight(), 11906);
}

TEST(Hooks, EndDocumentHandsTheFinishedPagesOver) {
    Doc d;
    int calls = 0;
    bool preview = true;
    size_t pages = 0;
    std::string printer, footer;
    DocumentHooks hooks;
    hooks.endDocument = [&](ReportDocument& doc, const FinishedDocument& out) {
        ++calls;
        preview = doc.Preview();
        printer = doc.PrinterName();
        pages = out.pages.size();
        footer = out.pages.back().footer[2];
    };
    d.vp.setHooks(hooks);
    d.vp.setPreview(false);
    d.vp.setPrinterName("Office");
    d.vp.setDocumentName("Vesk Report");
    d.vp.setFooterText("||p%d");
    d.vp.AddParagraph("first page");
    d.vp.NewPage();
    d.vp.EndDocument();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(preview);
    EXPECT_EQ(printer, "Office");
    EXPECT_EQ(pages, 2u);
    EXPECT_EQ(footer, "p2");
    EXPECT_TRUE(d.vp.finished());
    EXPECT_EQ(d.vp.pages().name, "Vesk Report");
}

TEST(Hooks, PrinterSetupChangesApplyToTheDocument) {
    Doc d(false);
    int kindSeen = 0;
    DocumentHooks hooks;
    hooks.printerSetup = [&](ReportDocument& doc, int kind) {
        kindSeen = kind;
        doc.setOrientation(1);
        doc.setMarginTop(1440);
        doc.setPrinterName("Lab");
    };
    d.vp.PrinterSetupDialog(1);  // without hooks nothing happens
    d.vp.setHooks(hooks);
    d.vp.PrinterSetupDialog(2);
    EXPECT_EQ(kindSeen, 2);
    d.vp.StartDocument();
    EXPECT_DOUBLE_EQ(d.vp.CurrentY(), 1440);
    EXPECT_EQ(d.vp.Orientation(), 1);
    EXPECT_EQ(d.vp.PrinterName(), "Lab");
}

TEST(Hooks, PrinterNameGoesThroughTheHost) {
    Doc d(false);
    d.vp.setPrinterName("Anything");  // without a hook any name is kept as given
    EXPECT_EQ(d.vp.PrinterName(), "Anything");
    std::vector<std::string> asked;
    DocumentHooks hooks;
    hooks.printerName = [&](ReportDocument&, const std::string& name) -> std::string {
        asked.push_back(name);
        if (name == "office laser" || name == "Office Laser") return "Office Laser";
        throw DocumentError("Invalid printer name: " + name, 380);
    };
    d.vp.setHooks(hooks);
    struct Case {
        const char* name;
        int error;  // 0: accepted
        const char* kept;
    } cases[] = {
        {"office laser", 0, "Office Laser"},  // the installed spelling is kept
        {"Gone Printer", 380, "Office Laser"},
        {"", 380, "Office Laser"},
        {"Office Laser", 0, "Office Laser"},
    };
    for (const Case& c : cases) {
        int number = 0;
        try {
            d.vp.setPrinterName(c.name);
        } catch (const DocumentError& e) {
            number = e.number();
        }
        EXPECT_EQ(number, c.error) << c.name;
        EXPECT_EQ(d.vp.PrinterName(), c.kept) << c.name;
    }
    EXPECT_EQ(asked.size(), std::size(cases));
}

TEST(Hooks, PreviewSettingsReachTheHostWhenTaken) {
    Doc d(false);
    std::vector<std::string> seen;
    DocumentHooks hooks;
    hooks.previewSettings = [&](ReportDocument& doc, DocumentHooks::Preview which) {
        const char* name = which == DocumentHooks::Preview::Zoom       ? "zoom "
                           : which == DocumentHooks::Preview::ZoomMode ? "mode "
                                                                       : "page ";
        seen.push_back(name + std::to_string(static_cast<int>(doc.PreviewZoom())) + "/" +
                       std::to_string(doc.PreviewZoomMode()) + "/" + std::to_string(doc.PreviewPage()));
    };
    d.vp.setHooks(hooks);
    struct Case {
        const char* name;
        std::function<void()> set;
        const char* seen;  // nullptr: refused, the host hears nothing
    } cases[] = {
        {"zoom", [&] { d.vp.setPreviewZoom(150); }, "zoom 150/0/1"},
        {"zoom not positive", [&] { d.vp.setPreviewZoom(0); }, nullptr},
        {"mode", [&] { d.vp.setPreviewZoomMode(3); }, "mode 150/3/1"},
        {"mode unset", [&] { d.vp.setPreviewZoomMode(-1); }, nullptr},
        {"mode too large", [&] { d.vp.setPreviewZoomMode(6); }, nullptr},
        {"page", [&] { d.vp.setPreviewPage(4); }, "page 150/3/4"},
        {"page 0 is the first", [&] { d.vp.setPreviewPage(0); }, "page 150/3/1"},
    };
    for (const Case& c : cases) {
        seen.clear();
        c.set();
        if (c.seen) {
            ASSERT_EQ(seen.size(), 1u) << c.name;
            EXPECT_EQ(seen[0], c.seen) << c.name;
        } else {
            EXPECT_TRUE(seen.empty()) << c.name;
        }
    }
}

TEST(Hooks, WithoutHooksEndDocumentJustFinishes) {
    Doc d;
    d.vp.AddParagraph("x");
    d.vp.EndDocument();
    EXPECT_TRUE(d.vp.finished());
    EXPECT_FALSE(d.vp.building());
    EXPECT_EQ(d.vp.pages().pages.size(), 1u);
    // A new document may start after the old one ended.
    d.vp.StartDocument();
    EXPECT_TRUE(d.vp.building());
    EXPECT_TRUE(d.vp.journal().paragraphs().empty());
}

TEST(Journal, DumpListsWhatWasWritten) {
    Doc d;
    d.vp.setHeaderText("|H|");
    d.vp.AddParagraph("Title\r\n");
    d.vp.setOrientation(1);
    d.vp.NewPage();
    d.vp.AddTable("^+1in|^+1in", "A|B", {{"1", "2"}});
    d.vp.EndDocument();
    const std::string dump = d.vp.journal().dump();
    for (const char* piece :
         {"paragraph page 1 y 720", "\"Title\\r\\n\"", "page break to page 2 (explicit) landscape",
          "table 0 page 2", "\"A\"", "\"2\"", "page 2 landscape header \"|H|\""})
        EXPECT_NE(dump.find(piece), std::string::npos) << piece << "\n" << dump;
    std::vector<JournalEntry::Kind> kinds;
    for (const auto& e : d.vp.journal().entries()) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<JournalEntry::Kind>{JournalEntry::Paragraph, JournalEntry::PageBreak,
                                                      JournalEntry::Table}));
    EXPECT_THROW(d.vp.journal().page(3), std::out_of_range);
}

TEST(Journal, PageOfFindsTheLineWhereATextBegins) {
    Doc d;
    for (int i = 0; i < 58; ++i) d.vp.AddParagraph("filler");
    // Three lines: the second still on page 1, the third on page 2.
    d.vp.AddParagraph("alpha\r\nbeta gamma\r\ndelta");
    EXPECT_EQ(d.vp.journal().pageOf("alpha"), 1);
    EXPECT_EQ(d.vp.journal().pageOf("gamma"), 1);
    EXPECT_EQ(d.vp.journal().pageOf("gamma\r\ndelta"), 1);  // starts on page 1
    EXPECT_EQ(d.vp.journal().pageOf("delta"), 2);
    EXPECT_EQ(d.vp.journal().pageOf("filler"), 1);
}

}  // namespace

namespace {

// Keep with next: a one-line paragraph (a heading or a label) that would close a page goes to
// the next page with the paragraph that starts there; a longer one stays, and so does a line
// that is all its page holds. A page holds 60 lines (720 to 15120).
TEST(KeepWithNext, AOneLineParagraphGoesOverWithWhatFollows) {
    struct Case {
        const char* name;
        std::vector<std::string> before;  // paragraphs written down to the foot of page 1
        const char* closing;              // the paragraph that reaches the foot
        int closingPage;                  // where it ends up
    } cases[] = {
        {"a heading with its empty line", {"body"}, "NDF Concentration in Ration\r\n", 2},
        {"a label line", {"body"}, "Forage Concentration in Ration :  63.6%", 2},
        {"two lines stay", {"body"}, "first line\r\nsecond line", 1},
        {"nothing else on the page", {}, "Heading", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc d;
        for (const auto& text : c.before) d.vp.AddParagraph(text);
        // The closing paragraph fills the page to its foot, or all but its last line.
        const std::string closing = c.closing;
        const int lines = static_cast<int>(std::count(closing.begin(), closing.end(), '\n')) + 1;
        d.vp.setCurrentY(kBottom - lines * kLine);
        d.vp.AddParagraph(c.closing);
        d.vp.AddParagraph("\r\nWhat follows");
        d.vp.EndDocument();
        const Journal& j = d.vp.journal();
        const std::string closingText = closing.substr(0, closing.find('\r'));
        EXPECT_EQ(j.pageOf(closingText), c.closingPage);
        EXPECT_EQ(j.pageOf("What follows"), 2);
        const FinishedDocument out = d.vp.pages();
        ASSERT_EQ(out.pages.size(), 2u);
        // What went over starts at the top of the new page, in order, and its journal agrees.
        const auto& top = out.pages[1].texts.front();
        EXPECT_DOUBLE_EQ(top.y, kTop);
        EXPECT_EQ(top.text, c.closingPage == 2 ? closingText : std::string("What follows"));
        for (const auto& p : out.pages)
            for (const auto& t : p.texts) EXPECT_LE(t.y + kLine, kBottom + 1e-9) << t.text;
        if (!c.before.empty()) {
            EXPECT_EQ(j.pageOf("body"), 1);
        }
    }
}

}  // namespace
