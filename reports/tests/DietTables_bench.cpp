// Building the diet summary (by number of feeds, a tenth of them mix components) and the diet
// concentrations table into a fresh document.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ReportFixtures.h"
#include "reports/DietTables.h"
#include "reports/Report.h"

namespace vesk::reports {
namespace {

void BM_DietSummary(benchmark::State& state) {
    const int feeds = static_cast<int>(state.range(0));
    testing::ReportWorld w;
    w.settings.BodyFontSize = 10;
    w.removeAllFeeds();
    const int components = feeds / 10;
    for (int i = 1; i <= feeds; ++i) {
        auto f = std::make_shared<FeedClass>();
        f->FeedName = "Feed " + std::to_string(i);
        f->DM = 30.0f + static_cast<float>(i % 60);
        f->MixFeed = i > feeds - components;
        f->MixPercent = 0.5f;
        w.sim.addFeed(f);
    }
    for (int m = 0; m + 1 < components; m += 2) {
        auto mix = std::make_shared<MixClass>();
        mix->MixName = "Mix " + std::to_string(m);
        for (int k : {m, m + 1}) {
            const std::string name = "Feed " + std::to_string(feeds - components + 1 + k);
            mix->MixFeeds.add(w.sim.FeedsCollection.item(name), name);
        }
        w.sim.MixesCollection.add(mix, mix->MixName);
    }
    auto& g = w.addGroup("Many Feeds", "Lactating Dairy Cow", false);
    for (auto& q : g.QtyFed) q = 0.25f;
    const std::string sample = "Feed " + std::to_string(feeds) + "     ";
    for (auto _ : state) {
        Report::SetUpDoc(w.ctx, w.vp);
        Report::PrintDietSummary(w.ctx, g, w.vp, false, sample);
        w.vp.DiscardDocument();
    }
    state.SetItemsProcessed(state.iterations() * feeds);
}
BENCHMARK(BM_DietSummary)->Arg(10)->Arg(100)->Arg(1000);

void BM_DietConcentrations(benchmark::State& state) {
    testing::ReportWorld w;
    auto& g = w.addGroup("Cow");
    if (w.run(g.Name) != "OK") {
        state.SkipWithError("model run failed");
        return;
    }
    const bool onePage = state.range(0) != 0;
    for (auto _ : state) {
        Report::SetUpDoc(w.ctx, w.vp);
        if (onePage) {
            Report::PrintDietSummary(w.ctx, g, w.vp, true, "");
            Report::PrintDietConcentrations(w.ctx, g, w.vp, true);
            w.vp.EndTable();
        } else {
            Report::PrintDietConcentrations(w.ctx, g, w.vp, false);
        }
        w.vp.DiscardDocument();
    }
}
BENCHMARK(BM_DietConcentrations)->Arg(0)->Arg(1);

}  // namespace
}  // namespace vesk::reports
