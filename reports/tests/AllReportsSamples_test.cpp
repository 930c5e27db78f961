// Every group and herd report of a ten-group herd on thirty feeds in one document, measured
// with the real fonts, read page by page as a reader would: no page without anything on it, no
// type below 6 points, and every table that runs onto another page shows its header rows there
// again. The document is written to report-samples as PDF with PNG renderings of a few pages.

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "../../platform/document/qt/tests/QtTestSupport.h"
#include "DietSampleWorld.h"
#include "ExportSupport.h"
#include "document/qt/PagedOutput.h"

#ifndef VESK_REPORT_SAMPLES
#define VESK_REPORT_SAMPLES "report-samples"
#endif

namespace vesk::reports {
namespace {

using testing::QtReportRendering;
using testing::ReportWorld;

// Copies of the sample feeds until the simulation has `total` feeds, each fed a little to
// every group, so feed tables run long; long names fill a feed column to its 60 characters.
void addFeeds(ReportWorld& w, int total, bool longNames = false) {
    int k = 0;
    while (static_cast<int>(w.sim.FeedsCollection.count()) < total) {
        auto f = std::make_shared<FeedClass>(*w.sim.FeedsCollection.item(2 + (k % 9)));
        ++k;
        f->FeedName = longNames ? ("Purchased Grain Lot " + std::to_string(k) + " - Cracked, Steam Flaked, Organic Origin")
                                      .substr(0, 60)
                                : "Extra feed number " + std::to_string(k);
        w.sim.addFeed(f);
        for (auto& g : w.sim.AnimalGroupsCollection) g->QtyFed.item(f->FeedName) = 0.1f;
    }
}

bool inked(const document::FinishedPage& p) {
    if (!p.rules.empty()) return true;
    for (const auto& t : p.texts)
        if (t.text.find_first_not_of(' ') != std::string::npos) return true;
    return false;
}

// The foot of the lowest text or ruling of a page; its top margin when it shows nothing.
double inkBottom(const document::FinishedPage& p) {
    double bottom = p.marginTop;
    for (const auto& t : p.texts)
        if (t.text.find_first_not_of(' ') != std::string::npos)
            bottom = std::max(bottom, t.y + t.font.size * 20);
    for (const auto& r : p.rules) bottom = std::max({bottom, r.y1, r.y2});
    return bottom;
}

// The page-level faults of a finished document, one line each: a page showing nothing or only
// one line, type below 6 points, a table continued without its header, a table split although
// it fits on a page below its lead-in, a table with header rows moved whole although that left
// more than a third of a page empty, and a piece of a split table with fewer than three body rows
// that have something written in them.
std::vector<std::string> pageFaults(const document::FinishedDocument& doc, const document::Journal& j) {
    std::vector<std::string> faults;
    for (const auto& p : doc.pages) {
        const std::string page = "page " + std::to_string(p.number);
        if (!inked(p)) faults.push_back(page + " shows nothing");
        std::set<double> lineTops;
        std::string firstText;
        for (const auto& t : p.texts) {
            if (t.text.find_first_not_of(' ') == std::string::npos) continue;
            if (firstText.empty()) firstText = t.text;
            lineTops.insert(t.y);
        }
        // (The last page may hold one line: nothing follows it to go along with.)
        if (p.rules.empty() && lineTops.size() == 1 && p.number < static_cast<int>(doc.pages.size()))
            faults.push_back(page + " holds one line: \"" + firstText + "\"");
        for (const auto& t : p.texts)
            if (t.font.size < kSmallestFontSize) {
                faults.push_back(page + ": \"" + t.text + "\" in " + std::to_string(t.font.size) + " pt");
                break;
            }
    }
    for (size_t k = 0; k < j.tables().size(); ++k) {
        const auto& t = j.tables()[k];
        if (t.rows == 0) continue;
        const std::string table = "table " + std::to_string(k) + " (" + t.cells[0][0].text + ")";
        // Body rows with something written in them on each page; a blank spacer row is none.
        std::map<int, int> bodyRowsOn;
        for (int r = t.headerRows; r < t.rows; ++r) {
            const auto& cells = t.cells[static_cast<size_t>(r)];
            const bool written = std::any_of(cells.begin(), cells.end(), [](const document::JournalCell& c) {
                return !c.covered && c.text.find_first_not_of(" \t\r\n") != std::string::npos;
            });
            bodyRowsOn[t.rowPages[static_cast<size_t>(r)]] += written ? 1 : 0;
        }
        const std::set<int> repeats(t.headerRepeatPages.begin(), t.headerRepeatPages.end());
        const int first = t.rowPages.front();
        for (const auto& [p, rows] : bodyRowsOn)
            if (p != first && t.headerRows > 0 && !repeats.count(p))
                faults.push_back(table + " continues on page " + std::to_string(p) + " without its header");
        // A table with header rows that went whole to the next page left no more than a third
        // of the page before it empty.
        if (t.keptWhole && t.headerRows > 0 && first > 1) {
            const auto& before = doc.pages[static_cast<size_t>(first - 2)];
            const double empty = before.height - before.marginBottom - inkBottom(before);
            if (empty > (before.height - before.marginTop - before.marginBottom) / 3)
                faults.push_back(table + " leaves page " + std::to_string(first - 1) + " " +
                                 std::to_string(static_cast<int>(empty)) + " twips empty");
        }
        if (t.rowPages.back() == first) continue;
        // A table no taller than a page is split only where its lead-in takes the top of the page,
        // or, repeating its header rows, where it starts in the upper three quarters.
        const auto& page = doc.pages[static_cast<size_t>(first - 1)];
        const double body = page.height - page.marginTop - page.marginBottom;
        double height = 0;
        for (double h : t.rowHeights) height += h;
        const double below = page.height - page.marginBottom - t.rowY.front();
        if (height <= body && t.rowY.front() > page.marginTop + body / 4 &&
            (t.headerRows == 0 || below < body / 4))
            faults.push_back(table + " split over pages " + std::to_string(first) + "-" +
                             std::to_string(t.rowPages.back()));
        for (const auto& [p, rows] : bodyRowsOn)
            if (rows < 3)
                faults.push_back(table + " leaves " + std::to_string(rows) + " body rows on page " +
                                 std::to_string(p));
    }
    return faults;
}

struct Herd {
    ReportWorld w;
    // `eaten` > 0: more feeds until the mixed herd eats that many.
    explicit Herd(int feeds, bool longNames = false, int eaten = 0) {
        testing::addSampleHerd(w, 4);
        // Every feed added is fed to every group.
        const auto& herd = w.group(testing::kMixedHerd);
        int eatenNow = 0;
        for (const auto& f : w.sim.FeedsCollection) eatenNow += herd.QtyFed.item(f->FeedName) > 0;
        addFeeds(w, std::max(feeds, static_cast<int>(w.sim.FeedsCollection.count()) + eaten - eatenNow),
                 longNames);
        w.runAll(false);
    }
};

TEST(AllReportsSamples, EveryReportOfTenGroupsOnThirtyFeedsReadsPageByPage) {
    document::qt::testing::ensureApp();
    Herd herd(30);
    QtReportRendering r(herd.w);
    for (const auto& g : herd.w.sim.AnimalGroupsCollection) r.tickGroup(g->Name);
    for (auto* list : {&r.renderer.selection.groupComponents, &r.renderer.selection.herdComponents})
        for (auto& e : *list) e.selected = true;
    const std::filesystem::path folder = VESK_REPORT_SAMPLES;
    std::filesystem::create_directories(folder);
    ASSERT_EQ(r.write(folder / "all-reports.rtf", folder / "all-reports.pdf"), "");
    EXPECT_EQ(pageFaults(r.finished, r.vp.journal()), std::vector<std::string>{});

    // A few pages to look at: the first of each herd report and a continued feed table.
    if (!document::qt::testing::haveTool("pdftoppm")) return;
    const auto& j = r.vp.journal();
    std::map<std::string, int> looks;
    for (const char* title :
         {"Group Excretion Analysis", "Whole Herd Feed Requirements", "Management & Environment Input",
          "Energy and Protein Values", "Net Requirements (Supplied - Required)"}) {
        const int page = j.pageOf(title);
        if (page > 0) looks[title] = page;
    }
    for (const auto& [title, page] : looks)
        for (int p : {page, page + 1}) {
            const QString prefix = QString::fromStdString((folder / "all-reports").string());
            document::qt::testing::runTool(
                "pdftoppm", {"-r", "60", "-png", "-f", QString::number(p), "-l", QString::number(p),
                             QString::fromStdString((folder / "all-reports.pdf").string()), prefix});
        }
}

TEST(AllReportsSamples, ASummaryReportOnThirtyFeedsEndsOnAWrittenPage) {
    document::qt::testing::ensureApp();
    Herd herd(30);
    QtReportRendering r(herd.w);
    r.tickGroup(testing::kMixedHerd);
    r.tickReport("Summary Report");
    const std::filesystem::path folder = VESK_REPORT_SAMPLES;
    std::filesystem::create_directories(folder);
    ASSERT_EQ(r.write(folder / "summary-report-30-feeds.rtf", folder / "summary-report-30-feeds.pdf"), "");
    EXPECT_EQ(pageFaults(r.finished, r.vp.journal()), std::vector<std::string>{});
    ASSERT_FALSE(r.finished.pages.empty());
    EXPECT_TRUE(inked(r.finished.pages.back()));
}

// The reports whose feed tables ran long in the findings, each on its own, written to
// report-samples for a reader to look at.
TEST(AllReportsSamples, LongFeedTablesKeepTheirLinesTogether) {
    document::qt::testing::ensureApp();
    const struct {
        const char* report;
        int feeds;
        bool longNames;
        const char* file;
        int eaten = 0;  // feeds the group eats, where set
    } cases[] = {
        {"Ration CHO and Protein Fractions", 30, false, "ration-cho-30-feeds"},
        {"Ration CHO and Protein Fractions", 30, false, "ration-cho-30-fed-feeds", 30},
        {"Ration CHO and Protein Fractions", 30, true, "ration-cho-30-fed-long-names", 30},
        {"Ration Degradation And Passage", 30, false, "ration-degradation-30-feeds"},
        {"Ration Degradation And Passage", 30, true, "ration-degradation-30-long-names"},
        {"Feed Requirements", 25, true, "feed-requirements-25-long-names"},
    };
    const std::filesystem::path folder = VESK_REPORT_SAMPLES;
    std::filesystem::create_directories(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Herd herd(c.feeds, c.longNames, c.eaten);
        QtReportRendering r(herd.w);
        r.tickGroup(testing::kMixedHerd);
        r.tickReport(c.report);
        const auto pdf = folder / (std::string(c.file) + ".pdf");
        ASSERT_EQ(r.write(folder / (std::string(c.file) + ".rtf"), pdf), "");
        EXPECT_GE(r.finished.pages.size(), 2u);  // long enough to be paginated
        EXPECT_EQ(pageFaults(r.finished, r.vp.journal()), std::vector<std::string>{});
        // Column heads read apart ("Qty. Fed (kg/d)NDF (kg/d)" where they touched).
        if (document::qt::testing::haveTool("pdftotext")) {
            const std::string text = testing::readBack("pdftotext -layout -enc UTF-8", pdf, "-");
            for (const char* joined : {"/d)NDF", "/d)peNDF", "/d)Forage"})
                EXPECT_EQ(text.find(joined), std::string::npos) << joined;
        }
        if (document::qt::testing::haveTool("pdftoppm"))
            document::qt::testing::runTool("pdftoppm", {"-r", "60", "-png", QString::fromStdString(pdf.string()),
                                                        QString::fromStdString((folder / c.file).string())});
    }
}

}  // namespace
}  // namespace vesk::reports
