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

std::string pdfText(const std::filesystem::path& file) {
    std::string out;
    const std::string command = "pdftotext -enc UTF-8 '" + file.string() + "' - 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
    return out;
}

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

        document::ReportDocument vp(std::make_shared<document::qt::QtTextMetrics>());
        document::FinishedDocument finished;
        document::DocumentHooks hooks;
        hooks.endDocument = [&](document::ReportDocument&, const document::FinishedDocument& doc) {
            finished = doc;
        };
        vp.setHooks(hooks);
        ReportRenderer renderer(w.ctx, vp, w.engine, w.prompts);
        for (const auto& g : w.sim.AnimalGroupsCollection)
            if (g->Name != General::kDefaultGroupName) renderer.selection.groups.push_back({g->Name, true});
        for (const auto& c : renderer.catalogue().groupCaptions(false))
            renderer.selection.groupComponents.push_back({c, !sample.herd && c == sample.caption});
        for (const auto& c : renderer.catalogue().herdCaptions())
            renderer.selection.herdComponents.push_back({c, sample.herd && c == sample.caption});

        const auto rtf = folder / (fileStem(sample.caption) + ".rtf");
        const auto pdf = folder / (fileStem(sample.caption) + ".pdf");
        std::filesystem::remove(rtf);
        ASSERT_TRUE(renderer.CreateDoc(false, true, rtf.string()))
            << (w.prompts.messages().empty() ? "" : w.prompts.lastMessage().text);
        ASSERT_TRUE(std::filesystem::exists(rtf));
        QString error;
        ASSERT_TRUE(document::qt::writePdf(finished, QString::fromStdString(pdf.string()), &error))
            << error.toStdString();
        EXPECT_NE(pdfText(pdf).find(sample.expected), std::string::npos) << sample.expected;
    }
}

}  // namespace
}  // namespace vesk::reports
