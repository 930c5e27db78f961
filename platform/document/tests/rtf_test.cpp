#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <functional>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DocFixture.h"
#include "basic/Encoding.h"

using namespace vesk::document;
using namespace vesk::document::testing;
namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    TempDir() {
        path_ = fs::temp_directory_path() /
                ("vesk_doc_rtf_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    static inline int counter_ = 0;
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

std::string rtfOfParagraph(const std::string& text) {
    Doc d;
    d.vp.AddParagraph(text);
    d.vp.EndDocument();
    return d.vp.toRtf();
}

TEST(RtfText, UserTextIsEscaped) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"braces and backslash", "a{b}\\c", "a\\{b\\}\\\\c"},
        {"group name with umlaut", "a{b}\\c \xC3\xBC", "a\\{b\\}\\\\c \\u252\\'fc"},
        {"euro sign keeps its code-page byte",
         "\xE2\x82\xAC"
         "5",
         "\\u8364\\'805"},
        {"character outside the code page", "\xCE\xA9", "\\u937?"},
        {"negative 16-bit number", "\xEE\x80\x80", "\\u-8192?"},
        {"beyond the BMP as a surrogate pair", "x\xF0\x9F\x98\x80y", "x\\u-10179?\\u-8704?y"},
        {"tab", "a\tb", "a\\tab b"},
        {"other control characters dropped", std::string("a\x01\x7F") + "b", "ab"},
        {"malformed UTF-8",
         "a\xFF"
         "b",
         "a\\u-3?b"},
        {"inner line break", "one\r\ntwo", "one\\line two"},
    };
    for (const Case& c : cases) {
        const std::string rtf = rtfOfParagraph(c.text);
        EXPECT_NE(rtf.find(c.expected + "\\par"), std::string::npos) << c.name << "\n" << rtf;
    }
}

TEST(RtfText, HeaderAndFontNamesAreEscapedToo) {
    Doc d;
    d.vp.setHeaderText("Group :  a{b}\\c \xC3\xBC|%d|");
    d.vp.BodyFont().setName("Odd{Font};");
    d.vp.AddParagraph("x");
    d.vp.EndDocument();
    const std::string rtf = d.vp.toRtf();
    EXPECT_NE(rtf.find("Group :  a\\{b\\}\\\\c \\u252\\'fc\\tab {\\field{\\*\\fldinst PAGE }"),
              std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find("Odd\\{Font\\};}"), std::string::npos) << rtf;
    // Every brace the writer opens is closed.
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
}

// A document with styles, a spanned and coloured table, an explicit break and a landscape page.
void writeSample(ReportDocument& vp) {
    vp.setHeaderText("|Group :  a{b}\\c \xC3\xBC|Page %d");
    vp.setFooterText("|*** disclaimer ***|");
    vp.setFontBold(true);
    vp.setFontSize(14);
    vp.AddParagraph("Diet Summary a{b}\\c \xC3\xBC");
    vp.setFontBold(false);
    vp.setFontSize(10);
    vp.setFontItalic(true);
    vp.AddParagraph("\r\nitalic line");
    vp.setFontItalic(false);
    vp.StartTable();
    vp.setTableBorder(7);
    vp.TableCell(CellCols) = 3;
    vp.TableCell(CellRows) = 3;
    vp.TableCell(CellText, 1, 1) = "Nutrient Balance";
    vp.TableCell(CellColSpan, 1, 1) = 3;
    vp.TableCell(CellText, 2, 1) = "Feed";
    vp.TableCell(CellRowSpan, 2, 1) = 2;
    vp.TableCell(CellText, 2, 2) = "ME";
    vp.TableCell(CellText, 2, 3) = "MP";
    vp.TableCell(CellText, 3, 2) = 1.5f;
    vp.TableCell(CellText, 3, 3) = "-2.25";
    vp.TableCell(CellForeColor, 3, 3) = 255;
    vp.TableCell(CellAlign, 1, 1, 3, 3) = 7;
    vp.TableCell(CellColWidth) = "1.5in";
    vp.EndTable();
    vp.NewPage();
    vp.AddParagraph("second page");
    vp.setOrientation(1);
    vp.NewPage();
    vp.AddParagraph("landscape page");
}

