// The help documents made at build time: PDFs beside the program with their titles, page counts
// and sections, and a model manual that describes everything the program lets a user choose to
// print.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "optimizer/StepSearch.h"
#include "reports/ReportRenderer.h"
#include "shell/OptionsPresenter.h"

namespace {

// stdout of a command, or empty when it cannot run.
std::string commandOutput(const std::string& command) {
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (p == nullptr) return {};
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    pclose(p);
    return text;
}

// Runs of blanks and line ends as one blank, so a phrase matches wherever the text wrapped it.
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

// The value of one "Key:   value" line of pdfinfo.
std::string infoField(const std::string& info, const std::string& key) {
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(key + ":", 0) != 0) continue;
        const size_t v = line.find_first_not_of(' ', key.size() + 1);
        return v == std::string::npos ? std::string() : line.substr(v);
    }
    return {};
}

struct HelpDocument {
    const char* path;
    const char* title;
    int minimumPages;
    std::vector<std::string> sections;  // in the order they must appear
};

const HelpDocument kDocuments[] = {
    {VESK_HELP_PDF,
     "Vesk quick guide",
     2,
     {"The main window", "The screens", "Building and evaluating a ration", "Enter the ration",
      "The step search", "Getting help"}},
    {VESK_MODEL_MANUAL_PDF,
     "Pelto 5.0 model manual",
     20,
     {"Contents", "1. How to read this manual", "2. One model run", "3. Level 1 and Level 2",
      "4. Inputs and their units", "5. Ration composition", "6. Requirements", "6.1 Maintenance",
      "6.2 Pregnancy", "6.3 Lactation", "6.4 Growth", "6.5 Target weights", "6.6 Body reserves",
      "7. Minerals and vitamins", "8. The rumen (Level 2)", "8.5 Ruminal nitrogen balance",
      "9. Intestinal digestion, fecal output and metabolizable protein", "10. Feed and diet energy",
      "11. Amino acids", "12. Predicted dry matter intake",
      "13. Balances, allowable production and the summary values",
      "14. Nitrogen, phosphorus, potassium and manure", "15. The reports", "15.1 Group reports",
      "15.2 Herd reports", "15.3 The summary lines of the group screen", "16.1 Whole-herd figures",
      "16.2 The ration optimizer", "16.3 The step search", "16.4 Limits of the model",
      "17. Figure finder", "18. Named sources"}},
};

void PrintTo(const HelpDocument& doc, std::ostream* os) {
    *os << doc.title;
}

class HelpDocuments : public testing::TestWithParam<HelpDocument> {};

TEST_P(HelpDocuments, ThePdfBesideTheProgramHasItsTitlePagesAndSections) {
    const HelpDocument& doc = GetParam();
    const std::filesystem::path pdf = doc.path;
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    std::ifstream in(pdf, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");

    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
    const std::string text = oneLine(commandOutput("pdftotext '" + pdf.string() + "' -"));
    if (info.empty() || text.empty()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) are not installed";
    EXPECT_EQ(infoField(info, "Title"), doc.title);
    EXPECT_GE(std::stoi(infoField(info, "Pages")), doc.minimumPages);

    EXPECT_EQ(text.find(doc.title), 0u) << "the document opens with its title";
    size_t from = 0;
    for (const std::string& section : doc.sections) {
        const size_t at = text.find(section, from);
        EXPECT_NE(at, std::string::npos) << "\"" << section << "\" missing or out of order";
        if (at != std::string::npos) from = at + section.size();
    }
}

INSTANTIATE_TEST_SUITE_P(BesideTheProgram, HelpDocuments, testing::ValuesIn(kDocuments),
                         [](const testing::TestParamInfo<HelpDocument>& info) {
                             return info.index == 0 ? std::string("QuickGuide") : std::string("ModelManual");
                         });

// A report, summary line or search constraint added to the program without a word in the manual
// would leave its figures unexplained.
TEST(ModelManual, NamesEveryReportSummaryLineAndSearchConstraintTheProgramOffers) {
    std::ifstream in(VESK_MODEL_MANUAL_MD);
    ASSERT_TRUE(in) << VESK_MODEL_MANUAL_MD;
    std::stringstream source;
    source << in.rdbuf();
    const std::string manual = oneLine(source.str());

    const auto catalogue = vesk::reports::ReportCatalogue::standard();
    std::vector<std::pair<std::string, std::string>> names;  // what, name
    for (const auto& caption : catalogue.groupCaptions(false)) names.emplace_back("group report", caption);
    for (const auto& caption : catalogue.herdCaptions()) names.emplace_back("herd report", caption);
    for (const auto& item : vesk::shell::screens::summaryResultNames()) names.emplace_back("summary line", item);
    for (const auto& entry : vesk::Optimization::ConstraintVocabulary())
        names.emplace_back("step-search constraint", std::string(entry.name));
    EXPECT_EQ(catalogue.groupCaptions(false).size() + catalogue.herdCaptions().size(), 29u);

    for (const auto& [what, name] : names)
        EXPECT_NE(manual.find(name), std::string::npos) << "the manual does not name the " << what << " \"" << name << "\"";
}

}  // namespace
