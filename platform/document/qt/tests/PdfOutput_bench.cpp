#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "QtTestSupport.h"
#include "document/ReportDocument.h"
#include "document/qt/PageRenderer.h"
#include "document/qt/PagedOutput.h"
#include "document/qt/QtTextMetrics.h"

namespace vesk::document::qt {
namespace {

// Twenty pages, each one ruled table of 40 rows and 6 columns, as the long reports make.
void buildTables(ReportDocument& doc) {
    doc.setBodyFontName("Times New Roman");
    doc.setBodyFontSize(10);
    doc.setMarginTop(720);
    doc.setMarginBottom(720);
    doc.setMarginHeader(360);
    doc.setMarginFooter(360);
    doc.setHeaderText("Medium Date|Group Name :  Heifers|Page %d");
    doc.setFooterText("|*** The Vesk v. 1.0.0 was used in this evaluation ***|");
    doc.setPreview(true);
    doc.StartDocument();
    for (int page = 0; page < 20; ++page) {
        if (page > 0) doc.NewPage();
        doc.StartTable();
        doc.setTableBorder(7);
        doc.TableCell(CellCols) = 6;
        doc.TableCell(CellRows) = 40;
        for (int r = 1; r <= 40; ++r)
            for (int c = 1; c <= 6; ++c)
                doc.TableCell(CellText, r, c) =
                    c == 1 ? "Feed number " + std::to_string(r) : std::to_string(r * c * 1.25);
        doc.TableCell(CellFontBold, 1, 1, 1, 6) = true;
        doc.TableCell(CellAlign, 1, 1, 40, 6) = 7;
        doc.EndTable();
    }
    doc.EndDocument();
}

void BM_LayoutTwentyTablePages(benchmark::State& state) {
    testing::ensureApp();
    for (auto _ : state) {
        ReportDocument doc(std::make_shared<QtTextMetrics>());
        buildTables(doc);
        benchmark::DoNotOptimize(doc.PageCount());
    }
}
BENCHMARK(BM_LayoutTwentyTablePages)->Unit(benchmark::kMillisecond);

void BM_WriteTwentyTablePagesToPdf(benchmark::State& state) {
    testing::ensureApp();
    ReportDocument doc(std::make_shared<QtTextMetrics>());
    buildTables(doc);
    const FinishedDocument pages = doc.pages();
    QTemporaryDir dir;
    const QString path = dir.filePath("tables.pdf");
    for (auto _ : state) {
        QString error;
        if (!writePdf(pages, path, &error)) state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["pages"] = static_cast<double>(pages.pages.size());
}
BENCHMARK(BM_WriteTwentyTablePagesToPdf)->Unit(benchmark::kMillisecond);

void BM_RenderTablePageForPreview(benchmark::State& state) {
    testing::ensureApp();
    ReportDocument doc(std::make_shared<QtTextMetrics>());
    buildTables(doc);
    const FinishedDocument pages = doc.pages();
    for (auto _ : state) benchmark::DoNotOptimize(renderPage(pages.pages[0], 96).width());
}
BENCHMARK(BM_RenderTablePageForPreview)->Unit(benchmark::kMillisecond);

void BM_MeasureText(benchmark::State& state) {
    testing::ensureApp();
    QtTextMetrics metrics;
    FontSpec font;
    font.name = "Times New Roman";
    const std::string text = "Metabolizable protein balance";
    for (auto _ : state) benchmark::DoNotOptimize(metrics.textWidth(font, text));
}
BENCHMARK(BM_MeasureText);

}  // namespace
}  // namespace vesk::document::qt
