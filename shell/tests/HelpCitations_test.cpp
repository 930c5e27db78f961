// The help documents cite only the sources the program itself names: every text shaped like a
// citation ("et al.", a name followed by a year, an author with initials, a journal volume and
// page, a journal or publisher word) must be one of those few.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The citations the program names, as it spells them.
const std::vector<std::string> kNamedSources = {
    "Ostrel et al. (2008)",
    // Numerical references of the statistics library.
    "Statistics (1995)",
    "Computing (1980)",
};

// Runs of white space as one blank, so a citation broken over two lines is still one text.
std::string oneLine(const std::string& text) {
    return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

// Every citation-shaped text of the document that is not a named source.
std::vector<std::string> foreignCitations(const std::string& document) {
    static const std::vector<std::regex> shapes = {
        // "Smith et al.", "Smith et al. (1999)", "Smith et al. 1999"
        std::regex(R"([A-Za-z'\-]+ et al\.?(?: \(?\d{4}[a-z]?\)?)?)"),
        // "Smith (1999)", "Smith 1999", "Smith, 1999", "Smith and Jones (1999)", "Smith & Jones 1999"
        std::regex(R"(\b[A-Z][A-Za-z'\-]+(?:,| (?:and|&) [A-Z][A-Za-z'\-]+,?)? \(?(?:1[89]|20)\d\d[a-z]?\b\)?)"),
        // "Smith, J. B." (an author list)
        std::regex(R"(\b[A-Z][A-Za-z'\-]+, [A-Z]\.(?: ?[A-Z]\.)*)"),
        // "Sci. 85:1234", "*Journal of X* 70:3551", "70:3551-3561"
        std::regex(R"((?:\.|\*) ?\d{1,3}:\d{1,5}|\b\d{1,3}:\d{2,5} ?(?:-|–) ?\d{2,5}\b)"),
        // Journal, publisher and institution words
        std::regex(R"(\b(?:Journal|J\.|Sci\.|Proceedings|Proc\.|Press|Publishers?|University|Council|Academy|Institute)(?=\W|$))"),
    };
    const std::string text = oneLine(document);
    std::vector<std::string> found;
    for (const auto& shape : shapes) {
        for (auto it = std::sregex_iterator(text.begin(), text.end(), shape); it != std::sregex_iterator(); ++it) {
            const std::string match = it->str();
            if (std::find(kNamedSources.begin(), kNamedSources.end(), match) != kNamedSources.end()) continue;
            const size_t from = it->position() > 40 ? it->position() - 40 : 0;
            found.push_back("\"" + match + "\" in \"..." + text.substr(from, 100) + "...\"");
        }
    }
    return found;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HelpCitations, TheHelpDocumentsCiteOnlyTheSourcesTheProgramNames) {
    for (const char* path : {"help/Pelto_manual.md", "help/Vesk_help.md"}) {
        const std::string text = fileText(path);
        ASSERT_GT(text.size(), 1000u) << path << " not found or empty";
        for (const std::string& citation : foreignCitations(text)) ADD_FAILURE() << path << ": " << citation;
    }
}

TEST(HelpCitations, EveryShapeOfForeignCitationIsFound) {
    const char* texts[] = {
        "as Smith et al. showed",
        "the equation of Smith et al. (1999) is used",
        "as Ostrel et al. (2009) gave",
        "Harwin et al. (2008) and others",
        "the correction of Smith (1999)",
        "after Smith and Jones (1999), the rate",
        "see Smith, 1999",
        "- Smith, J. B., and C. D. Jones. 1992. A model.",
        "*Journal of Herd Studies* 81:3085–3095.",
        "J. Herd Sci. 85:1234",
        "volume 70:3551-3561 of it",
        "Northern Academy Press, Lakeside",
        "a report of the University farm",
    };
    for (const char* text : texts) EXPECT_FALSE(foreignCitations(text).empty()) << text;
}

TEST(HelpCitations, TheNamedSourcesAndEverydayFiguresPass) {
    const char* texts[] = {
        "Use Ostrel et al. (2008) equations to compute TDN for Level 1",
        "the \"Ostrel et al.\n(2008)\" option",
        "\"2001 NRC Ideal\" and \"2001 NRC Acceptable\"",
        "Use Beef NRC MP Maintenance Requirements",
        "Always Use Harwin Equation for Lactating Dairy Cows",
        "Shapiro-Wilk, Kendall, AS 91 and Numerical Recipes",
        "shared between feces and urine (Ca 90:10, P 99:1)",
        "Level 2 (the default) and Level 1 (section 10.2), day 190 (t > 190)",
    };
    for (const char* text : texts) {
        const auto found = foreignCitations(text);
        EXPECT_TRUE(found.empty()) << text << ": " << (found.empty() ? "" : found.front());
    }
}

}  // namespace
