// The four ration and rumen reports of ten run groups on twelve feeds, rendered into one
// document measured with the real fonts and written to PDF.

#include <benchmark/benchmark.h>

#include <QString>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "../../platform/document/qt/tests/QtTestSupport.h"
#include "ReportFixtures.h"
#include "document/qt/PagedOutput.h"
#include "document/qt/QtTextMetrics.h"
#include "reports/Report.h"
#include "reports/RumenReports.h"

namespace {

using vesk::reports::testing::ReportWorld;

ReportWorld& world() {
    static ReportWorld w;
    static const bool ready = [] {
        auto extra = std::make_shared<vesk::FeedClass>(*w.sim.FeedsCollection.item(3));
        extra->FeedName = "Corn Grain, Steam Flaked";
        w.sim.addFeed(extra);
        for (int k = 1; k <= 10; ++k) {
            auto& g = w.addGroup("Pen " + std::to_string(k), "Lactating Dairy Cow", false);
            ReportWorld::feed(g, ReportWorld::tenFeedDairyRation());
            g.QtyFed.item(extra->FeedName) = 0.5f + 0.1f * k;
            g.QtyFed.item(w.sim.FeedsCollection.item(1)->FeedName) = 1;
        }
        w.runAll(false);
        return true;
    }();
    (void)ready;
    return w;
}

void BM_RumenReportsToPdf(benchmark::State& state) {
    vesk::document::qt::testing::ensureApp();
    ReportWorld& w = world();
    const auto pdf = std::filesystem::temp_directory_path() / "vesk-rumen-bench.pdf";
    for (auto _ : state) {
        vesk::document::ReportDocument vp(std::make_shared<vesk::document::qt::QtTextMetrics>());
        vesk::document::FinishedDocument finished;
        vesk::document::DocumentHooks hooks;
        hooks.endDocument = [&](vesk::document::ReportDocument&, const vesk::document::FinishedDocument& doc) {
            finished = doc;
        };
        vp.setHooks(hooks);
        vesk::reports::Report::SetUpDoc(w.ctx, vp);
        for (const auto& g : w.sim.AnimalGroupsCollection) {
            if (g->Name.rfind("Pen ", 0) != 0) continue;
            vesk::reports::Report::SetUpHeadandFoot(w.ctx, *g, vp, false);
            vesk::reports::Report::RationDegradationReport(w.ctx, *g, vp);
            vesk::reports::Report::RationEnergyReport(w.ctx, *g, vp);
            vesk::reports::Report::BiologicalValuesReport(w.ctx, *g, vp);
            vesk::reports::Report::CHOFermentabilityReport(w.ctx, *g, vp);
        }
        vp.EndDocument();
        QString error;
        if (!vesk::document::qt::writePdf(finished, QString::fromStdString(pdf.string()), &error))
            state.SkipWithError(error.toStdString().c_str());
        benchmark::DoNotOptimize(finished.pages.size());
    }
    std::filesystem::remove(pdf);
}

BENCHMARK(BM_RumenReportsToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
