// The legacy reader on real Access 97 files: written by our own Jet 3 writer, read through the
// program's reader, imported into SQLite, and read by mdbtools' own mdb-export as a witness
// that the files are what Access writes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "AccessFileWriter.h"
#include "LibraryTestSupport.h"
#include "feeddb/AccessLibrary.h"
#include "feeddb/FeedLibrary.h"
#include "feeddb/LibraryColumns.h"

using namespace vesk;
using namespace vesk::feeddb;
using namespace vesk::feeddb::testing;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Each number column of a row its own value, so a column read into the wrong place shows.
FeedClass numbered(const std::string& name, int row) {
    FeedClass f = feedNamed(name);
    int k = 0;
    for (const auto& col : libraryColumns())
        if (col.isNumber()) f.*std::get<float FeedClass::*>(col.field) = static_cast<float>(row * 1000 + ++k) + 0.37f;
    return f;
}

// The feeds of the test library: plain rows, names in Windows-1252 beyond ASCII, the singles
// that text and SQLite find hard, a long name that needs two jumps in its row, and enough rows
// to fill three data pages.
std::vector<FeedClass> legacyFeeds() {
    std::vector<FeedClass> feeds;
    feeds.push_back(numbered("Corn Sil. 40% GR - Medium grnd (308)", 1));
    FeedClass accents = numbered("Crème de maïs – ½ ration, 5 € le sac «Größe»", 2);
    accents.Category = "Energy Concentrate";
    accents.IntRefNum = "4-02-935 ñ";
    accents.ReadOnly = true;
    feeds.push_back(accents);
    FeedClass special = numbered("Special singles", 3);
    special.Cost = 1004258.44f;  // needs nine digits to come back
    special.Conc = -0.0f;
    special.Forage = kInf;
    special.DM = -kInf;
    special.NDF = std::numeric_limits<float>::quiet_NaN();
    special.Lignin = std::numeric_limits<float>::denorm_min();
    special.CP = std::numeric_limits<float>::max();
    special.UIP1X = -std::numeric_limits<float>::min();
    special.Sugar = 1.0f / 3.0f;
    feeds.push_back(special);
    std::string longName = "Long name";
    while (longName.size() < 250) longName += " and more";
    feeds.push_back(numbered(longName.substr(0, 255), 4));
    for (int k = 5; k <= 10; ++k) feeds.push_back(numbered("Feed " + std::to_string(k), k));
    return feeds;
}

// Row 4 (0-based) holds nulls: no category, no IFN, no cost, no sugar.
constexpr size_t kNullRow = 4;
const char* const kNullColumns[] = {"Category", "IFN", "Cost ($/Ton)", "Sugar"};

JetTable legacyTable() {
    JetTable t = feedLibraryTable(legacyFeeds());
    for (const char* name : kNullColumns) {
        const auto* col = findLibraryColumn(name);
        t.rows[kNullRow][static_cast<size_t>(col - libraryColumns().data())] = std::monostate{};
    }
    return t;
}