TEST(RtfStructure, TablesBreaksSectionsAndHeaders) {
    Doc d;
    writeSample(d.vp);
    d.vp.EndDocument();
    const std::string rtf = d.vp.toRtf();
    for (const char* piece : {"{\\rtf1\\ansi\\ansicpg1252",
                              "{\\fonttbl{\\f0",
                              "{\\colortbl;\\red255\\green0\\blue0;}",
                              "\\f0\\fs28\\b Diet Summary",
                              "\\i \\line italic line\\par",
                              "\\trowd",
                              "\\clmgf",
                              "\\clmrg",
                              "\\clvmgf",
                              "\\clvmrg",
                              "\\cellx2160",
                              "\\cellx4320",
                              "\\cellx6480",
                              "\\qc",
                              "\\cf1 -2.25\\cell",
                              " 1.5\\cell",
                              "\\row",
                              "\\clbrdrt\\brdrs",
                              "\\pard\\plain\\pagebb\\f0\\fs20 second page\\par",
                              "\\sect\\sectd\\sbkpage\\lndscpsxn\\pgwsxn15840\\pghsxn12240",
                              "{\\header",
                              "{\\footer",
                              "{\\field{\\*\\fldinst PAGE }",
                              "\\tab *** disclaimer ***\\tab"})
        EXPECT_NE(rtf.find(piece), std::string::npos) << piece;
    // The landscape section repeats the header and footer.
    size_t headers = 0;
    for (size_t at = rtf.find("{\\header"); at != std::string::npos; at = rtf.find("{\\header", at + 1))
        ++headers;
    EXPECT_EQ(headers, 2u);
    // Only ASCII in the file: everything else is escaped.
    for (unsigned char c : rtf) EXPECT_LT(c, 0x80);
}

TEST(RtfStructure, SectionStartsWhereTheHeaderChanges) {
    Doc d;
    d.vp.setHeaderText("|Group A|");
    d.vp.AddParagraph("a");
    d.vp.NewPage();
    d.vp.setHeaderText("|Group B|");
    d.vp.AddParagraph("b");
    d.vp.EndDocument();
    const std::string rtf = d.vp.toRtf();
    const size_t a = rtf.find("Group A"), sect = rtf.find("\\sect\\sectd"), b = rtf.find("Group B");
    ASSERT_NE(sect, std::string::npos);
    EXPECT_LT(a, sect);
    EXPECT_LT(sect, b);
    EXPECT_LT(b, rtf.find(" b\\par"));
}

// Page breaks the RTF asks for: page-break paragraphs, breaks before a paragraph, new sections.
size_t rtfBreaks(const std::string& rtf) {
    size_t n = 0;
    for (const char* mark : {"\\page\\par", "\\pagebb", "\\sect\\sectd"})
        for (size_t at = rtf.find(mark); at != std::string::npos; at = rtf.find(mark, at + 1)) ++n;
    return n;
}

