// Document set-up, page headers and footers, the page-space check, the shared report texts,
// the division and failure helpers and the orientation steps every report opens with.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ReportFixtures.h"
#include "reports/Report.h"

namespace vesk::reports {
namespace {

using testing::fixedTime;
using testing::ReportWorld;

// ---------------------------------------------------------------- document set-up

TEST(SetUpDoc, EnergyFormatFollowsTheUnitsAtEverySetUp) {
    ReportWorld w;
    w.setCalories(false);
    w.setUpDoc();
    EXPECT_EQ(w.ctx.EnergyFormat, "0.0");
    w.vp.EndDocument();
    w.setCalories(true);
    w.setUpDoc();
    EXPECT_EQ(w.ctx.EnergyFormat, "0.00");
    w.setCalories(false);
    w.setUpDoc();
    EXPECT_EQ(w.ctx.EnergyFormat, "0.0");
}

TEST(SetUpDoc, StartsAnEmptyDocumentWithTheReportSettingsInEitherOrientation) {
    for (int orientation : {0, 1}) {
        SCOPED_TRACE(orientation);
        ReportWorld w;
        w.settings.BodyFontName = "Arial";
        w.settings.BodyFontSize = 11;
        w.settings.HeaderFontName = "Courier New";
        w.settings.HeaderFontSize = 7;
        w.vp.setMarginTop(1440);
        w.vp.setMarginLeft(100);
        w.vp.setOrientation(orientation);
        w.setUpDoc();
        EXPECT_TRUE(w.vp.building());
        EXPECT_EQ(w.vp.PageCount(), 1);
        EXPECT_EQ(w.vp.CurrentY(), 720);
        EXPECT_EQ(w.vp.Orientation(), orientation);
        EXPECT_EQ(w.vp.PageWidth(), orientation == 1 ? 15840 : 12240);
        EXPECT_EQ(w.vp.MarginLeft(), 720);
        EXPECT_EQ(w.vp.MarginRight(), 720);
        EXPECT_EQ(w.vp.MarginTop(), 720);
        EXPECT_EQ(w.vp.MarginBottom(), 720);
        EXPECT_EQ(w.vp.MarginHeader(), 360);
        EXPECT_EQ(w.vp.MarginFooter(), 360);
        EXPECT_EQ(w.vp.DocumentName(), "Vesk Report");
        EXPECT_EQ(w.vp.BodyFont().Name(), "Arial");
        EXPECT_EQ(w.vp.FontSize(), 11);
        EXPECT_EQ(w.vp.HeaderFontName(), "Courier New");
        EXPECT_EQ(w.vp.HeaderFontSize(), 7);
        EXPECT_EQ(w.vp.HeaderText(), "Non-Empty");
        EXPECT_EQ(w.vp.FooterText(), "Non-Empty");
    }
}

TEST(SetUpDoc, DropsWhatAFailedRunLeftInTheDocument) {
    ReportWorld w;
    w.setUpDoc();
    w.vp.AddParagraph("left over");
    w.vp.NewPage();
    w.setUpDoc();
    EXPECT_EQ(w.vp.PageCount(), 1);
    EXPECT_EQ(w.vp.CurrentY(), 720);
    EXPECT_EQ(w.finish().pageOf("left over"), 0);
}

// ---------------------------------------------------------------- headers and footers

TEST(SetUpHeadandFoot, StandardChoicesOnPageTwo) {
    ReportWorld w;
    w.ctx.version = {1, 2, 3};
    auto& heifers = w.addGroup("Heifers", "Replacement Heifer");
    w.setUpDoc();
    Report::SetUpHeadandFoot(w.ctx, heifers, w.vp, false);
    w.vp.AddParagraph("first");
    w.vp.NewPage();
    w.vp.AddParagraph("second");
    const auto& page = w.finish().page(2);
    EXPECT_EQ(page.header[0], "06-Mar-26");
    EXPECT_EQ(page.header[1], "Group Name :  Heifers");
    EXPECT_EQ(page.header[2], "Page 2");
    EXPECT_EQ(page.footer[0], "");
    EXPECT_EQ(page.footer[1], "*** The Vesk v. 1.2.3 was used in this evaluation ***");
    EXPECT_EQ(page.footer[2], "");
}

TEST(SetUpHeadandFoot, WholeHerdReplacesTheGroupName) {
    ReportWorld w;
    auto& g = w.addGroup("Heifers", "Replacement Heifer");
    w.setUpDoc();
    Report::SetUpHeadandFoot(w.ctx, g, w.vp, true);
    EXPECT_EQ(w.vp.HeaderText(), "06-Mar-26|Whole Herd Report|Page %d");
    EXPECT_EQ(w.vp.FooterText(), "|*** The Vesk v. 1.0.0 was used in this evaluation ***|");
}

TEST(SetUpHeadandFoot, EveryItemAndTypedText) {
    struct Case {
        const char* choice;
        const char* header;  // printed in a header part
        const char* footer;  // printed in a footer part
    };
    const Case cases[] = {
        {"Group Name", "Group Name :  Lot 7", "Group Name :  Lot 7"},
        {"Page Number", "Page %d", "Page %d"},
        {"Simulation Name", "Dairy Farm.vsks", "Dairy Farm.vsks"},
        {"General Date (1/1/99 3:27:16 PM)", "3/6/2026 3:27:16 PM", "3/6/2026 3:27:16 PM"},
        {"Long Date (Friday, January 1, 1999)", "Friday, March 6, 2026", "Friday, March 6, 2026"},
        {"Medium Date (01-Jan-99)", "06-Mar-26", "06-Mar-26"},
        {"Short Date (1/1/99)", "3/6/2026", "3/6/2026"},
        {"Long Time (3:27:16 PM)", "3:27:16 PM", "3:27:16 PM"},
        {"Short Time (3:27 PM)", "3:27 PM", "3:27 PM"},
        {"24 Hr Time (15:27)", "15:27", "15:27"},
        {"Disclaimer", "Disclaimer", "*** The Vesk v. 1.0.0 was used in this evaluation ***"},
        // Captions compare exactly: anything else is the user's own text.
        {"Prepared by J. Smith", "Prepared by J. Smith", "Prepared by J. Smith"},
        {"group name", "group name", "group name"},
        {"Medium Date", "Medium Date", "Medium Date"},
        {"Disclaimer ", "Disclaimer ", "Disclaimer "},
        {"", "", ""},
    };
    ReportWorld w;
    w.sim.SimulationName = "Dairy Farm.vsks";
    auto& g = w.addGroup("Lot 7");
    w.setUpDoc();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        for (size_t part = 0; part < 3; ++part) {
            w.settings.HeaderChoices = {"L", "C", "R"};
            w.settings.FooterChoices = {"l", "c", "r"};
            w.settings.HeaderChoices[part] = c.choice;
            w.settings.FooterChoices[part] = c.choice;
            Report::SetUpHeadandFoot(w.ctx, g, w.vp, false);
            std::array<std::string, 3> head = {"L", "C", "R"}, foot = {"l", "c", "r"};
            head[part] = c.header;
            foot[part] = c.footer;
            EXPECT_EQ(w.vp.HeaderText(), head[0] + "|" + head[1] + "|" + head[2]);
            EXPECT_EQ(w.vp.FooterText(), foot[0] + "|" + foot[1] + "|" + foot[2]);
        }
    }
}

TEST(SetUpHeadandFoot, DateAndTimeFormsAtTheEdgesOfTheDay) {
    using namespace std::chrono;
    struct Case {
        sys_days day;
        seconds time;
        const char* general;
        const char* longTime;
        const char* shortTime;
        const char* hours24;
        const char* medium;
        const char* longDate;
    };
    const Case cases[] = {
        {sys_days{year{2026} / 3 / 6}, hours{0}, "3/6/2026", "12:00:00 AM", "12:00 AM", "00:00", "06-Mar-26",
         "Friday, March 6, 2026"},
        {sys_days{year{2026} / 3 / 6}, minutes{5}, "3/6/2026 12:05:00 AM", "12:05:00 AM", "12:05 AM", "00:05",
         "06-Mar-26", "Friday, March 6, 2026"},
        {sys_days{year{2026} / 12 / 31}, hours{12}, "12/31/2026 12:00:00 PM", "12:00:00 PM", "12:00 PM",
         "12:00", "31-Dec-26", "Thursday, December 31, 2026"},
        {sys_days{year{1999} / 1 / 1}, hours{15} + minutes{27} + seconds{16}, "1/1/1999 3:27:16 PM",
         "3:27:16 PM", "3:27 PM", "15:27", "01-Jan-99", "Friday, January 1, 1999"},
        {sys_days{year{2000} / 2 / 29}, hours{23} + minutes{59} + seconds{59}, "2/29/2000 11:59:59 PM",
         "11:59:59 PM", "11:59 PM", "23:59", "29-Feb-00", "Tuesday, February 29, 2000"},
    };
    ReportWorld w;
    AnimalGroupClass g;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.general);
        w.ctx.clock = [&] { return system_clock::time_point(c.day) + c.time; };
        const auto part = [&](const char* choice) {
            return Report::HeadFootPart(w.ctx, g, choice, false, false);
        };
        EXPECT_EQ(part("General Date (1/1/99 3:27:16 PM)"), c.general);
        EXPECT_EQ(part("Long Time (3:27:16 PM)"), c.longTime);
        EXPECT_EQ(part("Short Time (3:27 PM)"), c.shortTime);
        EXPECT_EQ(part("24 Hr Time (15:27)"), c.hours24);
        EXPECT_EQ(part("Medium Date (01-Jan-99)"), c.medium);
        EXPECT_EQ(part("Long Date (Friday, January 1, 1999)"), c.longDate);
    }
}

