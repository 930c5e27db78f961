// A whole rendering of ten groups: every group report the catalogue holds for each group, then
// the herd computation and the five herd reports.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "ReportFixtures.h"
#include "reports/ReportRenderer.h"

namespace {

using vesk::reports::ReportRenderer;
using vesk::reports::testing::kAnimalTypes;
using vesk::reports::testing::ReportWorld;

void BM_TenGroupRendering(benchmark::State& state) {
    ReportWorld w;
    for (int i = 0; i < 10; ++i) w.addGroup("Group " + std::to_string(i + 1), kAnimalTypes[i % 5]);
    w.runAll(false);
    ReportRenderer renderer(w.ctx, w.vp, w.engine, w.prompts);
    for (const auto& g : w.sim.AnimalGroupsCollection)
        if (g->Name.rfind("Group ", 0) == 0) renderer.selection.groups.push_back({g->Name, true});
    for (const auto& c : renderer.catalogue().groupCaptions(false)) {
        const auto* entry = renderer.catalogue().findGroupReport(c);
        renderer.selection.groupComponents.push_back({c, entry != nullptr && entry->procedure != nullptr});
    }
    for (const auto& c : renderer.catalogue().herdCaptions())
        renderer.selection.herdComponents.push_back({c, true});
    int pages = 0;
    for (auto _ : state) {
        if (!renderer.CreateDoc(false, false, "")) throw std::runtime_error("rendering failed");
        pages = w.vp.PageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_TenGroupRendering)->Unit(benchmark::kMillisecond);

}  // namespace
