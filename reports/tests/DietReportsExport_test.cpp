// Each diet and feed report of two groups rendered through the reports screen's path, exported
// to RTF and written to PDF with the real fonts, then read back as text. The files stay in the
// build tree's report-samples folder for people to look at.

#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/document/qt/tests/QtTestSupport.h"
#include "DietSampleWorld.h"
#include "ExportSupport.h"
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
using testing::latin1ToUtf8;
using testing::readBack;
using testing::ReportWorld;
using testing::squeezed;

struct Sample {
    const char* caption;
    const char* file;
    std::vector<std::string> expected;  // texts both read-backs must hold
};

TEST(DietReportsExport, EachReportToRtfAndPdf) {
    if (!haveTool("unrtf") || !haveTool("pdftotext")) GTEST_SKIP() << "unrtf or pdftotext is not installed";
    ensureApp();
    ReportWorld w;
    testing::addSampleHerd(w);
    const std::vector<Sample> samples = {
        {"Diet Evaluation",
         "diet-evaluation",
         {"Diet Evaluation (Mixed Herd,", "Ration Nutrients Supplied and Required", "Feed Costs",
          "Predicted Excretion (per cow)", "Amino Acid Ratios", "Diet Summary", "Grain Blend"}},
        {"Diet Summary",
         "diet-summary",
         {"Diet Summary Sheet (Level Two Solution, Mixed Herd,", "Ration Summary", "Nutrient Profile",
          "Group Ration Summary (120 Animals in Group)", "Ration Costs", "Grain Blend"}},
        {"Feeds Summary",
         "feeds-summary",
         {"Feeds Collection - Composition Report", "General Characteristics", "Energy and Protein Values",
          "Degradation Rates and Intestinal Digestibilities", "Minerals and Vitamins",
          "Mineral and Vitamin Bio-Availabilities", "Blend Soy"}},
        {"Mix Feeds Report",
         "mix-feeds",
         {"Mix Feeds Report", "Animal Group Name : Mixed Herd", "Grain Blend", "Total Mix", "100.00%",
          "* Note: Cost per Ton does not include mixing, delivery, or other charges.", "Mix Summary"}},
        {"Min/Vit Feed Report",
         "min-vit-feed",
         {"Min/Vit Feed Report", "Feed Name: Mixed Herd Min/Vit", "Vitamin/Mineral Data",
          "does not have a Min/Vit Feed created for it.", "please re-create the Min/Vit Feed."}},
    };

    const std::filesystem::path folder = VESK_REPORT_SAMPLES;
    std::filesystem::create_directories(folder);
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.caption);
        testing::QtReportRendering r(w);
        for (const char* g : {General::kDefaultGroupName, testing::kMixedHerd}) r.tickGroup(g);
        r.tickReport(s.caption);
        const auto rtfFile = folder / (std::string(s.file) + ".rtf");
        const auto pdfFile = folder / (std::string(s.file) + ".pdf");
        ASSERT_EQ(r.write(rtfFile, pdfFile), "");

        const std::string rtfText = squeezed(latin1ToUtf8(readBack("unrtf --text", rtfFile)));
        const std::string pdfText = squeezed(readBack("pdftotext -enc UTF-8", pdfFile, "-"));
        for (const auto* text : {&rtfText, &pdfText}) {
            SCOPED_TRACE(text == &rtfText ? "RTF" : "PDF");
            for (const auto& expected : s.expected) EXPECT_NE(text->find(expected), std::string::npos) << expected;
            for (const char* bad : {" nan", " inf", "-nan"}) EXPECT_EQ(text->find(bad), std::string::npos) << bad;
        }
        if (std::string(s.caption) == "Feeds Summary") {
            for (const auto& page : r.finished.pages) EXPECT_EQ(page.orientation, 1) << page.number;
        }
    }
}

}  // namespace
}  // namespace vesk::reports
