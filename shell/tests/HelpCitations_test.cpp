// The help documents cite only the sources the program itself names: every text shaped like a
// citation ("et al.", a name followed by a year, an author with initials, a journal volume and
// page, a journal or publisher word) must be one of those few, and the manual's list of named
// sources must be the program's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Caption {
    std::string text;
    std::string file;  // the program's source that shows it, from the shell folder
};

// A source the program names: its name as the manual's list spells it and every caption naming it.
struct NamedSource {
    std::string name;
    std::vector<Caption> captions;
};

const std::vector<NamedSource> kNamedSources = {
    {"NRC",
     {{"2001 NRC Ideal", "../reports/src/SummaryReports.cpp"},
      {"2001 NRC Acceptable", "../reports/src/SummaryReports.cpp"},
      {"Use Beef NRC MP Maintenance Requirements", "qt/src/frmOptions.cpp"}}},
    {"\"Marolt\"", {{"Marolt", "../reports/src/SummaryReports.cpp"}}},
    {"\"Ostrel et al. (2008)\"",
     {{"Use Ostrel et al. (2008) equations to compute TDN for Level 1", "qt/src/frmOptions.cpp"}}},
    {"\"Harwin\"", {{"Always Use Harwin Equation for Lactating Dairy Cows", "qt/src/frmOptions.cpp"}}},
};

// The folders of the program whose texts a user sees (the companion libraries name no source).
const char* const kProgramFolders[] = {"../platform", "../simulation", "../feeddb",  "../model", "../shellapi",
                                       "../reports",  "../optimizer",  "../editors", "."};