TEST(SetUpHeadandFoot, EachCallReadsTheClockAgain) {
    ReportWorld w;
    auto& g = w.addGroup("G");
    w.settings.HeaderChoices = {"Long Time (3:27:16 PM)", "", ""};
    auto now = fixedTime();
    w.ctx.clock = [&] { return now; };
    w.setUpDoc();
    Report::SetUpHeadandFoot(w.ctx, g, w.vp, false);
    EXPECT_EQ(w.vp.HeaderText(), "3:27:16 PM||");
    now += std::chrono::seconds(61);
    Report::SetUpHeadandFoot(w.ctx, g, w.vp, false);
    EXPECT_EQ(w.vp.HeaderText(), "3:28:17 PM||");
}

TEST(SetUpHeadandFoot, AHeaderSetAfterAPageBreakBelongsToTheNewPageOnly) {
    ReportWorld w;
    auto& a = w.addGroup("A");
    auto& b = w.addGroup("B");
    w.settings.HeaderChoices = {"", "Group Name", ""};
    w.setUpDoc();
    Report::SetUpHeadandFoot(w.ctx, a, w.vp, false);
    w.vp.AddParagraph("a");
    w.vp.NewPage();
    Report::SetUpHeadandFoot(w.ctx, b, w.vp, false);
    w.vp.AddParagraph("b");
    const auto& j = w.finish();
    EXPECT_EQ(j.page(1).header[1], "Group Name :  A");
    EXPECT_EQ(j.page(2).header[1], "Group Name :  B");
}

