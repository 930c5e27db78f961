// Every group and herd report of ten groups of the five animal types on twelve feeds, built by
// the reports screen's renderer with the real fonts, then written to PDF: the heaviest document
// a user asks for, which must stay well under a second.

#include <benchmark/benchmark.h>

#include <QString>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "../../platform/document/qt/tests/QtTestSupport.h"
#include "DietSampleWorld.h"
#include "ExportSupport.h"
#include "ReportFixtures.h"
#include "document/qt/PagedOutput.h"

namespace {

using vesk::reports::testing::QtReportRendering;
using vesk::reports::testing::ReportWorld;

// The sample herd (a mixed herd on a mix and its own Min/Vit feed, one group of each type)
// and four more pens: ten groups, all run at Level 2.
ReportWorld& world() {
    static ReportWorld w;
    static const bool ready = [] {
        vesk::reports::testing::addSampleHerd(w, 4);
        return true;
    }();
    (void)ready;
    return w;
}

// Every group ticked, every group and herd report ticked.
QtReportRendering& rendering() {
    vesk::document::qt::testing::ensureApp();
    static QtReportRendering r(world());
    static const bool ready = [] {
        for (const auto& g : world().sim.AnimalGroupsCollection) r.tickGroup(g->Name);
        for (auto* list : {&r.renderer.selection.groupComponents, &r.renderer.selection.herdComponents})
            for (auto& e : *list) e.selected = true;
        return true;
    }();
    (void)ready;
    return r;
}

void BM_AllReportsOfTenGroupsBuilt(benchmark::State& state) {
    QtReportRendering& r = rendering();
    for (auto _ : state) {
        if (!r.renderer.CreateDoc(false, false, "")) state.SkipWithError("the render failed");
        state.counters["pages"] = static_cast<double>(r.finished.pages.size());
    }
}

void BM_AllReportsOfTenGroupsToPdf(benchmark::State& state) {
    QtReportRendering& r = rendering();
    const QString pdf = QString::fromStdString(
        (std::filesystem::temp_directory_path() / "vesk-all-reports-bench.pdf").string());
    for (auto _ : state) {
        if (!r.renderer.CreateDoc(false, false, "")) state.SkipWithError("the render failed");
        QString error;
        if (!vesk::document::qt::writePdf(r.finished, pdf, &error))
            state.SkipWithError("the PDF was not written");
        state.counters["pages"] = static_cast<double>(r.finished.pages.size());
    }
}

BENCHMARK(BM_AllReportsOfTenGroupsBuilt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllReportsOfTenGroupsToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
