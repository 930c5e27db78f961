// Building the two group summary reports of a run lactating dairy cow into a fresh document.

#include <benchmark/benchmark.h>

#include <stdexcept>

#include "ReportFixtures.h"
#include "reports/SummaryReports.h"

namespace {

using vesk::reports::testing::ReportWorld;

// One world for all benchmarks: the model runs once.
ReportWorld& world() {
    static ReportWorld w;
    static const bool ready = [] {
        w.addGroup("Cow", "Lactating Dairy Cow");
        if (w.run("Cow", false) != "OK") throw std::runtime_error("model run failed");
        return true;
    }();
    (void)ready;
    return w;
}

template <void (*Report)(vesk::reports::ReportContext&, const vesk::AnimalGroupClass&,
                         vesk::document::ReportDocument&)>
void BM_Report(benchmark::State& state) {
    ReportWorld& w = world();
    auto& g = w.group("Cow");
    for (auto _ : state) {
        w.setUpDoc();
        Report(w.ctx, g, w.vp);
        benchmark::DoNotOptimize(w.vp.PageCount());
    }
}

BENCHMARK(BM_Report<&vesk::reports::Report::SummaryReport>)->Name("SummaryReport");
BENCHMARK(BM_Report<&vesk::reports::Report::OnePageSummaryReport>)->Name("OnePageSummaryReport");

}  // namespace