// ---------------------------------------------------------------- page-space check

// FixedMetrics at the standard 12-point body font: lines are 288 twips, a character 120 twips,
// the portrait page 15840 high with 10800 twips between the margins.
constexpr double kLine = 288;
constexpr double kPageHeight = 15840;

struct SpaceCase {
    const char* name;
    double startY;
    int lines;
    bool newReport;
    int pages;    // PageCount after the check
    double endY;  // CurrentY after it
};

TEST(CheckSpace, PageDecision) {
    const double need10 = 10 * kLine + 5 * kLine;  // 4320
    const SpaceCase cases[] = {
        {"no lines leave everything", 5000, 0, true, 1, 5000},
        {"fresh page opens a report in place", 720, 10, true, 1, 720},
        {"two lines down returns to the top margin", 720 + 2 * kLine, 10, true, 1, 720},
        {"just under five lines down returns to the top", 720 + 5 * kLine - 1, 10, true, 1, 720},
        {"five lines down starts a new page", 720 + 5 * kLine, 10, true, 2, 720},
        {"ten lines down starts a new page", 720 + 10 * kLine, 10, true, 2, 720},
        {"not a new report: room enough, no change", 720 + 10 * kLine, 10, false, 1, 720 + 10 * kLine},
        {"block just fits", kPageHeight - need10, 10, false, 1, kPageHeight - need10},
        {"block one twip too tall", kPageHeight - need10 + 1, 10, false, 2, 720},
        {"block too tall breaks once for a new report too", kPageHeight - need10 + 1, 10, true, 2, 720},
        {"negative count is no lines", 5000, -3, true, 1, 5000},
        // 150 lines are 43200 twips, far past any 16-bit length: one new page from below the top,
        // none on a fresh page, which would only leave a blank page behind.
        {"block taller than a page", 1000, 150, false, 2, 720},
        {"block taller than a page on a fresh page", 720, 150, false, 1, 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportWorld w;
        w.setUpDoc();
        // A new page leaves one that shows something behind (an empty one is used again).
        if (c.pages == 2) w.vp.AddParagraph("earlier text");
        w.vp.setCurrentY(c.startY);
        Report::CheckSpace(w.ctx, w.vp, c.lines, nullptr, c.newReport);
        EXPECT_EQ(w.vp.PageCount(), c.pages);
        EXPECT_EQ(w.vp.CurrentY(), c.endY);
        EXPECT_EQ(w.vp.FontSize(), 12);
        EXPECT_EQ(w.pumps, std::max(c.lines, 0));
    }
}

// The move back to the top margin is for empty lines only: a report never overwrites text or
// rulings already on the page.
TEST(CheckSpace, ANewReportNeverWritesOverWhatThePageShows) {
    struct Case {
        const char* name;
        std::string written;
        int pages;
    };
    const Case cases[] = {
        {"empty lines only: back to the top", "\r\n\r\n", 1},
        {"blanks only: back to the top", "     ", 1},
        {"a short text: a new page", "Total", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportWorld w;
        w.setUpDoc();
        w.vp.AddParagraph(c.written);
        ASSERT_LT(w.vp.CurrentY(), 720 + 5 * kLine);
        Report::CheckSpace(w.ctx, w.vp, 10, nullptr, true);
        EXPECT_EQ(w.vp.PageCount(), c.pages);
        EXPECT_EQ(w.vp.CurrentY(), 720);
    }
    // A ruled table row counts as something shown.
    ReportWorld w;
    w.setUpDoc();
    w.vp.StartTable();
    w.vp.setTableBorder(7);
    w.vp.TableCell(document::CellCols) = 1;
    w.vp.TableCell(document::CellRows) = 1;
    w.vp.EndTable();
    Report::CheckSpace(w.ctx, w.vp, 10, nullptr, true);
    EXPECT_EQ(w.vp.PageCount(), 2);
}

TEST(CheckSpace, SamplesShrinkTheFontOnePointAtATimeUntilTheyFit) {
    struct Case {
        const char* name;
        std::vector<std::string> samples;
        double size;  // FontSize after the check
    };
    const std::string forty(40, 'x');
    const Case cases[] = {
        {"no samples", {}, 12},
        {"fitting samples", {forty, forty}, 12},  // 9600 of 10800
        {"exactly the text width", {std::string(90, 'x')}, 12},
        {"three wide columns", {forty, forty, forty}, 9},  // 1200 twips per point
        {"one twip per point too wide", {std::string(91, 'x')}, 11},
        // Never fits: the fitting stops at the smallest readable size.
        {"never fits", {std::string(20000, 'x')}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportWorld w;
        w.setUpDoc();
        Report::CheckSpace(w.ctx, w.vp, 0, &c.samples, true);
        EXPECT_EQ(w.vp.FontSize(), c.size);
        EXPECT_EQ(w.vp.PageCount(), 1);
        EXPECT_EQ(w.vp.CurrentY(), 720);
        // The smaller size stays for what follows.
        w.vp.AddParagraph("after");
        EXPECT_EQ(w.finish().paragraphs().back().font.size, c.size);
    }
}

TEST(CheckSpace, LinesAreMeasuredInTheShrunkFont) {
    // At 9 points a line is 216 twips: ten lines and the allowance need 3240, not 4320.
    const std::string forty(40, 'x');
    const std::vector<std::string> samples = {forty, forty, forty};
    for (bool withSamples : {false, true}) {
        SCOPED_TRACE(withSamples);
        ReportWorld w;
        w.setUpDoc();
        w.vp.AddParagraph("earlier text");
        w.vp.setCurrentY(kPageHeight - 3240);
        Report::CheckSpace(w.ctx, w.vp, 10, withSamples ? &samples : nullptr, false);
        EXPECT_EQ(w.vp.PageCount(), withSamples ? 1 : 2);
    }
}

// Metrics with half-twip widths and heights, to see how the sums are rounded.
class HalfTwipMetrics : public document::TextMetrics {
public:
    double textWidth(const document::FontSpec& font, const std::string&) const override {
        return 2700.5 * font.size / 12;
    }
    double lineHeight(const document::FontSpec& font) const override { return 240.5 * font.size / 12; }
};

TEST(CheckSpace, SumsRoundToWholeTwipsHalvesToEven) {
    ReportWorld w;
    document::ReportDocument vp(std::make_shared<HalfTwipMetrics>());
    w.settings.BodyFontSize = 12;
    Report::SetUpDoc(w.ctx, vp);
    // Four 2700.5 widths add up to 10800 with halves to even after each addition (10802
    // unrounded, 10804 with halves up): they fit.
    const std::vector<std::string> four = {"a", "b", "c", "d"};
    Report::CheckSpace(w.ctx, vp, 0, &four, false);
    EXPECT_EQ(vp.FontSize(), 12);
    vp.AddParagraph("earlier text");
    // Two 240.5 lines make a block of 480; with the allowance 1682.5 rounds to 1682.
    vp.setCurrentY(kPageHeight - 1682);
    Report::CheckSpace(w.ctx, vp, 2, nullptr, false);
    EXPECT_EQ(vp.PageCount(), 1);
    vp.setCurrentY(kPageHeight - 1681);
    Report::CheckSpace(w.ctx, vp, 2, nullptr, false);
    EXPECT_EQ(vp.PageCount(), 2);
}

TEST(CheckSpace, WorksWithoutAnEventPump) {
    ReportWorld w;
    w.ctx.pumpEvents = nullptr;
    w.setUpDoc();
    w.vp.AddParagraph("earlier text");
    w.vp.setCurrentY(720 + 10 * kLine);
    Report::CheckSpace(w.ctx, w.vp, 3, nullptr, true);
    EXPECT_EQ(w.vp.PageCount(), 2);
}

TEST(CheckSpace, ADocumentErrorFailsAsTheCheck) {
    ReportWorld w;  // no document started: a page break is refused
    w.vp.setCurrentY(20000);
    try {
        Report::CheckSpace(w.ctx, w.vp, 1, nullptr, false);
        FAIL() << "no failure";
    } catch (const ReportFailure& f) {
        EXPECT_EQ(f.objectName, "ReportsCode");
        EXPECT_EQ(f.procedureName, "CheckSpace");
    }
}

// ---------------------------------------------------------------- shared texts

TEST(FeedEfficiencyTexts, QuotientsAndGuards) {
    struct Case {
        float fed, gain, milk;
        bool comma;
        const char* feedGain;
        const char* gainFeed;
        const char* milkFeed;
    };
    const Case cases[] = {
        {20, 1.6f, 30, false, "Feed/Gain:  12.50", "Gain/Feed:  0.08", "Milk/Feed:  1.5"},
        {20, 1.6f, 30, true, "Feed/Gain:  12,50", "Gain/Feed:  0,08", "Milk/Feed:  1,5"},
        {20, 0, 0, false, "Feed/Gain:  N/A", "Gain/Feed:  0.00", "Milk/Feed:  0.0"},
        {0, 1.6f, 30, false, "Feed/Gain:  0.00", "Gain/Feed:  N/A", "Milk/Feed:  N/A"},
        {0, 0, 0, false, "Feed/Gain:  N/A", "Gain/Feed:  N/A", "Milk/Feed:  N/A"},
        {10, -0.5f, 0, false, "Feed/Gain:  N/A", "Gain/Feed:  -0.05", "Milk/Feed:  0.0"},
        {-4, 1, 8, false, "Feed/Gain:  -4.00", "Gain/Feed:  N/A", "Milk/Feed:  N/A"},
        // A gain too small to divide by gives no finite number.
        {20, 1e-40f, 0, false, "Feed/Gain:  N/A", "Gain/Feed:  0.00", "Milk/Feed:  0.0"},
    };
    ReportWorld w;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feedGain);
        AnimalGroupClass g;
        g.TotalDMFed = c.fed;
        g.SWG = c.gain;
        g.MilkProduction = c.milk;
        w.setDecimalComma(c.comma);
        EXPECT_EQ(Report::FeedGainText(w.ctx, g), c.feedGain);
        EXPECT_EQ(Report::GainFeedText(w.ctx, g), c.gainFeed);
        EXPECT_EQ(Report::MilkFeedText(w.ctx, g), c.milkFeed);
    }
}

TEST(FeedEfficiencyTexts, DoNotDependOnTheDisplayUnits) {
    ReportWorld w;
    AnimalGroupClass g;
    g.TotalDMFed = 20;
    g.SWG = 1.6f;
    g.MilkProduction = 30;
    for (bool metric : {true, false}) {
        w.setMetric(metric);
        EXPECT_EQ(Report::FeedGainText(w.ctx, g), "Feed/Gain:  12.50");
        EXPECT_EQ(Report::MilkFeedText(w.ctx, g), "Milk/Feed:  1.5");
    }
}

TEST(AminoAcidName, NamesByIndexAndEmptyOutside) {
    const std::vector<std::string> names = {"Methionine",    "Lysine",     "Arginine", "Threonine",
                                            "Leucine",       "Isoleucine", "Valine",   "Histidine",
                                            "Phenylalanine", "Tryptophan"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Report::AminoAcidName(i), names[static_cast<size_t>(i)]);
    for (int i : {-1, 10, 11, 1000}) EXPECT_EQ(Report::AminoAcidName(i), "") << i;
}

TEST(Quotient, NoNumberForAZeroDivisorOrANonFiniteResult) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double n, d;
        std::optional<float> q;
    };
    const Case cases[] = {
        {1, 0, std::nullopt},    {0, 0, std::nullopt},   {-3, -0.0, std::nullopt},
        {nan, 1, std::nullopt},  {1, nan, std::nullopt}, {inf, 2, std::nullopt},
        {1e39, 1, std::nullopt},  // beyond a single
        {1, 3, 1.0f / 3.0f},     {-6, 4, -1.5f},         {0, 5, 0.0f},
        {1, inf, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " / " + std::to_string(c.d));
        EXPECT_EQ(Report::Quotient(c.n, c.d), c.q);
    }
}