// Runs of white space as one blank, so a citation broken over two lines is still one text.
std::string oneLine(const std::string& text) {
    return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

struct Citation {
    std::string text;
    size_t position;
};

// Every citation-shaped text of a text, each where it starts.
std::vector<Citation> citationShapes(const std::string& text) {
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
    std::vector<Citation> found;
    for (const auto& shape : shapes)
        for (auto it = std::sregex_iterator(text.begin(), text.end(), shape); it != std::sregex_iterator(); ++it)
            found.push_back({it->str(), static_cast<size_t>(it->position())});
    return found;
}

// The citation-shaped texts of the program's own captions: the only ones a document may hold.
const std::set<std::string>& namedCitations() {
    static const std::set<std::string> named = [] {
        std::set<std::string> texts;
        for (const auto& source : kNamedSources)
            for (const auto& caption : source.captions)
                for (const auto& citation : citationShapes(caption.text)) texts.insert(citation.text);
        return texts;
    }();
    return named;
}

// Every citation-shaped text of the document that is not a named source.
std::vector<std::string> foreignCitations(const std::string& document) {
    const std::string text = oneLine(document);
    std::vector<std::string> found;
    for (const auto& citation : citationShapes(text)) {
        if (namedCitations().count(citation.text) != 0) continue;
        const size_t from = citation.position > 40 ? citation.position - 40 : 0;
        found.push_back("\"" + citation.text + "\" in \"..." + text.substr(from, 100) + "...\"");
    }
    return found;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A caption as the screen shows it: one line of a string expression, with where it starts.
struct SourceCaption {
    std::string text;
    int line;  // 1-based line of the source where its first literal stands
    // Joined at its start or its end to something the reader cannot read (a variable, a call's
    // result), so the screen shows more than `text`.
    bool openStart = false, openEnd = false;
};

// The captions of a source text as the screen shows them. String and character literals joined
// into one string are one text: next to each other ("a" "b", also over lines and across comments),
// by +, +=, % or .append() with only string wrappers about ( QString("a") + QLatin1Char(' ') + "b",
// std::string{"a"} + "b", tr("a").append(u"b"_s) ), or by the next statement adding to the string
// the first one made ( caption = "a"; caption += "b"; ). Each line of that text is a caption, so
// "2001 NRC Ideal\r\nRequired" shows "2001 NRC Ideal" and "Required". Escapes are kept as written.
// #include lines hold no captions.
std::vector<SourceCaption> captionsOf(const std::string& source) {
    // The " at `quote` opens a raw string: R, u8R, uR, UR or LR stand right before it.
    const auto isRawPrefix = [](const std::string& code, size_t quote) {
        size_t start = quote;
        while (start > 0 &&
               (std::isalnum(static_cast<unsigned char>(code[start - 1])) || code[start - 1] == '_'))
            --start;
        const std::string prefix = code.substr(start, quote - start);
        return prefix == "R" || prefix == "u8R" || prefix == "uR" || prefix == "UR" || prefix == "LR";
    };
    struct Literal {
        std::string text;
        size_t begin, end;  // in `code`
        int line;
    };
    // The source with comments blanked out, and its string and character literals.
    std::string code = source;
    std::vector<Literal> literals;
    int line = 1;
    bool lineIsInclude = false;
    size_t lineStart = 0;
    for (size_t i = 0; i < code.size();) {
        const char ch = code[i];
        if (ch == '\n') {
            ++line;
            lineStart = ++i;
            lineIsInclude = false;
            continue;
        }
        if (i == code.find_first_not_of(" \t", lineStart) && code.compare(i, 8, "#include") == 0)
            lineIsInclude = true;
        if (code.compare(i, 2, "//") == 0) {
            while (i < code.size() && code[i] != '\n') code[i++] = ' ';
        } else if (code.compare(i, 2, "/*") == 0) {
            const size_t close = std::min(code.find("*/", i + 2), code.size() - 2) + 2;
            for (; i < close; ++i)
                if (code[i] == '\n') {
                    ++line;
                    lineStart = i + 1;
                } else {
                    code[i] = ' ';
                }
        } else if (ch == '"' && isRawPrefix(code, i) && code.find('(', i + 1) != std::string::npos) {
            const size_t open = code.find('(', i + 1);
            const std::string close = ")" + code.substr(i + 1, open - i - 1) + "\"";
            const size_t end = std::min(code.find(close, open), code.size() - close.size()) + close.size();
            const std::string raw = code.substr(open + 1, end - close.size() - open - 1);
            if (!lineIsInclude) literals.push_back({raw, i, end, line});
            line += static_cast<int>(std::count(raw.begin(), raw.end(), '\n'));
            i = end;
        } else if (ch == '"' || (ch == '\'' && !(i > 0 && std::isdigit(static_cast<unsigned char>(code[i - 1]))))) {
            // A string or character literal; a ' after a digit separates digits.
            size_t end = i + 1;
            while (end < code.size() && code[end] != ch && code[end] != '\n')
                end += code[end] == '\\' ? 2 : 1;
            if (!lineIsInclude) literals.push_back({code.substr(i + 1, end - i - 1), i, end + 1, line});
            i = end + 1;
        } else {
            ++i;
        }
    }

    // Wrappers that make a string of a literal, then its encoding or raw prefix.
    static const std::string wrappers =
        R"((?:(?:QString(?:::from(?:Utf8|Latin1|Local8Bit))?|QStringLiteral|QStringView|QLatin1String(?:View)?|)"
        R"(QLatin1Char|QChar|QUtf8StringView|std::string(?:_view)?|(?:\w+::)?tr)\s*[({]\s*)*(?:u8|u|U|L)?R?)";
    // A literal's suffix ("a"_s, "a"s) and the brackets closing its wrappers.
    static const std::string closers = R"((?:_\w+|sv?)?\s*(?:[)}]\s*)*)";
    static const std::string joins = R"((?:\+=?|%|\.\s*append\s*\())";
    // What may stand between two literals of one string: closers, a join, the next one's wrappers.
    static const std::regex joiner(closers + "(?:" + joins + R"(\s*)?)" + wrappers);
    // Or a statement ending and the next adding to a string: "a"; caption += "b".
    static const std::regex nextStatement(closers + R"(;\s*(\w+)\s*)" + joins + R"(\s*)" + wrappers);
    // The string a literal goes into: caption = "a", caption += "a", QString caption("a").
    static const std::regex into(R"((\w+)\s*(?:\+?=|\.\s*append\s*\(|[({])\s*)" + wrappers + "$");
    // A literal joined to whatever stands before or after it, but for the blanks and line ends the
    // program's blanks() and lineBreaks() append, which show nothing more.
    static const std::regex joinedBefore("(?:" + joins + R"(|\.\s*prepend\s*\()\s*)" + wrappers + "$");
    static const std::string whiteSpace = R"((?:blanks|lineBreaks)\s*\()";
    static const std::regex joinedAfter(
        closers + R"((?:\+\s*)" + whiteSpace + R"([^()]*\)\s*(?:[)}]\s*)*)*)" + R"((?:\+(?!\s*)" + whiteSpace +
        R"()|%|\.\s*(?!toStdString|toUtf8|toLatin1|toLocal8Bit|c_str|data\b)\w+\s*\())");
    static const std::regex lineBreak(R"((?:\\r)?\\n|\\r)");
    const auto codeBefore = [&](size_t at) {
        const size_t from = at > 160 ? at - 160 : 0;
        return code.substr(from, at - from);
    };

    std::vector<SourceCaption> captions;
    for (size_t k = 0; k < literals.size();) {
        std::string text = literals[k].text;
        std::string before;  // the code before the first literal, once the string it goes into is sought
        std::smatch target;
        bool targetSought = false;
        size_t next = k + 1;
        for (; next < literals.size(); ++next) {
            const std::string between =
                code.substr(literals[next - 1].end, literals[next].begin - literals[next - 1].end);
            std::smatch statement;
            bool joined = std::regex_match(between, joiner);
            if (!joined && std::regex_match(between, statement, nextStatement)) {
                if (!targetSought) {
                    before = codeBefore(literals[k].begin);
                    std::regex_search(before, target, into);
                    targetSought = true;
                }
                joined = !target.empty() && target[1] == statement[1].str();
            }
            if (!joined) break;
            text += literals[next].text;
        }
        const std::string after = code.substr(literals[next - 1].end, 160);
        const bool openStart = std::regex_search(codeBefore(literals[k].begin), joinedBefore);
        const bool openEnd = std::regex_search(after, joinedAfter, std::regex_constants::match_continuous);
        const size_t first = captions.size();
        for (auto it = std::sregex_token_iterator(text.begin(), text.end(), lineBreak, -1);
             it != std::sregex_token_iterator(); ++it)
            captions.push_back({it->str(), literals[k].line});
        if (captions.size() > first) {
            captions[first].openStart = openStart;
            captions.back().openEnd = openEnd;
        }
        k = next;
    }
    return captions;
}

std::vector<std::string> captionTexts(const std::string& source) {
    std::vector<std::string> texts;
    for (const auto& caption : captionsOf(source)) texts.push_back(caption.text);
    return texts;
}

// A caption shaped like a citation, or naming one of the listed sources.
bool namesASource(const std::string& caption) {
    static const std::vector<std::regex> names = [] {
        std::vector<std::regex> all;
        for (const auto& source : kNamedSources) {
            std::string name = source.name;
            name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
            all.emplace_back("\\b" + name.substr(0, name.find(' ')) + "\\b");
        }
        return all;
    }();
    return !citationShapes(caption).empty() ||
           std::any_of(names.begin(), names.end(),
                       [&](const std::regex& name) { return std::regex_search(caption, name); });
}

// A caption is listed only as a whole: a listed one with anything appended is another caption.
bool isListedCaption(const std::string& caption) {
    for (const auto& source : kNamedSources)
        for (const auto& listed : source.captions)
            if (caption == listed.text) return true;
    return false;
}

// The captions of a source that name a source and are not listed, or are listed but joined to
// something the reader cannot read; "..." stands for that something.
std::vector<SourceCaption> unlistedCaptions(const std::string& source) {
    std::vector<SourceCaption> unlisted;
    for (auto caption : captionsOf(source))
        if (namesASource(caption.text) && (!isListedCaption(caption.text) || caption.openStart || caption.openEnd)) {
            caption.text = (caption.openStart ? "..." : "") + caption.text + (caption.openEnd ? "..." : "");
            unlisted.push_back(caption);
        }
    return unlisted;
}

TEST(HelpCitations, TheHelpDocumentsCiteOnlyTheSourcesTheProgramNames) {
    for (const char* path : {"help/Pelto_manual.md", "help/Vesk_help.md"}) {
        const std::string text = fileText(path);
        ASSERT_GT(text.size(), 1000u) << path << " not found or empty";
        for (const std::string& citation : foreignCitations(text)) ADD_FAILURE() << path << ": " << citation;
    }
}

// The bullets of the manual's "Named sources" section, each on one line.
std::vector<std::string> namedSourceBullets(const std::string& manual, std::string& opening) {
    std::istringstream lines(manual);
    std::vector<std::string> bullets;
    bool inSection = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("## ", 0) == 0) {
            if (inSection) break;
            inSection = std::regex_match(line, std::regex(R"(## \d+\. Named sources\s*)"));
            continue;
        }
        if (!inSection) continue;
        if (line.rfind("- ", 0) == 0)
            bullets.push_back(line.substr(2));
        else if (line.rfind("  ", 0) == 0 && !bullets.empty())
            bullets.back() += " " + line.substr(2);
        else if (bullets.empty())
            opening += line + " ";
    }
    return bullets;
}