bool sameSingle(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Every field of a table read back against what was written.
void expectSameTable(const LibraryTable& read, const JetTable& written, const std::string& how) {
    ASSERT_EQ(read.columns.size(), libraryColumns().size()) << how;
    for (size_t c = 0; c < read.columns.size(); ++c) EXPECT_EQ(read.columns[c], libraryColumns()[c].name) << how;
    ASSERT_EQ(read.rows.size(), written.rows.size()) << how;
    for (size_t r = 0; r < written.rows.size(); ++r) {
        for (size_t c = 0; c < libraryColumns().size(); ++c) {
            const auto& col = libraryColumns()[c];
            const JetValue& want = written.rows[r][c];
            const LibraryValue* got = read.value(r, col.name);
            ASSERT_NE(got, nullptr);
            const std::string where = how + ", row " + std::to_string(r) + ", " + std::string(col.name);
            if (std::holds_alternative<std::monostate>(want)) {
                EXPECT_TRUE(isNull(*got)) << where << ": " << valueText(*got);
            } else if (const auto* text = std::get_if<std::string>(&want)) {
                EXPECT_EQ(valueText(*got), *text) << where;
            } else if (const auto* flag = std::get_if<bool>(&want)) {
                ASSERT_TRUE(std::holds_alternative<double>(*got)) << where;
                EXPECT_EQ(std::get<double>(*got), *flag ? 1.0 : 0.0) << where;
            } else {
                const float single = std::get<float>(want);
                bool numeric = std::holds_alternative<double>(*got);
                double d = numeric ? std::get<double>(*got) : 0;
                if (!numeric) {  // NaN comes back from SQLite as its text
                    const std::string t = valueText(*got);
                    numeric = t == "NaN" || t == "-NaN";
                    d = std::copysign(std::numeric_limits<double>::quiet_NaN(), t[0] == '-' ? -1.0 : 1.0);
                }
                ASSERT_TRUE(numeric) << where << ": " << valueText(*got);
                EXPECT_TRUE(sameSingle(static_cast<float>(d), single)) << where << ": " << d << " for " << single;
            }
        }
    }
}

// The feeds a user adds from the library: what the copy rules make of every record.
void expectSameFeeds(const LibraryTable& read, const std::string& how) {
    const auto feeds = legacyFeeds();
    for (size_t r = 0; r < feeds.size(); ++r) {
        const FeedClass got = feedFromRecord(read, r);
        EXPECT_EQ(got.FeedName, feeds[r].FeedName) << how;
        EXPECT_EQ(got.ReadOnly, feeds[r].ReadOnly) << how;
        for (const auto& col : libraryColumns()) {
            if (!col.isNumber() || col.name.ends_with("-Bio")) continue;
            const auto m = std::get<float FeedClass::*>(col.field);
            const bool nulled = r == kNullRow && (col.name == "Cost ($/Ton)" || col.name == "Sugar");
            EXPECT_TRUE(sameSingle(got.*m, nulled ? 0.0f : feeds[r].*m)) << how << ", row " << r << ", " << col.name;
        }
    }
    EXPECT_EQ(feedFromRecord(read, kNullRow).IntRefNum, "None") << "an empty IFN reads as None";
}

// One exported CSV line split into fields; quoted fields keep their quotes, so a null (bare)
// and an empty text ("") stay apart.
std::vector<std::string> splitCsv(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (ch == '"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                out.back() += "\"\"";
                ++i;
                continue;
            }
            quoted = !quoted;
            out.back() += ch;
        } else if (ch == ',' && !quoted) {
            out.emplace_back();
        } else {
            out.back() += ch;
        }
    }
    return out;
}

std::string unquote(const std::string& field) {
    if (field.size() < 2 || field.front() != '"' || field.back() != '"') return field;
    std::string out;
    for (size_t i = 1; i + 1 < field.size(); ++i) {
        out += field[i];
        if (field[i] == '"') ++i;
    }
    return out;
}

std::string runCommand(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    status = pclose(pipe);
    return out;
}

std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char ch : s) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return out + "'";
}

bool haveMdbTools() {
    int status = 0;
    runCommand("command -v mdb-export >/dev/null 2>&1", status);
    return status == 0;
}

}  // namespace

TEST(AccessLibrary, TheReaderReadsEveryFieldOfARealFile) {
    TempFolder dir;
    const fs::path file = dir / "Legacy Feeds.mdb";
    const JetTable written = legacyTable();
    writeJet3File(file, {written});
    ASSERT_EQ(fs::file_size(file) % 2048, 0u);
    ASSERT_GE(fs::file_size(file) / 2048, 9u) << "two definition pages and three data pages at least";

    LibraryTable table;
    LibraryError error;
    ASSERT_TRUE(readAccessLibrary(file, table, error)) << error.description;
    expectSameTable(table, written, "read from Access");
    expectSameFeeds(table, "read from Access");
    EXPECT_EQ(table.firstMissingRequiredColumn(), "");
    EXPECT_TRUE(recordIsReadOnly(table, 1));
    EXPECT_FALSE(recordIsReadOnly(table, 0));

    // readAnyLibrary goes the same way by the extension.
    LibraryTable again;
    ASSERT_TRUE(readAnyLibrary(file, again, error)) << error.description;
    EXPECT_EQ(again.rows.size(), table.rows.size());
}

