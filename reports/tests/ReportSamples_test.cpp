// Every requirement, ration and rumen, and herd report rendered through the reports screen's
// path with the real fonts, exported to RTF and to PDF, and read back as text. The files stay
// in the build tree's report-samples folder for people to look at.

#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "../../platform/document/qt/tests/QtTestSupport.h"
#include "ExportSupport.h"
#include "ReportFixtures.h"
#include "document/qt/PagedOutput.h"
#include "document/qt/QtTextMetrics.h"
#include "reports/ReportRenderer.h"

#ifndef VESK_REPORT_SAMPLES
#define VESK_REPORT_SAMPLES "report-samples"
#endif

namespace vesk::reports {
namespace {

using document::qt::testing::ensureApp;
using document::qt::testing::haveTool;
using testing::ReportWorld;

// "Mineral Requirements" -> "mineral-requirements".
std::string fileStem(const std::string& caption) {
    std::string s;
    for (char c : caption) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!s.empty() && s.back() != '-')
            s += '-';
    }
    return s;
}

struct Sample {
    const char* caption;
    bool herd;
    const char* expected;  // a text the PDF must show
};

const Sample kSamples[] = {
    {"Maintenance Requirements", false, "Environmental Stress Calculations"},
    {"Growth Requirements", false, "Calculation of Growth Requirements"},
    {"Target Weights", false, "Target Weights and Target Average Daily Gain"},
    {"Lactation Requirements", false, "Peak Milk Yield"},
    {"Pregnancy Requirements", false, "Conceptus and Tissue Weight"},
    {"Body Reserves", false, "Energy to Lose 1 CS"},
    {"Mineral Requirements", false, "Dietary Concentration"},
    {"Mineral Balances", false, "Mineral Balances Report"},
    {"Amino Acid Supply and Requirements", false, "Phenylalanine"},
    {"Predicted Dry Matter Intake", false, "Lag Factor for Lactation"},
    {"Ration CHO and Protein Fractions", false, "Ration Costs"},
    {"Bacterial Nitrogen", false, "NSC Bacterial Nitrogen Balance"},
    {"Nitrogen Excretion", false, "Digestibility of Nitrogen"},
    {"Inputs Summary", true, "Management & Environment Input"},
    {"Whole Herd Analysis", true, "N, P and K Content of Farm Produced Feeds"},
    {"Feed Requirements", true, "Whole Herd Feed Requirements"},
    {"Group Excretion Analysis", true, "Percent of Ration N Purchased"},
    {"Simulation Comments", true, "Grazed from May to October."},
};

TEST(ReportSamples, EveryReportToRtfAndPdf) {
    if (!haveTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    ensureApp();
    const std::filesystem::path folder = VESK_REPORT_SAMPLES;
    std::filesystem::create_directories(folder);
    for (const auto& sample : kSamples) {
        SCOPED_TRACE(sample.caption);
        ReportWorld w;
        w.settings.BodyFontName = "Arial";
        w.sim.SimulationComments = "Grazed from May to October.\r\nHay and silage in winter.";
        // Herds of different sizes over different feeding periods.
        const struct {
            const char* name;
            const char* type;
            int16_t head, days;
        } kGroups[] = {{"Holstein cows", "Lactating Dairy Cow", 120, 305},
                       {"Angus steers", "Growing/Finishing", 80, 180},
                       {"Beef cows", "Lactating Beef Cow", 40, 365}};
        for (const auto& s : kGroups) {
            auto& g = w.addGroup(s.name, s.type);
            g.NumberInGroup = s.head;
            g.DaysToFeed = s.days;
        }
        w.runAll(false);

        testing::QtReportRendering r(w);
        for (const auto& g : w.sim.AnimalGroupsCollection)
            if (g->Name != General::kDefaultGroupName) r.tickGroup(g->Name);
        r.tickReport(sample.caption);
        const auto rtf = folder / (fileStem(sample.caption) + ".rtf");
        const auto pdf = folder / (fileStem(sample.caption) + ".pdf");
        ASSERT_EQ(r.write(rtf, pdf), "");
        EXPECT_NE(testing::readBack("pdftotext -enc UTF-8", pdf, "-").find(sample.expected), std::string::npos) << sample.expected;
    }
}

}  // namespace
}  // namespace vesk::reports