TEST(HelpCitations, TheManualListsEverySourceTheProgramNamesAndNoOther) {
    const std::string manual = fileText("help/Pelto_manual.md");
    ASSERT_GT(manual.size(), 1000u) << "help/Pelto_manual.md not found or empty";
    std::string opening;
    const auto bullets = namedSourceBullets(manual, opening);

    static const char* const kCounts[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight"};
    ASSERT_LT(kNamedSources.size(), std::size(kCounts));
    EXPECT_NE(oneLine(opening).find(std::string("names ") + kCounts[kNamedSources.size()] + " sources"),
              std::string::npos)
        << "the section's count: " << opening;

    std::set<std::string> listed;
    for (const std::string& bullet : bullets) listed.insert(bullet.substr(0, bullet.find(": ")));
    for (const auto& source : kNamedSources) {
        EXPECT_EQ(listed.count(source.name), 1u) << source.name << " is named by the program, not by the manual";
        listed.erase(source.name);
        const auto bullet = std::find_if(bullets.begin(), bullets.end(),
                                         [&](const std::string& b) { return b.rfind(source.name + ": ", 0) == 0; });
        if (bullet == bullets.end()) continue;
        for (const auto& caption : source.captions)
            EXPECT_NE(oneLine(*bullet).find("\"" + caption.text + "\""), std::string::npos)
                << source.name << ": the manual does not quote \"" << caption.text << "\"";
    }
    for (const std::string& name : listed) ADD_FAILURE() << name << " is listed but the program does not name it";
}

// Each caption of the list is still, whole, one of the program's texts.
TEST(HelpCitations, EveryNamedSourceIsACaptionOfTheProgram) {
    for (const auto& source : kNamedSources)
        for (const auto& caption : source.captions) {
            const auto captions = captionTexts(fileText(caption.file));
            const bool shown = std::find(captions.begin(), captions.end(), caption.text) != captions.end();
            EXPECT_TRUE(shown) << caption.file << " no longer shows \"" << caption.text << "\"";
        }
}

// Pieces of literal text joined into one string are read as the one caption the screen shows.
TEST(HelpCitations, JoinedPiecesAreReadAsOneCaption) {
    struct Case {
        const char* source;
        std::vector<std::string> captions;
    };
    const std::string nrc = "Use Beef NRC MP Maintenance Requirements";
    const Case cases[] = {
        {R"c(label = QString("Use Beef NRC ").append("MP Maintenance Requirements");)c", {nrc}},
        {R"c(label = QString::fromUtf8("Use Beef NRC ") + QString::fromUtf8("MP Maintenance Requirements");)c", {nrc}},
        {R"c(label = QString("Use Beef NRC") + QLatin1Char(' ') + "MP Maintenance Requirements";)c", {nrc}},
        {R"c(label = std::string{"Use Beef NRC "} + "MP Maintenance Requirements";)c", {nrc}},
        {R"c(label = QLatin1String("Use Beef") + ' ' + tr("NRC") + QChar(' ') + QStringLiteral("MP Maintenance Requirements");)c",
         {nrc}},
        {R"c(label = QLatin1StringView("Use Beef NRC ") % QString(u"MP Maintenance Requirements"_s);)c", {nrc}},
        {"QString label = QStringLiteral(\"Use Beef NRC\");\n"
         "label += QLatin1Char(' ');  // a blank\n"
         "label.append(tr(\"MP Maintenance \")).append(u\"Requirements\");",
         {nrc}},
        {"std::string label(\"Use Beef NRC \");\nlabel += \"MP Maintenance Requirements\";", {nrc}},
        // Another string, or a character that is no caption's, stays apart.
        {"label = \"Use Beef NRC\";\nother += \" MP Maintenance Requirements\";",
         {"Use Beef NRC", " MP Maintenance Requirements"}},
        {R"c(f("Use Beef NRC", ' '); n = 1'000 + ',';)c", {"Use Beef NRC", " ", ","}},
    };
    for (const auto& c : cases) EXPECT_EQ(captionTexts(c.source), c.captions) << c.source;
}

TEST(HelpCitations, CaptionsAreComparedWhole) {
    struct Case {
        const char* source;
        std::vector<std::string> unlisted;  // its captions that name a source and are not listed
    };
    const std::string heifers = "Always Use Harwin Equation for Lactating Dairy Cows and Heifers";
    const Case cases[] = {
        {R"c(check("chkUseOstrel", "Use Ostrel et al. (2008) equations to compute TDN for Level 1");)c", {}},
        {R"c(check("chkUseOstrel", "Use Ostrel et al. (2008) equations to compute TDN for Level 1 (after Smith et al. 1999)");)c",
         {"Use Ostrel et al. (2008) equations to compute TDN for Level 1 (after Smith et al. 1999)"}},
        {R"c(check("chkUseHarwin", "Always Use Harwin Equation for Lactating Dairy Cows and Heifers");)c", {heifers}},
        {R"c(cell(1, 4) = "2001 NRC Ideal\r\nRequired";)c", {}},
        {R"c(cell(1, 4) = "2001 NRC Ideal (Smith 1999)\r\nRequired";)c", {"2001 NRC Ideal (Smith 1999)"}},
        {R"c(a = "Marolt", b = "Marolt and Smith (1999)";)c", {"Marolt and Smith (1999)"}},
        // A listed caption continued by another literal is another caption, however it is joined.
        {R"c(chkUseHarwin = check("chkUseHarwin", QString("Always Use Harwin Equation for Lactating Dairy Cows") + " and Heifers");)c",
         {heifers}},
        {"check(\"chkUseHarwin\", \"Always Use Harwin Equation for Lactating Dairy Cows\" // that is all\n"
         "                       \" and Heifers\");",
         {heifers}},
        {R"c(check("chkUseHarwin", tr("Always Use Harwin Equation for Lactating Dairy Cows") + tr(" and Heifers"));)c",
         {heifers}},
        {R"c(check("chkUseHarwin", QString("Always Use Harwin Equation for Lactating Dairy Cows").append(" and Heifers"));)c",
         {heifers}},
        {R"c(check("chkUseHarwin", QString::fromUtf8("Always Use Harwin Equation for Lactating Dairy Cows") + QString::fromUtf8(" and Heifers"));)c",
         {heifers}},
        {R"c(check("chkUseHarwin", QString("Always Use Harwin Equation for Lactating Dairy Cows") + QLatin1Char(' ') + "and Heifers");)c",
         {heifers}},
        {R"c(check("chkUseHarwin", std::string{"Always Use Harwin Equation for Lactating Dairy Cows"} + " and Heifers");)c",
         {heifers}},
        {"QString caption = tr(\"Always Use Harwin Equation for Lactating Dairy Cows\");\n"
         "caption += ' ';\ncaption.append(QStringLiteral(\"and Heifers\"));\ncheck(\"chkUseHarwin\", caption);",
         {heifers}},
        // Pieces that make a listed caption whole are that caption.
        {"check(\"chkUseHarwin\", \"Always Use Harwin \"\n    \"Equation for Lactating Dairy Cows\");", {}},
        {R"c(label = QStringLiteral("Use Beef NRC ") + QStringLiteral("MP Maintenance Requirements");)c", {}},
        {R"c(label = u8"Use Beef NRC " R"(MP Maintenance Requirements)";)c", {}},
        {R"c(label = QString("Use Beef NRC") + QLatin1Char(' ') + "MP Maintenance Requirements";)c", {}},
        // A listed caption joined to what the reader cannot read shows more than is listed.
        {R"c(check("chkUseHarwin", QString("Always Use Harwin Equation for Lactating Dairy Cows") + heifers);)c",
         {"Always Use Harwin Equation for Lactating Dairy Cows..."}},
        {R"c(check("chkUseHarwin", tr("Always Use Harwin Equation for Lactating Dairy Cows").append(heifers()));)c",
         {"Always Use Harwin Equation for Lactating Dairy Cows..."}},
        {"caption = prefix;\ncaption += QStringLiteral(\"Always Use Harwin Equation for Lactating Dairy Cows\");",
         {"...Always Use Harwin Equation for Lactating Dairy Cows"}},
        {R"c(cell(1, 4) = "Required\r\n2001 NRC Ideal" + level;)c", {"2001 NRC Ideal..."}},
        // Blanks and line ends after a caption show nothing more.
        {R"c(samples = {"2001 NRC Ideal" + blanks(10), "2001 NRC Acceptable" + lineBreaks(2)};)c", {}},
        {R"c(samples = {"2001 NRC Ideal" + blanks(10) + level};)c", {"2001 NRC Ideal..."}},
        // Literals joined only through something else are separate texts.
        {R"c(title = "Harwin" + suffix + " (1999)"; x = f("Ideal", "Marolt (1999)");)c",
         {"Harwin...", "Marolt (1999)"}},
        // Quotes in comments and character literals start no literal; a raw string is one.
        {"c = '\"'; // \"Harwin 1999\"\n/* \"Smith (1999)\" */ s = R\"x(say \"x\" + \"Harwin\")x\";",
         {"say \"x\" + \"Harwin\""}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> unlisted;
        for (const auto& caption : unlistedCaptions(c.source)) unlisted.push_back(caption.text);
        EXPECT_EQ(unlisted, c.unlisted) << c.source;
    }
}

// A text of the program that is shaped like a citation or names a source belongs in the list, and
// one that is listed is joined to nothing the test cannot read.
TEST(HelpCitations, EveryCaptionNamingASourceIsListed) {
    size_t filesRead = 0;
    for (const char* folder : kProgramFolders) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const auto& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
            if (std::find(path.begin(), path.end(), "tests") != path.end()) continue;
            ++filesRead;
            for (const auto& caption : unlistedCaptions(fileText(path.string())))
                ADD_FAILURE() << path.string() << ":" << caption.line << ": \"" << caption.text << "\"";
        }
    }
    EXPECT_GT(filesRead, 100u) << "the program's sources were not found from " << std::filesystem::current_path();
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