TEST(AccessLibrary, AnImportedCopyHoldsTheSameFields) {
    TempFolder dir;
    const fs::path file = dir / "Legacy Feeds.mdb";
    const JetTable written = legacyTable();
    writeJet3File(file, {written});
    LibraryTable table;
    LibraryError error;
    ASSERT_TRUE(readAccessLibrary(file, table, error)) << error.description;
    const fs::path copy = dir / "Legacy Feeds.sqlite";
    ASSERT_TRUE(importLibrary(table, copy, error)) << error.description;
    LibraryTable imported;
    ASSERT_TRUE(readLibraryFile(copy, imported, error)) << error.description;
    expectSameTable(imported, written, "imported");
    expectSameFeeds(imported, "imported");
}

TEST(AccessLibrary, ATableOfAnotherNameIsNoLibrary) {
    TempFolder dir;
    const fs::path file = dir / "Recipes.mdb";
    writeJet3File(file, {JetTable{"Recipes", {{"Name", jet::kText, 50}, {"Servings", jet::kInt}},
                                  {{std::string("Stew"), int32_t{4}}}}});
    LibraryTable table;
    LibraryError error;
    EXPECT_FALSE(readAccessLibrary(file, table, error));
    EXPECT_EQ(error.number, liberr::kTableNotFound) << error.description;
}

TEST(AccessLibrary, MdbToolsReadTheFileAsWritten) {
    if (!haveMdbTools()) GTEST_SKIP() << "mdb-export is not installed (scripts/setup installs mdbtools)";
    TempFolder dir;
    const fs::path file = dir / "Legacy Feeds.mdb";
    const JetTable written = legacyTable();
    writeJet3File(file, {written});
    const std::string quotedFile = shellQuoted(file.string());

    int status = 0;
    EXPECT_EQ(runCommand("LC_ALL=C mdb-ver " + quotedFile, status), "JET3\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(runCommand("LC_ALL=C mdb-tables -1 " + quotedFile, status), "Feed Library\n")
        << "the catalogue's own table is a system table";

    const std::string csv = runCommand("LC_ALL=C mdb-export " + quotedFile + " 'Feed Library' 2>&1", status);
    ASSERT_EQ(status, 0) << csv;
    std::istringstream lines(csv);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const auto header = splitCsv(line);
    ASSERT_EQ(header.size(), libraryColumns().size()) << line;
    for (size_t c = 0; c < header.size(); ++c) EXPECT_EQ(unquote(header[c]), libraryColumns()[c].name);

    size_t r = 0;
    for (; std::getline(lines, line); ++r) {
        ASSERT_LT(r, written.rows.size()) << line;
        const auto fields = splitCsv(line);
        ASSERT_EQ(fields.size(), libraryColumns().size()) << line;
        for (size_t c = 0; c < fields.size(); ++c) {
            const JetValue& want = written.rows[r][c];
            const std::string& got = fields[c];
            const std::string where = "row " + std::to_string(r) + ", " + std::string(libraryColumns()[c].name);
            if (std::holds_alternative<std::monostate>(want)) {
                EXPECT_EQ(got, "") << where;
            } else if (const auto* text = std::get_if<std::string>(&want)) {
                EXPECT_EQ(unquote(got), *text) << where << ": " << got;
            } else if (const auto* flag = std::get_if<bool>(&want)) {
                EXPECT_EQ(got, *flag ? "1" : "0") << where;
            } else {
                // mdb-export prints a Single to eight significant digits.
                const float single = std::get<float>(want);
                const double d = std::strtod(got.c_str(), nullptr);
                if (std::isnan(single))
                    EXPECT_TRUE(std::isnan(d)) << where << ": " << got;
                else if (std::isinf(single) || single == 0)
                    EXPECT_TRUE(d == single && std::signbit(d) == std::signbit(single)) << where << ": " << got;
                else
                    EXPECT_LE(std::fabs(d - single), std::fabs(single) * 1e-7) << where << ": " << got;
            }
        }
    }
    EXPECT_EQ(r, written.rows.size());
}
