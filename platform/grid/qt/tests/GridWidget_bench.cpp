// Filling and repainting the all-inputs feed grid's size: 75 rows by 90 columns, a fixed
// header row and name column, every cell a formatted number, columns fitted to their texts.

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include <document/qt/QtTextMetrics.h>

#include "QtTestSupport.h"
#include "grid/qt/GridWidget.h"

namespace vesk::grid::qt {
namespace {

constexpr int kRows = 75, kCols = 90;

void fill(Grid& g, int round) {
    g.setRedraw(false);
    g.setRows(kRows);
    g.setCols(kCols);
    g.setFontSize(10);
    for (int c = 0; c < kCols; ++c) g.setText(0, c, "Column " + std::to_string(c) + " (%DM)");
    char buf[32];
    for (int r = 1; r < kRows; ++r) {
        g.setText(r, 0, "Feed number " + std::to_string(r));
        for (int c = 1; c < kCols; ++c) {
            std::snprintf(buf, sizeof buf, "%.2f", (r * 31 + c * 7 + round) % 1000 / 10.0);
            g.setText(r, c, buf);
        }
    }
    g.setColAlignment(0, kCols - 1, Align::Centre);
    g.setCellBold(0, 0, 0, kCols - 1, true);
    g.autoSize(0, kCols - 1, 200);
    g.recordFilled();
    g.setRedraw(true);
}

struct App {
    App() { document::qt::testing::ensureApp(); }
};

struct Screen : App {
    Screen() {
        view.resize(1280, 600);
        view.show();
        QApplication::processEvents();
    }
    Grid grid{std::make_shared<document::qt::QtTextMetrics>(), 2, 2, 1, 1};
    GridWidget view{grid};
};

void BM_FillAndRepaint75x90(benchmark::State& state) {
    Screen s;
    int round = 0;
    for (auto _ : state) {
        fill(s.grid, ++round);
        s.view.viewport()->repaint();
    }
}
BENCHMARK(BM_FillAndRepaint75x90)->Unit(benchmark::kMillisecond);

void BM_Fill75x90(benchmark::State& state) {
    document::qt::testing::ensureApp();
    Grid g(std::make_shared<document::qt::QtTextMetrics>(), 2, 2, 1, 1);
    int round = 0;
    for (auto _ : state) fill(g, ++round);
}
BENCHMARK(BM_Fill75x90)->Unit(benchmark::kMillisecond);

void BM_Repaint75x90(benchmark::State& state) {
    Screen s;
    fill(s.grid, 1);
    for (auto _ : state) s.view.viewport()->repaint();
}
BENCHMARK(BM_Repaint75x90)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vesk::grid::qt