TEST(FormatOrNA, NotAvailableOrTheFormattedValue) {
    ReportWorld w;
    EXPECT_EQ(Report::FormatOrNA(std::nullopt, "0.00", w.settings), "N/A");
    EXPECT_EQ(Report::FormatOrNA(2.5f, "0.00", w.settings), "2.50");
    EXPECT_EQ(Report::FormatOrNA(Report::Quotient(5, 0), "0.0", w.settings), "N/A");
    w.setDecimalComma(true);
    EXPECT_EQ(Report::FormatOrNA(2.5f, "0.00", w.settings), "2,50");
    EXPECT_EQ(Report::FormatOrNA(std::nullopt, "0.00", w.settings), "N/A");
}

// ---------------------------------------------------------------- failures

TEST(Guarded, ErrorsBecomeFailuresOfTheProcedure) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        int number;
        const char* description;
    };
    const Case cases[] = {
        {"run-time error", [] { throw basic::VbError(11, "x", "Division by zero"); }, 11, "Division by zero"},
        {"component error keeps its full number", [] { throw basic::VbError(0x80040000 + 7, "x", "odd"); },
         static_cast<int>(0x80040000 + 7), "odd"},
        {"subscript", [] { throw std::out_of_range("index 12"); }, 9, "index 12"},
        {"anything else", [] { throw std::runtime_error("broken"); }, 51, "broken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Report::Guarded("MaintenanceReport", c.raise);
            FAIL() << "no failure";
        } catch (const ReportFailure& f) {
            EXPECT_EQ(f.number, c.number);
            EXPECT_EQ(f.description, c.description);
            EXPECT_EQ(f.objectName, "ReportsCode");
            EXPECT_EQ(f.procedureName, "MaintenanceReport");
        }
    }
}

