// Every group and herd report of a ten-group herd on thirty feeds in one document, measured
// with the real fonts, read page by page as a reader would: no page without anything on it, no
// type below 6 points, and every table that runs onto another page shows its header rows there
// again. The document is written to report-samples as PDF with PNG renderings of a few pages.

#include <gtest/gtest.h>

#include <QString>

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

// The page-level faults of a finished document, one line each: a page showing nothing or only
// one line, type below 6 points, a table continued without its header, a table split although
// it fits on a page below its lead-in, and a piece of a split table with fewer than three body rows.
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
        std::map<int, int> bodyRowsOn;
        for (int r = t.headerRows; r < t.rows; ++r) ++bodyRowsOn[t.rowPages[static_cast<size_t>(r)]];
        const std::set<int> repeats(t.headerRepeatPages.begin(), t.headerRepeatPages.end());
        const int first = t.rowPages.front();
        for (const auto& [p, rows] : bodyRowsOn)
            if (p != first && t.headerRows > 0 && !repeats.count(p))
                faults.push_back(table + " continues on page " + std::to_string(p) + " without its header");
        if (t.rowPages.back() == first) continue;
        // A table no taller than a page is split only where its lead-in takes the top of the page.
        const auto& page = doc.pages[static_cast<size_t>(first - 1)];
        const double body = page.height - page.marginTop - page.marginBottom;
        double height = 0;
        for (double h : t.rowHeights) height += h;
        if (height <= body && t.rowY.front() > page.marginTop + body / 4)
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
    explicit Herd(int feeds, bool longNames = false) {
        testing::addSampleHerd(w, 4);
        addFeeds(w, feeds, longNames);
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
    } cases[] = {
        {"Ration CHO and Protein Fractions", 30, false, "ration-cho-30-feeds"},
        {"Ration Degradation And Passage", 30, false, "ration-degradation-30-feeds"},
        {"Ration Degradation And Passage", 30, true, "ration-degradation-30-long-names"},
        {"Feed Requirements", 25, true, "feed-requirements-25-long-names"},
    };
    const std::filesystem::path folder = VESK_REPORT_SAMPLES;
    std::filesystem::create_directories(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Herd herd(c.feeds, c.longNames);
        QtReportRendering r(herd.w);
        r.tickGroup(testing::kMixedHerd);
        r.tickReport(c.report);
        const auto pdf = folder / (std::string(c.file) + ".pdf");
        ASSERT_EQ(r.write(folder / (std::string(c.file) + ".rtf"), pdf), "");
        EXPECT_GE(r.finished.pages.size(), 2u);  // long enough to be paginated
        EXPECT_EQ(pageFaults(r.finished, r.vp.journal()), std::vector<std::string>{});
        if (document::qt::testing::haveTool("pdftoppm"))
            document::qt::testing::runTool("pdftoppm", {"-r", "60", "-png", QString::fromStdString(pdf.string()),
                                                        QString::fromStdString((folder / c.file).string())});
    }
}

}  // namespace
}  // namespace vesk::reports