TEST(RtfStructure, EveryExplicitPageIsKeptEvenWhenBlank) {
    struct Case {
        const char* name;
        std::function<void(ReportDocument&)> write;
    } cases[] = {
        {"blank page before a landscape one",
         [](ReportDocument& vp) {
             vp.AddParagraph("one");
             vp.NewPage();
             vp.setOrientation(1);
             vp.NewPage();
             vp.AddParagraph("three");
         }},
        {"blank page before a new header",
         [](ReportDocument& vp) {
             vp.NewPage();
             vp.NewPage();
             vp.setHeaderText("|Group B|");
             vp.AddParagraph("three");
         }},
        {"two blank pages, then a table",
         [](ReportDocument& vp) {
             vp.AddParagraph("one");
             vp.NewPage();
             vp.NewPage();
             vp.AddTable("+1in", "", {{"three"}});
         }},
        {"a break at the very end",
         [](ReportDocument& vp) {
             vp.AddParagraph("one");
             vp.NewPage();
         }},
        {"back to portrait after landscape",
         [](ReportDocument& vp) {
             vp.setOrientation(1);
             vp.NewPage();
             vp.setOrientation(0);
             vp.NewPage();
             vp.AddParagraph("three");
         }},
    };
    for (const Case& c : cases) {
        Doc d;
        c.write(d.vp);
        d.vp.EndDocument();
        EXPECT_EQ(rtfBreaks(d.vp.toRtf()), static_cast<size_t>(d.vp.PageCount() - 1)) << c.name;
    }
}

// Each table row of the file: its right cell edges and how many cells it closes.
struct RtfRow {
    std::vector<long> edges;
    int cells = 0;
};
std::vector<RtfRow> rtfRows(const std::string& rtf) {
    std::vector<RtfRow> rows;
    for (size_t at = rtf.find("\\trowd"); at != std::string::npos; at = rtf.find("\\trowd", at + 1)) {
        const size_t end = rtf.find("\\row", at);
        if (end == std::string::npos) break;
        RtfRow row;
        const std::string body = rtf.substr(at, end - at);
        for (size_t x = body.find("\\cellx"); x != std::string::npos; x = body.find("\\cellx", x + 1))
            row.edges.push_back(std::stol(body.substr(x + 6)));
        for (size_t c = body.find("\\cell"); c != std::string::npos; c = body.find("\\cell", c + 1))
            if (body.compare(c, 6, "\\cellx") != 0) ++row.cells;
        rows.push_back(std::move(row));
    }
    return rows;
}

TEST(RtfStructure, EveryRowClosesAsManyCellsAsItDefines) {
    Doc d;
    writeSample(d.vp);  // spans and a coloured cell
    d.vp.setTableBorder(8);
    d.vp.AddTable("^+1in|^+2in|+0.5in", "A|B", {{"1"}, {"2", "3", "4", "dropped"}});
    // A long table split over pages, a cell spanning past the last column and row.
    d.vp.StartTable();
    d.vp.setTableBorder(7);
    d.vp.TableCell(CellCols) = 4;
    d.vp.TableCell(CellRows) = 90;
    d.vp.TableCell(CellText, 0, 0) = "x";
    d.vp.TableCell(CellColSpan, 1, 3) = 5;
    d.vp.TableCell(CellRowSpan, 89, 1, 94, 1) = 3;
    d.vp.EndTable();
    d.vp.EndDocument();
    ASSERT_GT(d.vp.PageCount(), 4);
    const std::string rtf = d.vp.toRtf();
    const std::vector<RtfRow> rows = rtfRows(rtf);
    ASSERT_EQ(rows.size(), 3u + 3u + 90u);
    const size_t widths[] = {3, 3, 4};  // columns of the three tables
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t cols = i < 3 ? widths[0] : i < 6 ? widths[1] : widths[2];
        EXPECT_EQ(rows[i].edges.size(), cols) << "row " << i;
        EXPECT_EQ(static_cast<size_t>(rows[i].cells), cols) << "row " << i;
        for (size_t c = 1; c < rows[i].edges.size(); ++c) EXPECT_GT(rows[i].edges[c], rows[i].edges[c - 1]);
    }
    EXPECT_EQ(rows[3].edges, (std::vector<long>{1440, 4320, 5040}));
}

