#pragma once
// A small feed grid as the screens build them: a bold header row and the feed names fixed
// and grey, a category drop-down, a yes/no drop-down, numbers that must lie in 0..100 and
// are shown with two decimals, one name highlighted yellow and one cell in the blue
// current-cell colours of the mix screen.

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <string>

#include <document/qt/QtTextMetrics.h>

#include "GridTestSupport.h"
#include "grid/Grid.h"

namespace vesk::grid::testing {

inline constexpr const char* kCategories =
    "Grass Forage|Legume Forage|Grain Type Forage|Energy Concentrate|Protein Concentrate|"
    "By-Product Feed|Tropical Feed|Mineral|Commercial Feed";

struct SampleGrid {
    std::shared_ptr<document::qt::QtTextMetrics> metrics = std::make_shared<document::qt::QtTextMetrics>();
    Grid grid{metrics, 7, 5, 1, 1};
    ScriptedHandler rules;

    SampleGrid() {
        static const char* rows[7][5] = {
            {"Feed Name", "Category", "Pasture Feed?", "Dry Matter (% As-Fed)", "CP (%DM)"},
            {"Corn Silage, Normal", "Grain Type Forage", "False", "35.00", "8.80"},
            {"Alfalfa Hay, Mid Bloom", "Legume Forage", "False", "89.00", "19.00"},
            {"Corn Grain, Ground", "Energy Concentrate", "False", "88.00", "9.40"},
            {"Soybean Meal, 48%", "Protein Concentrate", "False", "89.00", "53.80"},
            {"Limestone", "Mineral", "False", "100.00", "0.00"},
            {"Pasture, Cool Season", "Grass Forage", "True", "20.00", "22.00"},
        };
        grid.setFontSize(9.75);
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c) grid.setText(r, c, rows[r][c]);
        grid.setCellBold(0, 0, 0, 4, true);
        grid.setColAlignment(0, 4, Align::Centre);
        grid.setCellBackColour(2, 0, rgb(255, 255, 0));
        grid.setCellBackColour(4, 3, rgb(0, 0, 255));
        grid.setCellForeColour(4, 3, rgb(255, 255, 255));
        grid.autoSize(0, 4, 200);
        grid.recordFilled();

        rules.onBefore = [](Grid& g, int, int c, bool&) {
            if (c == 1) g.setChoiceList(kCategories);
            if (c == 2) g.setChoiceList("True|False");
        };
        rules.onValidate = [](Grid& g, int, int c, Verdict& v) {
            if (c < 3) return;
            const std::string& t = g.editText();
            char* end = nullptr;
            double x = std::strtod(t.c_str(), &end);
            if (t.empty() || *end != '\0' || x < 0 || x > 100) v = Verdict::RefuseKeepEditing;
        };
        rules.onAfter = [](Grid& g, int r, int c) {
            if (c < 3) return;
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f", std::strtod(g.text(r, c).c_str(), nullptr));
            g.setText(r, c, buf);
        };
        grid.setHandler(&rules);
    }
};

}  // namespace vesk::grid::testing
