// The two summary reports of a simulation rendered end to end, exported to RTF through the
// reports screen's path and to PDF through the Qt page writer, then read back as text. The
// files stay in the build tree's report-samples folder for people to look at.

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../../platform/document/qt/tests/QtTestSupport.h"
#include "ExportSupport.h"
#include "ReportFixtures.h"
#include "document/qt/PagedOutput.h"
#include "document/qt/QtTextMetrics.h"
#include "reports/ReportRenderer.h"
#include "simulation/Defaults.h"

#ifndef VESK_REPORT_SAMPLES
#define VESK_REPORT_SAMPLES "report-samples"
#endif

namespace vesk::reports {
namespace {

using document::qt::testing::ensureApp;
using document::qt::testing::haveTool;
using testing::ReportWorld;
using testing::latin1ToUtf8;
using testing::readBack;
using testing::squeezed;

const char* const kOddName = "a{b}\\c \xC3\xBC";  // braces, a backslash and a u-umlaut

// No text or ruling of any page runs past the right margin.
void expectWithinTheTextWidth(const document::ReportDocument& vp, const document::FinishedDocument& doc) {
    for (const auto& page : doc.pages) {
        const double right = page.width - vp.MarginRight() + 1e-6;
        for (const auto& item : page.texts)
            EXPECT_LE(item.x + item.width, right) << page.number << ": " << item.text;
        for (const auto& rule : page.rules) EXPECT_LE(std::max(rule.x1, rule.x2), right) << page.number;
    }
}

// The named groups and group reports selected, no herd report; the finished pages land in
// `finished`.
void selectSummaries(ReportRenderer& renderer, document::ReportDocument& vp,
                     document::FinishedDocument& finished, const std::vector<std::string>& groups,
                     std::initializer_list<std::string> captions) {
    document::DocumentHooks hooks;
    hooks.endDocument = [&finished](document::ReportDocument&, const document::FinishedDocument& doc) {
        finished = doc;
    };
    vp.setHooks(hooks);
    for (const auto& g : groups) renderer.selection.groups.push_back({g, true});
    for (const auto& c : renderer.catalogue().groupCaptions(false))
        renderer.selection.groupComponents.push_back(
            {c, std::find(captions.begin(), captions.end(), c) != captions.end()});
    for (const auto& c : renderer.catalogue().herdCaptions())
        renderer.selection.herdComponents.push_back({c, false});
}

// PNG renderings of the PDF's pages beside it, for people to look at.
void writePngs(const std::filesystem::path& pdf, const std::filesystem::path& stem) {
    if (!haveTool("pdftoppm")) return;
    const std::string command = "pdftoppm -r 80 -png '" + pdf.string() + "' '" + stem.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// A sample to look at: the pages as PDF and PNG in the samples folder, named `stem`.
void writeSample(const document::FinishedDocument& finished, const std::string& stem) {
    const std::filesystem::path folder = VESK_REPORT_SAMPLES;
    std::filesystem::create_directories(folder);
    const auto pdfFile = folder / (stem + ".pdf");
    QString error;
    ASSERT_TRUE(document::qt::writePdf(finished, QString::fromStdString(pdfFile.string()), &error))
        << error.toStdString();
    writePngs(pdfFile, folder / stem);
}

TEST(ReportExport, SummaryReportsToRtfAndPdf) {
    if (!haveTool("unrtf") || !haveTool("pdftotext")) GTEST_SKIP() << "unrtf or pdftotext is not installed";
    ensureApp();
    ReportWorld w;
    // What a user sees after Run Computations: the default group on the ten-feed dairy ration and
    // an oddly named group on the standard ration, both run through the model first.
    auto& defaultGroup = w.group(General::kDefaultGroupName);
    ReportWorld::feed(defaultGroup, ReportWorld::tenFeedDairyRation());
    w.addGroup(kOddName, "Growing/Finishing");
    w.runAll(false);
    ASSERT_FLOAT_EQ(defaultGroup.TotalDMFed, 24.25f);

    document::ReportDocument vp(std::make_shared<document::qt::QtTextMetrics>());
    document::FinishedDocument finished;
    ReportRenderer renderer(w.ctx, vp, w.engine, w.prompts);
    selectSummaries(renderer, vp, finished, {General::kDefaultGroupName, kOddName},
                    {"Summary Report", "One Page Summary"});

    const std::filesystem::path folder = VESK_REPORT_SAMPLES;
    std::filesystem::create_directories(folder);
    const auto rtfFile = folder / "summary-reports.rtf";
    const auto pdfFile = folder / "summary-reports.pdf";
    std::filesystem::remove(rtfFile);
    std::filesystem::remove(pdfFile);
    ASSERT_TRUE(renderer.CreateDoc(false, true, rtfFile.string()))
        << (w.prompts.messages().empty() ? "" : w.prompts.lastMessage().text);
    ASSERT_TRUE(std::filesystem::exists(rtfFile));
    QString error;
    ASSERT_TRUE(document::qt::writePdf(finished, QString::fromStdString(pdfFile.string()), &error))
        << error.toStdString();

    const std::string rtfText = squeezed(latin1ToUtf8(readBack("unrtf --text", rtfFile)));
    const std::string pdfText = squeezed(readBack("pdftotext -enc UTF-8", pdfFile, "-"));
    for (const auto* text : {&rtfText, &pdfText}) {
        const bool rtf = text == &rtfText;
        SCOPED_TRACE(rtf ? "RTF" : "PDF");
        for (const char* expected : {"One Page Summary (Default Animal Group,", "Summary Report",
                                     "Level Two Solution - Default Animal Group", "Diet Nutrient Balances",
                                     "Distillers Grains", "Whole Cottonseed", "Soybean Meal 48"}) {
            EXPECT_NE(text->find(expected), std::string::npos) << expected;
        }
        EXPECT_NE(text->find(std::string("One Page Summary (") + kOddName + ","), std::string::npos);
        EXPECT_NE(text->find(std::string("Level Two Solution - ") + kOddName), std::string::npos);
    }
    // Every page carries the standard footer.
    for (const auto& page : finished.pages)
        EXPECT_EQ(page.footer[1], "*** The Vesk v. 1.0.0 was used in this evaluation ***") << page.number;
    EXPECT_EQ(finished.pages.front().header[1], "Group Name :  Default Animal Group");
    EXPECT_EQ(finished.pages.back().header[1], std::string("Group Name :  ") + kOddName);

    // With the real fonts a group on ten feeds gets its one-page summary on one page: the
    // Summary Report that follows begins on page 2.
    EXPECT_EQ(vp.journal().pageOf("Summary Report"), 2);
    expectWithinTheTextWidth(vp, finished);
    writePngs(pdfFile, folder / "summary-reports");
}

// With the real fonts the One Page Summary of a group on 24 feeds named up to 60 characters and
// a fed mix stays on its one page.
// Twenty-four long feed names: the diet table keeps to 6-point type at least, wrapping the names
// and continuing on the next page what the first cannot hold.
TEST(ReportExport, OnePageSummaryOfTwentyFourLongFeedNamesNeverBelowSixPoints) {
    if (!haveTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    ensureApp();
    ReportWorld w;
    auto& g = w.addGroup("Long names", "Lactating Dairy Cow", false);
    std::vector<std::pair<std::string, float>> ration;
    for (const auto& [name, qty] : ReportWorld::tenFeedDairyRation()) ration.push_back({name, qty});
    const auto& source = *w.sim.findFeed("Ground Corn");
    for (int k = 1; ration.size() < 24; ++k) {
        auto feed = std::make_shared<FeedClass>(source);
        feed->FeedName =
            ("Purchased Grain Lot " + std::to_string(k) + " - Cracked, Steam Flaked, Organic Origin")
                .substr(0, 60);
        w.sim.addFeed(feed);
        ration.push_back({feed->FeedName, 0.1f});
    }
    for (const auto& component :
         testing::addMix(w.sim, "Spring Concentrate Mix", {"Ground Corn", "Soybean Meal 48"}))
        ration.push_back({component, 0.5f});
    for (auto& q : g.QtyFed) q = 0;
    for (const auto& [name, qty] : ration) g.QtyFed.item(name) = qty;
    w.runAll(false);

    document::ReportDocument vp(std::make_shared<document::qt::QtTextMetrics>());
    document::FinishedDocument finished;
    ReportRenderer renderer(w.ctx, vp, w.engine, w.prompts);
    selectSummaries(renderer, vp, finished, {g.Name}, {"One Page Summary"});
    ASSERT_TRUE(renderer.CreateDoc(false, true, ""))
        << (w.prompts.messages().empty() ? "" : w.prompts.lastMessage().text);
    ASSERT_GE(finished.pages.size(), 1u);
    expectWithinTheTextWidth(vp, finished);
    for (const auto& page : finished.pages)
        for (const auto& text : page.texts) EXPECT_GE(text.font.size, kSmallestFontSize) << text.text;

    const std::filesystem::path folder = VESK_REPORT_SAMPLES;
    std::filesystem::create_directories(folder);
    const auto pdfFile = folder / "one-page-summary-24-feeds.pdf";
    QString error;
    ASSERT_TRUE(document::qt::writePdf(finished, QString::fromStdString(pdfFile.string()), &error))
        << error.toStdString();
    const std::string pdfText = squeezed(readBack("pdftotext -enc UTF-8", pdfFile, "-"));
    EXPECT_NE(pdfText.find("Spring Concentrate Mix"), std::string::npos);
    for (int k = 1; k <= 14; ++k)
        EXPECT_NE(pdfText.find("Purchased Grain Lot " + std::to_string(k) + " "), std::string::npos) << k;
    EXPECT_NE(pdfText.find("Vitamin E"), std::string::npos);
    writePngs(pdfFile, folder / "one-page-summary-24-feeds");
}

// A group fed only `count` feeds named up to 60 characters: long enough that the names wrap in
// the one-page diet table and the table fills the rest of the first page or runs past it.
ReportWorld& longNamedRation(ReportWorld& w, int count) {
    auto& g = w.addGroup("Long names", "Lactating Dairy Cow", false);
    for (auto& q : g.QtyFed) q = 0;
    const auto& source = *w.sim.findFeed("Ground Corn");
    for (int k = 1; k <= count; ++k) {
        auto feed = std::make_shared<FeedClass>(source);
        feed->FeedName =
            ("Purchased Grain Lot " + std::to_string(k) + " - Cracked, Steam Flaked, Organic Origin")
                .substr(0, 60);
        w.sim.addFeed(feed);
        g.QtyFed.item(feed->FeedName) = 1.0f;
    }
    w.runAll(false);
    return w;
}

// The one-page diet table starts on the first page whatever the number of long names: those that
// fit beside the diet parameters stay there and the rest, at least three, follow under
// "Diet Summary (continued)"; every name is printed once and the first page is not left a third
// empty.
TEST(ReportExport, OnePageSummaryDietTableFillsTheFirstPageAndContinuesTheRest) {
    ensureApp();
    for (int count : {11, 13, 14, 16, 20, 40}) {
        SCOPED_TRACE(count);
        ReportWorld w;
        longNamedRation(w, count);
        document::ReportDocument vp(std::make_shared<document::qt::QtTextMetrics>());
        document::FinishedDocument finished;
        ReportRenderer renderer(w.ctx, vp, w.engine, w.prompts);
        selectSummaries(renderer, vp, finished, {"Long names"}, {"One Page Summary"});
        ASSERT_TRUE(renderer.CreateDoc(false, true, ""))
            << (w.prompts.messages().empty() ? "" : w.prompts.lastMessage().text);
        ASSERT_GE(finished.pages.size(), 1u);

        std::vector<const document::JournalTable*> diet;
        for (const auto& t : vp.journal().tables())
            if (t.rows > 0 && t.cells[0][0].text.rfind("Diet Summary", 0) == 0) diet.push_back(&t);
        ASSERT_FALSE(diet.empty());
        EXPECT_EQ(diet[0]->cells[0][0].text, "Diet Summary");
        EXPECT_EQ(diet[0]->rowPages.front(), 1);
        EXPECT_EQ(diet[0]->rowPages.back(), 1);
        std::vector<std::string> names;
        for (size_t k = 0; k < diet.size(); ++k) {
            const auto& t = *diet[k];
            int shown = 0;
            for (int r = 5; r <= t.rows; ++r)
                if (!t.cell(r, 1).text.empty()) {
                    names.push_back(t.cell(r, 1).text);
                    ++shown;
                }
            if (k == 0) continue;
            EXPECT_EQ(t.cells[0][0].text, "Diet Summary (continued)");
            EXPECT_EQ(t.rowPages.front(), static_cast<int>(k) + 1);
            EXPECT_GE(shown, 3) << "page " << k + 1;
        }
        ASSERT_EQ(names.size(), static_cast<size_t>(count));
        for (int k = 1; k <= count; ++k)
            EXPECT_EQ(
                names[static_cast<size_t>(k - 1)].rfind("Purchased Grain Lot " + std::to_string(k) + " ", 0),
                0u);

        const auto& first = finished.pages.front();
        double lowest = 0;
        for (const auto& text : first.texts) lowest = std::max(lowest, text.y);
        const double body = first.height - first.marginTop - first.marginBottom;
        EXPECT_LT(first.height - first.marginBottom - lowest, body / 3);
        for (const auto& page : finished.pages)
            for (const auto& text : page.texts) EXPECT_GE(text.font.size, kSmallestFontSize) << text.text;
        expectWithinTheTextWidth(vp, finished);

        if (count == 14) writeSample(finished, "one-page-summary-14-long-names");  // continued
    }
}

// With the real fonts, every line in the One Page Summary's name column starts at the column's
// heading, whatever type size the list takes: a name that would fit only by reaching into its
// cell's margin wraps like a longer one. Lists of 11 to 41 feeds take the table through its type
// sizes; at one of them the long cottonseed name reaches into the margin.
TEST(ReportExport, OnePageSummaryNamesStartAtTheirHeadingsEdge) {
    ensureApp();
    const std::string cottonseed = "Whole Cottonseed - Fuzzy, Linted, Stored Under Cover";
    const auto metrics = std::make_shared<document::qt::QtTextMetrics>();
    bool intoTheMargin = false;
    for (int fillers : {0, 5, 10, 15, 20, 25, 30}) {
        SCOPED_TRACE(fillers);
        ReportWorld w;
        auto& g = w.addGroup("Cottonseed", "Lactating Dairy Cow", false);
        ReportWorld::feed(g, ReportWorld::tenFeedDairyRation());
        const auto& source = *w.sim.findFeed("Whole Cottonseed");
        auto feed = std::make_shared<FeedClass>(source);
        feed->FeedName = cottonseed;
        w.sim.addFeed(feed);
        g.QtyFed.item(cottonseed) = 0.5f;
        for (int k = 1; k <= fillers; ++k) {
            auto filler = std::make_shared<FeedClass>(source);
            filler->FeedName = "Filler " + std::to_string(k);
            w.sim.addFeed(filler);
            g.QtyFed.item(filler->FeedName) = 0.1f;
        }
        w.runAll(false);

        document::ReportDocument vp(metrics);
        document::FinishedDocument finished;
        ReportRenderer renderer(w.ctx, vp, w.engine, w.prompts);
        selectSummaries(renderer, vp, finished, {g.Name}, {"One Page Summary"});
        ASSERT_TRUE(renderer.CreateDoc(false, true, ""))
            << (w.prompts.messages().empty() ? "" : w.prompts.lastMessage().text);
        for (const auto& t : vp.journal().tables()) {
            if (t.cols != 7 || t.cell(1, 1).text.rfind("Diet Summary", 0) != 0) continue;
            const auto& page = finished.pages.at(static_cast<size_t>(t.rowPages[2] - 1));
            const double right = page.marginLeft + t.colWidths[0];
            double heading = -1;
            for (const auto& item : page.texts)
                if (item.text == "Feed/Mix Name") heading = item.x;
            ASSERT_GE(heading, 0);
            for (int r = 5; r <= t.rows; ++r) {
                const std::string& name = t.cell(r, 1).text;
                if (name.empty()) continue;
                const double width = metrics->textWidth(t.cell(r, 1).font, name);
                intoTheMargin = intoTheMargin ||
                                (width > t.colWidths[0] - document::kCellMargin && width <= t.colWidths[0]);
                const auto& on = finished.pages.at(static_cast<size_t>(t.rowPages[r - 1] - 1));
                const double top = t.rowY[r - 1], bottom = top + t.rowHeights[r - 1];
                for (const auto& item : on.texts) {
                    if (item.y >= top && item.y < bottom && item.x < right) {
                        EXPECT_EQ(item.x, heading) << item.text;
                    }
                }
            }
        }
        if (fillers == 15) writeSample(finished, "one-page-summary-cottonseed");
    }
    EXPECT_TRUE(intoTheMargin) << "the cottonseed name never came within the margin of its column's edge";
}

// The One Page Summary of a group on the ten-feed dairy ration and one more feed named `name`,
// laid out with `metrics`: its pages and its diet table.
struct OnePageWithName {
    document::FinishedDocument finished;
    document::JournalTable diet;
};

OnePageWithName onePageWithName(const std::shared_ptr<document::TextMetrics>& metrics,
                                const std::string& name) {
    ReportWorld w;
    auto& g = w.addGroup("Hyphenated", "Lactating Dairy Cow", false);
    ReportWorld::feed(g, ReportWorld::tenFeedDairyRation());
    auto feed = std::make_shared<FeedClass>(*w.sim.findFeed("Ground Corn"));
    feed->FeedName = name;
    w.sim.addFeed(feed);
    g.QtyFed.item(name) = 0.5f;
    w.runAll(false);

    document::ReportDocument vp(metrics);
    OnePageWithName out;
    ReportRenderer renderer(w.ctx, vp, w.engine, w.prompts);
    selectSummaries(renderer, vp, out.finished, {g.Name}, {"One Page Summary"});
    EXPECT_TRUE(renderer.CreateDoc(false, true, ""))
        << (w.prompts.messages().empty() ? "" : w.prompts.lastMessage().text);
    for (const auto& t : vp.journal().tables())
        if (t.cols == 7 && t.cell(1, 1).text == "Diet Summary") out.diet = t;
    return out;
}

// A feed named by one hyphenated word, which has no blank to wrap at, that fits the One Page
// Summary's name column only by reaching into its cell's left margin: it stays on one line, starts
// where the column's heading and the ordinary names start, and reaches past the column's right
// edge instead, no further than the margin's width. The name is built on the real fonts to fit so.
TEST(ReportExport, OnePageSummaryHyphenatedNameStartsWithTheOthers) {
    ensureApp();
    const auto metrics = std::make_shared<document::qt::QtTextMetrics>();
    const OnePageWithName probe = onePageWithName(metrics, "Steam-Flaked-Corn");
    ASSERT_GE(probe.diet.rows, 16);
    const double column = probe.diet.colWidths[0];
    const document::FontSpec font = probe.diet.cell(15, 1).font;
    ASSERT_EQ(probe.diet.cell(15, 1).text, "Steam-Flaked-Corn");
    auto fitsOnlyInTheMargin = [&](const std::string& name) {
        const double width = metrics->textWidth(font, name);
        return width > column - document::kCellMargin && width <= column;
    };
    const std::vector<std::string> words{"Steam",   "Flaked",    "High",   "Moisture", "Ear",    "Corn",
                                         "Kernel",  "Processed", "Silage", "Bagged",   "Wilted", "Rolled",
                                         "Cracked", "Dry",       "Rye",    "Oat",      "Pea",    "Bran",
                                         "Hulls",   "Lot",       "Fine",   "Whole"};
    // The first words up to some 1500 twips short of the column, then three others.
    std::string base = words[0];
    size_t rest = 1;
    for (; rest < words.size() && metrics->textWidth(font, base + "-" + words[rest]) < column - 1500; ++rest)
        base += "-" + words[rest];
    std::string name;
    for (size_t a = rest; a < words.size() && name.empty(); ++a)
        for (size_t b = rest; b < words.size() && name.empty(); ++b)
            for (size_t c = rest; c < words.size() && name.empty(); ++c) {
                const std::string candidate = base + "-" + words[a] + "-" + words[b] + "-" + words[c];
                if (a != b && b != c && a != c && fitsOnlyInTheMargin(candidate)) name = candidate;
            }
    ASSERT_FALSE(name.empty()) << "no hyphenated name ends within the margin of a column " << column
                               << " wide";

    const OnePageWithName laid = onePageWithName(metrics, name);
    const document::JournalTable& t = laid.diet;
    ASSERT_EQ(t.colWidths[0], column);
    ASSERT_EQ(t.cell(15, 1).text, name);
    ASSERT_EQ(t.cell(15, 1).font, font);
    const auto& page = laid.finished.pages.at(static_cast<size_t>(t.rowPages[2] - 1));
    const double right = page.marginLeft + column;
    double heading = -1;
    for (const auto& item : page.texts)
        if (item.text == "Feed/Mix Name") heading = item.x;
    ASSERT_GE(heading, 0);
    int names = 0;
    for (int r = 5; r <= t.rows; ++r) {
        if (t.cell(r, 1).text.empty()) continue;
        ++names;
        const double top = t.rowY[r - 1], bottom = top + t.rowHeights[r - 1];
        std::vector<std::string> lines;
        for (const auto& item : page.texts)
            if (item.y >= top && item.y < bottom && item.x < right) {
                EXPECT_EQ(item.x, heading) << item.text;
                lines.push_back(item.text);
                if (item.text == name) {
                    EXPECT_GT(item.x + item.width, right);
                    EXPECT_LE(item.x + item.width, right + document::kCellMargin);
                }
            }
        EXPECT_EQ(lines, std::vector<std::string>{t.cell(r, 1).text});
    }
    EXPECT_EQ(names, 11);
    // Nothing else on the page moves for the long name.
    auto others = [](const document::FinishedPage& on, const std::string& except) {
        std::vector<std::tuple<std::string, double, double>> texts;
        for (const auto& item : on.texts)
            if (item.text != except) texts.emplace_back(item.text, item.x, item.y);
        return texts;
    };
    EXPECT_EQ(others(page, name), others(probe.finished.pages.at(0), "Steam-Flaked-Corn"));
    writeSample(laid.finished, "one-page-summary-hyphenated");
}

}  // namespace
}  // namespace vesk::reports