TEST(RtfStructure, BorderEightIsAFrame) {
    Doc d;
    d.vp.setTableBorder(8);
    d.vp.AddTable("^+1in|^+1in", "A|B", {{"1", "2"}, {"3", "4"}});
    d.vp.setTableBorder(0);
    d.vp.AddTable("^+1in", "", {{"plain"}});
    d.vp.EndDocument();
    const std::string rtf = d.vp.toRtf();
    EXPECT_NE(rtf.find("\\clbrdrt\\brdrs\\brdrw30"), std::string::npos);
    const size_t plain = rtf.find("plain\\cell");
    const size_t rowStart = rtf.rfind("\\trowd", plain);
    EXPECT_EQ(rtf.substr(rowStart, plain - rowStart).find("\\clbrdr"), std::string::npos);
}

// A row set taller than its text (as one excretion table's first row is) keeps that height.
TEST(RtfStructure, RowsKeepTheirHeightFromPrint) {
    Doc d;
    d.vp.StartTable();
    d.vp.TableCell(CellCols) = 1;
    d.vp.TableCell(CellRows) = 2;
    d.vp.TableCell(CellText, 1, 1) = "tall";
    d.vp.TableCell(CellText, 2, 1) = "plain";
    d.vp.TableCell(CellRowHeight, 1) = 900;
    d.vp.EndTable();
    d.vp.EndDocument();
    const auto& heights = d.vp.journal().tables().at(0).rowHeights;
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_EQ(heights[0], 900);
    const std::string rtf = d.vp.toRtf();
    EXPECT_NE(rtf.find("\\trrh900"), std::string::npos);
    EXPECT_NE(rtf.find("\\trrh" + std::to_string(static_cast<long>(std::lround(heights[1])))), std::string::npos);
}

// Header rows repeat in a word processor as in print; a table kept on one page stays together.
TEST(RtfStructure, HeaderRowsRepeatAndKeptTablesKeepTogether) {
    Doc d;
    d.vp.AddParagraph("above");
    d.vp.setCurrentY(15000);
    d.vp.StartTable();
    d.vp.TableCell(CellCols) = 1;
    d.vp.TableCell(CellRows) = 3;
    d.vp.setTableHeaderRows(1);
    d.vp.TableCell(CellText, 1, 1) = "title";
    d.vp.EndTable();
    d.vp.EndDocument();
    ASSERT_TRUE(d.vp.journal().tables().at(0).keptWhole);
    const std::string rtf = d.vp.toRtf();
    size_t rows = 0, headers = 0;
    for (size_t at = rtf.find("\\trowd"); at != std::string::npos; at = rtf.find("\\trowd", at + 1)) {
        ++rows;
        const std::string start = "\\trowd\\trgaph60\\trleft0\\trhdr";
        headers += rtf.compare(at, start.size(), start) == 0;
    }
    EXPECT_EQ(rows, 3u);
    EXPECT_EQ(headers, 1u);
    size_t kept = 0;
    for (size_t at = rtf.find("\\intbl\\ql\\keepn"); at != std::string::npos;
         at = rtf.find("\\intbl\\ql\\keepn", at + 1))
        ++kept;
    EXPECT_EQ(kept, 2u);  // every row but the last
}

TEST(RtfStructure, NoDocumentNoRtf) {
    Doc d(false);
    EXPECT_THROW(d.vp.toRtf(), DocumentError);
}

std::string run(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    ::pclose(p);
    return out;
}

TEST(RtfReadBack, UnrtfShowsTheTextsInOrder) {
    if (::system("command -v unrtf >/dev/null 2>&1") != 0) GTEST_SKIP() << "unrtf is not installed";
    TempDir dir;
    const fs::path file = dir.path() / "report.rtf";
    Doc d;
    writeSample(d.vp);
    d.vp.setExportFileName(file.string());
    d.vp.setExportFormat(4);
    d.vp.EndDocument();
    ASSERT_TRUE(fs::exists(file));
    // unrtf writes the document's code page bytes.
    const std::string text =
        vesk::basic::windows1252ToUtf8(run("unrtf --text '" + file.string() + "' 2>/dev/null"));
    size_t at = 0;
    for (const char* piece : {"Diet Summary a{b}\\c \xC3\xBC", "italic line", "Nutrient Balance", "Feed",
                              "ME", "MP", "1.5", "-2.25", "second page", "landscape page"}) {
        const size_t found = text.find(piece, at);
        EXPECT_NE(found, std::string::npos) << piece << "\n" << text;
        if (found != std::string::npos) at = found;
    }
}

