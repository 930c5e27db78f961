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
// every group, so feed tables run long.
void addFeeds(ReportWorld& w, int total) {
    int k = 0;
    while (static_cast<int>(w.sim.FeedsCollection.count()) < total) {
        auto f = std::make_shared<FeedClass>(*w.sim.FeedsCollection.item(2 + (k % 9)));
        f->FeedName = "Extra feed number " + std::to_string(++k);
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

// The page-level faults of a finished document, one line each.
std::vector<std::string> pageFaults(const document::FinishedDocument& doc, const document::Journal& j) {
    std::vector<std::string> faults;
    for (const auto& p : doc.pages) {
        if (!inked(p)) faults.push_back("page " + std::to_string(p.number) + " shows nothing");
        for (const auto& t : p.texts)
            if (t.font.size < kSmallestFontSize) {
                faults.push_back("page " + std::to_string(p.number) + ": \"" + t.text + "\" in " +
                                 std::to_string(t.font.size) + " pt");
                break;
            }
    }
    for (size_t k = 0; k < j.tables().size(); ++k) {
        const auto& t = j.tables()[k];
        if (t.rows == 0) continue;
        std::set<int> bodyPages;
        for (int r = t.headerRows; r < t.rows; ++r) bodyPages.insert(t.rowPages[static_cast<size_t>(r)]);
        const std::set<int> repeats(t.headerRepeatPages.begin(), t.headerRepeatPages.end());
        const int first = t.rowPages.front();
        for (int p : bodyPages)
            if (p != first && t.headerRows > 0 && !repeats.count(p))
                faults.push_back("table " + std::to_string(k) + " continues on page " + std::to_string(p) +
                                 " without its header");
        // A table shorter than a page is never split.
        double height = 0;
        for (double h : t.rowHeights) height += h;
        if (t.rowPages.back() != first && height < 15840 - 2 * 720 - 4000 && t.headerRows == 0)
            faults.push_back("table " + std::to_string(k) + " (" + t.cells[0][0].text +
                             ") split over pages " + std::to_string(first) + "-" +
                             std::to_string(t.rowPages.back()));
    }
    return faults;
}

struct Herd {
    ReportWorld w;
    explicit Herd(int feeds) {
        testing::addSampleHerd(w, 4);
        addFeeds(w, feeds);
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

}  // namespace
}  // namespace vesk::reports
