// The two summary reports of a simulation rendered end to end, exported to RTF through the
// reports screen's path and to PDF through the Qt page writer, then read back as text. The
// files stay in the build tree's report-samples folder for people to look at.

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
#include "simulation/Defaults.h"

#ifndef VESK_REPORT_SAMPLES
#define VESK_REPORT_SAMPLES "report-samples"
#endif

namespace vesk::reports {
namespace {

using document::qt::testing::ensureApp;
using document::qt::testing::haveTool;
using testing::ReportWorld;
using testing::latin1ToUtf8;
using testing::readBack;
using testing::squeezed;

const char* const kOddName = "a{b}\\c \xC3\xBC";  // braces, a backslash and a u-umlaut

TEST(ReportExport, SummaryReportsToRtfAndPdf) {
    if (!haveTool("unrtf") || !haveTool("pdftotext")) GTEST_SKIP() << "unrtf or pdftotext is not installed";
    ensureApp();
    ReportWorld w;
    // The default group on the default feed and an oddly named group on the standard ration.
    auto& defaultGroup = w.group(General::kDefaultGroupName);
    ReportWorld::feed(defaultGroup, {{General::kDefaultFeedName, 9},
                                     {"Soybean Meal 48", 1.5f},
                                     {"Ground Corn", 3},
                                     {"Mineral Premix", 0.1f}});
    w.addGroup(kOddName, "Growing/Finishing");
    w.runAll(false);

    document::ReportDocument vp(std::make_shared<document::qt::QtTextMetrics>());
    document::FinishedDocument finished;
    document::DocumentHooks hooks;
    hooks.endDocument = [&](document::ReportDocument&, const document::FinishedDocument& doc) {
        finished = doc;
    };
    vp.setHooks(hooks);
    ReportRenderer renderer(w.ctx, vp, w.engine, w.prompts);
    for (const auto& g : w.sim.AnimalGroupsCollection) renderer.selection.groups.push_back({g->Name, true});
    for (const auto& c : renderer.catalogue().groupCaptions(false))
        renderer.selection.groupComponents.push_back({c, c == "Summary Report" || c == "One Page Summary"});
    for (const auto& c : renderer.catalogue().herdCaptions())
        renderer.selection.herdComponents.push_back({c, false});

    const std::filesystem::path folder = VESK_REPORT_SAMPLES;
    std::filesystem::create_directories(folder);
    const auto rtfFile = folder / "summary-reports.rtf";
    const auto pdfFile = folder / "summary-reports.pdf";
    std::filesystem::remove(rtfFile);
    std::filesystem::remove(pdfFile);
    ASSERT_TRUE(renderer.CreateDoc(false, true, rtfFile.string()))
        << (w.prompts.messages().empty() ? "" : w.prompts.lastMessage().text);
    ASSERT_TRUE(std::filesystem::exists(rtfFile));
    QString error;
    ASSERT_TRUE(document::qt::writePdf(finished, QString::fromStdString(pdfFile.string()), &error))
        << error.toStdString();

    const std::string rtfText = squeezed(latin1ToUtf8(readBack("unrtf --text", rtfFile)));
    const std::string pdfText = squeezed(readBack("pdftotext -enc UTF-8", pdfFile, "-"));
    for (const auto* text : {&rtfText, &pdfText}) {
        const bool rtf = text == &rtfText;
        SCOPED_TRACE(rtf ? "RTF" : "PDF");
        for (const char* expected : {"One Page Summary (Default Animal Group,", "Summary Report",
                                     "Level Two Solution - Default Animal Group", "Diet Nutrient Balances",
                                     "Corn Sil. 40% GR - Medium grnd (308)", "Soybean Meal 48"}) {
            EXPECT_NE(text->find(expected), std::string::npos) << expected;
        }
        EXPECT_NE(text->find(std::string("One Page Summary (") + kOddName + ","), std::string::npos);
        EXPECT_NE(text->find(std::string("Level Two Solution - ") + kOddName), std::string::npos);
    }
    // Every page carries the standard footer.
    for (const auto& page : finished.pages)
        EXPECT_EQ(page.footer[1], "*** The Vesk v. 1.0.0 was used in this evaluation ***") << page.number;
    EXPECT_EQ(finished.pages.front().header[1], "Group Name :  Default Animal Group");
    EXPECT_EQ(finished.pages.back().header[1], std::string("Group Name :  ") + kOddName);

    // With the real fonts a group on a few feeds gets its one-page summary on one page: the
    // Summary Report that follows begins on page 2.
    EXPECT_EQ(vp.journal().pageOf("Summary Report"), 2);
}

}  // namespace
}  // namespace vesk::reports
