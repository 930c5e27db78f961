// The ration and rumen reports of a run dairy group rendered through the reports screen's path
// to RTF and, through the Qt page writer, to PDF, then read back as text. The files and PNG
// renderings of the PDF's pages stay in the build tree's report-samples folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../../platform/document/qt/tests/QtTestSupport.h"
#include "ExportSupport.h"
#include "ReportFixtures.h"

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

TEST(RumenReportExport, FourReportsToRtfAndPdf) {
    if (!haveTool("unrtf") || !haveTool("pdftotext")) GTEST_SKIP() << "unrtf or pdftotext is not installed";
    ensureApp();
    ReportWorld w;
    auto& g = w.addGroup("Holstein Cows, Pen 3", "Lactating Dairy Cow", false);
    ReportWorld::feed(g, ReportWorld::tenFeedDairyRation());
    w.runAll(false);

    testing::QtReportRendering r(w);
    r.tickGroup(g.Name);
    for (const char* c : {"Ration Degradation And Passage", "Ration Energy", "Biological Values",
                          "Carbohydrate Fermentability"})
        r.tickReport(c);

    const std::filesystem::path folder = VESK_REPORT_SAMPLES;
    std::filesystem::create_directories(folder);
    const auto rtfFile = folder / "rumen-reports.rtf";
    const auto pdfFile = folder / "rumen-reports.pdf";
    ASSERT_EQ(r.write(rtfFile, pdfFile), "");

    const std::string rtfText = squeezed(latin1ToUtf8(readBack("unrtf --text", rtfFile)));
    const std::string pdfText = squeezed(readBack("pdftotext -enc UTF-8", pdfFile, "-"));
    for (const auto* text : {&rtfText, &pdfText}) {
        SCOPED_TRACE(text == &rtfText ? "RTF" : "PDF");
        for (const char* expected :
             {"Ration Degradation and Passage", "Passage Rates", "Microbial Yields", "Bacterial Yield Fractions",
              "Total Dietary Metabolizable Protein", "Ration Energy", "TDN Fractions",
              "Total NEm Concentration in Ration", "Biological Values", "Carbohydrate Fermentability",
              "B2 CHO Degraded", "Whole Cottonseed", "Distillers Grains"}) {
            EXPECT_NE(text->find(expected), std::string::npos) << expected;
        }
    }
    // Pages as pictures, for people to look at.
    if (haveTool("pdftoppm")) {
        const std::string cmd = "pdftoppm -r 60 -png '" + pdfFile.string() + "' '" + (folder / "rumen-reports").string() +
                                "' 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
}

}  // namespace
}  // namespace vesk::reports
