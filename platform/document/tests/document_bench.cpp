#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "document/ReportDocument.h"

using namespace vesk::document;

namespace {

// About fifty pages of ruled data tables with a title paragraph before each.
void buildLargeDocument(ReportDocument& vp) {
    vp.setMarginLeft(720);
    vp.setMarginRight(720);
    vp.setMarginTop(720);
    vp.setMarginBottom(720);
    vp.setHeaderText("Date|Group Name :  Heifers|Page %d");
    vp.setFooterText("|*** disclaimer ***|");
    vp.StartDocument();
    for (int t = 0; t < 50; ++t) {
        vp.setFontBold(true);
        vp.AddParagraph("Table " + std::to_string(t) + "\r\n");
        vp.setFontBold(false);
        vp.StartTable();
        vp.setTableBorder(7);
        vp.TableCell(CellCols) = 7;
        vp.TableCell(CellRows) = 45;
        vp.TableCell(CellText, 1, 1) = "Feed Name";
        for (int c = 2; c <= 7; ++c) vp.TableCell(CellText, 1, c) = "Column " + std::to_string(c);
        vp.TableCell(CellFontBold, 1, 1, 1, 7) = true;
        for (int r = 2; r <= 45; ++r) {
            vp.TableCell(CellText, r, 1) = "Feed number " + std::to_string(r) + " with a long name";
            for (int c = 2; c <= 7; ++c) vp.TableCell(CellText, r, c) = static_cast<float>(r * c) / 7.0f;
        }
        vp.TableCell(CellAlign, 1, 1, 45, 7) = 7;
        vp.TableCell(CellColWidth, 0, 1) = "2.5in";
        vp.EndTable();
        vp.NewPage();
    }
    vp.EndDocument();
}

void BM_LayoutFiftyPagesOfTables(benchmark::State& state) {
    auto metrics = std::make_shared<FixedMetrics>();
    for (auto _ : state) {
        ReportDocument vp(metrics);
        buildLargeDocument(vp);
        benchmark::DoNotOptimize(vp.PageCount());
    }
}
BENCHMARK(BM_LayoutFiftyPagesOfTables)->Unit(benchmark::kMillisecond);

void BM_RtfOfFiftyPagesOfTables(benchmark::State& state) {
    ReportDocument vp(std::make_shared<FixedMetrics>());
    buildLargeDocument(vp);
    state.counters["pages"] = vp.PageCount();
    for (auto _ : state) {
        const std::string rtf = vp.toRtf();
        benchmark::DoNotOptimize(rtf.data());
        state.counters["bytes"] = static_cast<double>(rtf.size());
    }
}
BENCHMARK(BM_RtfOfFiftyPagesOfTables)->Unit(benchmark::kMillisecond);

}  // namespace
