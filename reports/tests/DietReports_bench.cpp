// The five diet, feed and mix reports of ten groups on twelve feeds, built by the reports
// screen's renderer with the real fonts and written to PDF.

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
#include "reports/ReportRenderer.h"

namespace {

using vesk::reports::testing::ReportWorld;

// One world for every run: ten groups of the five animal types on the eleven standard feeds and
// a mix of one more, each with the model run once.
ReportWorld& world() {
    static ReportWorld w;
    static const bool ready = [] {
        auto blend = std::make_shared<vesk::FeedClass>(*w.sim.FeedsCollection.item("Ground Corn"));
        blend->FeedName = "Blend Corn";
        blend->MixFeed = true;
        blend->MixPercent = 1;
        w.sim.addFeed(blend);
        auto mix = std::make_shared<vesk::MixClass>();
        mix->MixName = "Grain Blend";
        mix->MixFeeds.add(blend, blend->FeedName);
        mix->NumMixFds = 1;
        w.sim.MixesCollection.add(mix, mix->MixName);
        if (w.sim.FeedsCollection.count() != 12) throw std::runtime_error("expected twelve feeds");
        w.sim.AnimalGroupsCollection.clear();
        for (int i = 1; i <= 10; ++i) {
            auto& g = w.addGroup("Pen " + std::to_string(i), vesk::reports::testing::kAnimalTypes[i % 5], false);
            auto ration = ReportWorld::tenFeedDairyRation();
            ration.push_back({"Blend Corn", 1});
            ReportWorld::feed(g, ration);
        }
        w.runAll(false);
        return true;
    }();
    (void)ready;
    return w;
}

void BM_FiveDietReportsOfTenGroupsToPdf(benchmark::State& state) {
    vesk::document::qt::testing::ensureApp();
    ReportWorld& w = world();
    vesk::document::ReportDocument vp(std::make_shared<vesk::document::qt::QtTextMetrics>());
    vesk::document::FinishedDocument finished;
    vesk::document::DocumentHooks hooks;
    hooks.endDocument = [&](vesk::document::ReportDocument&, const vesk::document::FinishedDocument& doc) {
        finished = doc;
    };
    vp.setHooks(hooks);
    vesk::reports::ReportRenderer renderer(w.ctx, vp, w.engine, w.prompts);
    for (const auto& g : w.sim.AnimalGroupsCollection) renderer.selection.groups.push_back({g->Name, true});
    for (const auto& c : renderer.catalogue().groupCaptions(false)) {
        const bool chosen = c == "Diet Evaluation" || c == "Diet Summary" || c == "Feeds Summary" ||
                            c == "Mix Feeds Report" || c == "Min/Vit Feed Report";
        renderer.selection.groupComponents.push_back({c, chosen});
    }
    const QString pdf = QString::fromStdString(
        (std::filesystem::temp_directory_path() / "vesk-diet-reports-bench.pdf").string());
    for (auto _ : state) {
        if (!renderer.CreateDoc(false, false, "")) state.SkipWithError("the render failed");
        QString error;
        if (!vesk::document::qt::writePdf(finished, pdf, &error)) state.SkipWithError("the PDF was not written");
        state.counters["pages"] = static_cast<double>(finished.pages.size());
    }
}

BENCHMARK(BM_FiveDietReportsOfTenGroupsToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