TEST(RtfExport, WrittenAtEndDocumentWhenANameIsSet) {
    TempDir dir;
    const fs::path file = dir.path() / "out.rtf";
    Doc d;
    d.vp.setExportFileName(file.string());
    d.vp.AddParagraph("exported");
    d.vp.EndDocument();
    EXPECT_EQ(readFile(file), d.vp.toRtf());

    Doc none;
    none.vp.AddParagraph("not exported");
    none.vp.EndDocument();
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    Doc other;
    other.vp.setExportFileName((dir.path() / "x.doc").string());
    other.vp.setExportFormat(3);
    EXPECT_THROW(other.vp.EndDocument(), DocumentError);
    EXPECT_FALSE(fs::exists(dir.path() / "x.doc"));
}

TEST(RtfExport, FailureLeavesTheOldFileAndNoPartialFile) {
    TempDir dir;
    struct Case {
        const char* name;
        fs::path target;
        std::function<bool()> prepare;  // false: the case cannot be shown here
    };
    // A name at the file system's 255-byte limit: no temporary name beside it fits, whatever
    // the process number.
    const fs::path longName = dir.path() / (std::string(251, 'r') + ".rtf");
    const fs::path locked = dir.path() / "locked";
    const fs::path fileAsFolder = dir.path() / "plain";
    const Case cases[] = {
        {"no room for the temporary file", longName,
         [&] {
             std::ofstream(longName) << "old report";
             return true;
         }},
        {"folder without write permission", locked / "report.rtf",
         [&] {
             fs::create_directories(locked);
             std::ofstream(locked / "report.rtf") << "old report";
             fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
             // The superuser writes anyway: then this case shows nothing.
             const bool writable = ::access(locked.c_str(), W_OK) == 0;
             return !writable;
         }},
        {"folder is a file", fileAsFolder / "report.rtf",
         [&] {
             std::ofstream(fileAsFolder) << "old report";
             return true;
         }},
    };
    for (const Case& c : cases) {
        if (!c.prepare()) continue;
        const fs::path folder = c.target.parent_path();
        const auto before = fs::is_directory(folder)
                                ? std::distance(fs::directory_iterator(folder), fs::directory_iterator())
                                : 0;
        Doc d;
        int shown = 0;
        DocumentHooks hooks;
        hooks.endDocument = [&shown](ReportDocument&, const FinishedDocument&) { ++shown; };
        d.vp.setHooks(hooks);
        d.vp.setExportFileName(c.target.string());
        d.vp.AddParagraph("new report");
        try {
            d.vp.EndDocument();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DocumentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.target.string()), std::string::npos)
                << c.name << ": " << e.what();
            EXPECT_NE(e.number(), 0);
        }
        if (fs::is_directory(folder)) {
            EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), before)
                << c.name;
            EXPECT_EQ(readFile(c.target), "old report") << c.name;
        } else {
            EXPECT_EQ(readFile(folder), "old report") << c.name;
        }
        // The document itself is complete and still goes to the preview.
        EXPECT_TRUE(d.vp.finished());
        EXPECT_EQ(shown, 1) << c.name;
    }
}

TEST(RtfExport, DirectWriteReplacesTheOldFile) {
    TempDir dir;
    const fs::path file = dir.path() / "direct.rtf";
    std::ofstream(file) << "old";
    Doc d;
    d.vp.AddParagraph("direct");
    d.vp.writeRtf(file.string());  // also while the document is being built
    EXPECT_EQ(readFile(file), d.vp.toRtf());
    EXPECT_NE(readFile(file).find("direct\\par"), std::string::npos);
}

}  // namespace
