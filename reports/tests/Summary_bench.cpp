// The Summary Report of 50 groups into an RTF file: document set-up, rendering and writing.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "ReportFixtures.h"
#include "reports/Report.h"
#include "reports/ReportRenderer.h"
#include "reports/SummaryReports.h"

namespace vesk::reports {
namespace {

using testing::kAnimalTypes;
using testing::ReportWorld;

struct FiftyGroups : ReportWorld {
    FiftyGroups() {
        for (int i = 0; i < 50; ++i) addGroup("Group " + std::to_string(i + 1), kAnimalTypes[i % 5]);
        runAll(false);
    }
};

std::string rtfPath() {
    return (std::filesystem::temp_directory_path() / "vesk-summary-bench.rtf").string();
}

// What the reports screen does for an export: set-up, the group reports, the herd part's
// model run of every selected group, the RTF file.
void BM_SummaryReport50GroupsThroughTheRenderer(benchmark::State& state) {
    FiftyGroups w;
    ReportRenderer r(w.ctx, w.vp, w.engine, w.prompts);
    for (const auto& g : w.sim.AnimalGroupsCollection)
        if (g->TotalDMFed > 0) r.selection.groups.push_back({g->Name, true});
    for (const auto& c : r.catalogue().groupCaptions(false))
        r.selection.groupComponents.push_back({c, c == "Summary Report"});
    const std::string file = rtfPath();
    for (auto _ : state) {
        if (!r.CreateDoc(false, true, file)) state.SkipWithError("render failed");
    }
    state.counters["pages"] = w.vp.PageCount();
    std::filesystem::remove(file);
}
BENCHMARK(BM_SummaryReport50GroupsThroughTheRenderer)->Unit(benchmark::kMillisecond);

// The reports alone: set-up, headers, the 50 Summary Reports and the RTF file, no model runs.
void BM_SummaryReport50GroupsReportsOnly(benchmark::State& state) {
    FiftyGroups w;
    const std::string file = rtfPath();
    for (auto _ : state) {
        w.vp.setExportFileName(file);
        Report::SetUpDoc(w.ctx, w.vp);
        bool first = true;
        for (const auto& g : w.sim.AnimalGroupsCollection) {
            if (g->TotalDMFed == 0) continue;
            if (!first && w.vp.CurrentY() > w.vp.MarginTop()) w.vp.NewPage();
            first = false;
            Report::SetUpHeadandFoot(w.ctx, *g, w.vp, false);
            Report::SummaryReport(w.ctx, *g, w.vp);
        }
        w.vp.EndDocument();
    }
    w.vp.setExportFileName("");
    std::filesystem::remove(file);
}
BENCHMARK(BM_SummaryReport50GroupsReportsOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vesk::reports