TEST(Guarded, AFailureFromAnInnerProcedureKeepsItsNameAndABodyThatWorksRunsOnce) {
    int runs = 0;
    Report::Guarded("Outer", [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    try {
        Report::Guarded("Outer", [] { Report::Guarded("CheckSpace", [] { throw basic::VbError(6); }); });
        FAIL() << "no failure";
    } catch (const ReportFailure& f) {
        EXPECT_EQ(f.procedureName, "CheckSpace");
        EXPECT_EQ(f.number, 6);
        EXPECT_EQ(f.description, basic::vbErrorDescription(6));
    }
}

// ---------------------------------------------------------------- orientation steps

TEST(Orientation, APortraitReportUndoesALandscapePredecessor) {
    ReportWorld w;
    w.setUpDoc();
    w.ctx.SavedOrientation = 0;
    w.vp.setOrientation(1);
    w.vp.AddParagraph("landscape");
    w.ctx.OrientationChanged = true;
    Report::RestoreOrientation(w.ctx, w.vp);
    EXPECT_FALSE(w.ctx.OrientationChanged);
    EXPECT_EQ(w.vp.PageCount(), 2);
    EXPECT_EQ(w.vp.PageWidth(), 12240);
    // Nothing to undo: nothing changes.
    Report::RestoreOrientation(w.ctx, w.vp);
    EXPECT_EQ(w.vp.PageCount(), 2);
}

TEST(Orientation, ALandscapeReportTurnsTheDocument) {
    struct Case {
        const char* name;
        int16_t saved;
        bool written;
        int pages;
        double width;
        double y;
        bool changedAtEnd;
    };
    const Case cases[] = {
        {"empty portrait document restarts in landscape", 0, false, 1, 15840, 720, true},
        {"written portrait document turns on a new page", 0, true, 2, 15840, 720, true},
        {"landscape render stays as it is", 1, false, 1, 15840, 720, false},
        {"landscape render with text stays on its page", 1, true, 1, 15840, 720 + kLine, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportWorld w;
        auto& g = w.addGroup("G");
        w.vp.setOrientation(c.saved);
        w.setUpDoc();
        Report::SetUpHeadandFoot(w.ctx, g, w.vp, false);
        w.ctx.SavedOrientation = c.saved;
        if (c.written) w.vp.AddParagraph("before");
        Report::TurnToLandscape(w.ctx, w.vp);
        EXPECT_EQ(w.vp.PageCount(), c.pages);
        EXPECT_EQ(w.vp.PageWidth(), c.width);
        EXPECT_EQ(w.vp.CurrentY(), c.y);
        // The restarted document keeps the group's header.
        EXPECT_EQ(w.vp.HeaderText(), "06-Mar-26|Group Name :  G|Page %d");
        Report::EndLandscapeReport(w.ctx);
        EXPECT_EQ(w.ctx.OrientationChanged, c.changedAtEnd);
    }
}

TEST(ReportTitle, BoldTitleAtFourPointsAboveTheBodyThenBackToTheBody) {
    ReportWorld w;
    w.setUpDoc();
    Report::ReportTitle(w.ctx, w.vp, "Maintenance Requirements");
    w.vp.AddParagraph("body");
    const auto& p = w.finish().paragraphs();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].text, "Maintenance Requirements\r\n\r\n");
    EXPECT_TRUE(p[0].font.bold);
    EXPECT_EQ(p[0].font.size, 16);
    EXPECT_FALSE(p[1].font.bold);
    EXPECT_EQ(p[1].font.size, 12);
}

}  // namespace
}  // namespace vesk::reports
