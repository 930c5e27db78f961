#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "LibraryTestSupport.h"
#include "feeddb/AccessLibrary.h"
#include "feeddb/BaseLibraries.h"
#include "feeddb/FeedLibrary.h"
#include "feeddb/LibraryColumns.h"

using namespace vesk;
using namespace vesk::feeddb;
namespace fs = std::filesystem;

namespace {

using feeddb::testing::feedNamed;
using feeddb::testing::TempFolder;

using feeddb::testing::execSql;

std::vector<std::string> names(const LibraryTable& t) {
    std::vector<std::string> out;
    for (size_t r = 0; r < t.rows.size(); ++r) out.push_back(valueText(*t.value(r, "Feed Name")));
    return out;
}

}  // namespace

TEST(LibraryColumns, LayoutAndQuoting) {
    ASSERT_EQ(libraryColumns().size(), 88u);
    EXPECT_EQ(libraryColumns()[0].name, "Feed Name");
    EXPECT_EQ(libraryColumns()[85].name, "Proprionic");
    int required = 0;
    for (const auto& c : libraryColumns()) required += c.required;
    EXPECT_EQ(required, 80);
    EXPECT_EQ(quotedIdentifier("Cost ($/Ton)"), "\"Cost ($/Ton)\"");
    EXPECT_EQ(quotedIdentifier("a\"b"), "\"a\"\"b\"");
}

TEST(FeedLibraryStore, CreateWriteFindReplaceDeleteInStoredOrder) {
    TempFolder dir;
    const fs::path file = dir / "lib.sqlite";
    {
        FeedLibrary lib;
        ASSERT_TRUE(lib.create(file)) << lib.error().description;
    }
    FeedLibrary lib;
    ASSERT_TRUE(lib.open(file, FeedLibrary::Access::ReadWrite)) << lib.error().description;

    // Quotes and semicolons in a name are data, never SQL.
    const std::string tricky = "Bob's \"best\"; DROP TABLE \"Feed Library\"; --";
    std::vector<FeedClass> feeds = {feedNamed("Zeta"), feedNamed(tricky), feedNamed("alpha")};
    feeds[0].ReadOnly = true;
    for (auto& f : feeds) ASSERT_TRUE(lib.WriteFeedRecord(f)) << lib.error().description;
    EXPECT_FALSE(feeds[0].ReadOnly) << "a stored feed is no longer read-only";
    // Two records of one name come from elsewhere (a save never makes them).
    std::vector<FeedClass> twin = {feedNamed("Zeta", 7)};
    ASSERT_TRUE(lib.insertFeeds(twin));

    LibraryTable table;
    ASSERT_TRUE(lib.readAll(table));
    EXPECT_EQ(names(table), (std::vector<std::string>{"Zeta", tricky, "alpha", "Zeta"}));
    EXPECT_EQ(feedFromRecord(table, 1).FeedName, tricky);
    EXPECT_EQ(valueText(*table.value(0, "Read Only")), "0");

    int64_t id = 0;
    ASSERT_TRUE(lib.findRecord("Zeta", id));
    EXPECT_NE(id, 0);
    int64_t other = 0;
    ASSERT_TRUE(lib.findRecord("zeta", other));
    EXPECT_EQ(other, 0) << "letter case counts";
    ASSERT_TRUE(lib.findRecord(tricky, other));
    EXPECT_NE(other, 0);
    EXPECT_EQ(table.findRecord("Zeta"), 0) << "the first of two records of one name";

    FeedClass changed = feedNamed("Zeta", 555);
    ASSERT_TRUE(lib.WriteFeedRecord(changed, id));
    ASSERT_TRUE(lib.readAll(table));
    EXPECT_EQ(feedFromRecord(table, 0).Cost, 555.0f);
    EXPECT_EQ(feedFromRecord(table, 3).Cost, 7.0f) << "only the record found is replaced";

    // Saved as new, a name already stored is refused, naming the feed; nothing is replaced.
    FeedClass again = feedNamed("Zeta", 9);
    EXPECT_FALSE(lib.WriteFeedRecord(again));
    EXPECT_EQ(lib.error().number, liberr::kDuplicateName);
    EXPECT_NE(lib.error().description.find("'Zeta'"), std::string::npos) << lib.error().description;
    ASSERT_TRUE(lib.readAll(table));
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(feedFromRecord(table, 0).Cost, 555.0f);
    EXPECT_EQ(feedFromRecord(table, 3).Cost, 7.0f);

    ASSERT_TRUE(lib.deleteRecord(id, "Zeta"));
    ASSERT_TRUE(lib.readAll(table));
    EXPECT_EQ(names(table), (std::vector<std::string>{tricky, "alpha", "Zeta"}));
    EXPECT_FALSE(lib.deleteRecord(id, "Zeta"));
    EXPECT_EQ(lib.error().number, liberr::kNoCurrentRecord);
}

TEST(FeedLibraryStore, FloatsRoundTripBitForBit) {
    TempFolder dir;
    FeedLibrary lib;
    ASSERT_TRUE(lib.create(dir / "f.sqlite"));
    std::mt19937 rng(7);
    std::vector<FeedClass> feeds;
    const float specials[] = {0.1f, 1.0f / 3.0f, 3.4028235e38f, 1.17549435e-38f, 1.4e-45f, -2.5e-7f, 16777217.0f};
    for (int k = 0; k < 20; ++k) {
        FeedClass f = feedNamed("F" + std::to_string(k));
        for (const auto& col : libraryColumns()) {
            if (!col.isNumber()) continue;
            float v = k < 7 ? specials[k] : std::bit_cast<float>(static_cast<uint32_t>(rng() & 0x7F7FFFFF));
            f.*std::get<float FeedClass::*>(col.field) = v;
        }
        feeds.push_back(f);
    }
    ASSERT_TRUE(lib.insertFeeds(feeds));
    LibraryTable table;
    ASSERT_TRUE(lib.readAll(table));
    ASSERT_EQ(table.rows.size(), feeds.size());
    for (size_t r = 0; r < feeds.size(); ++r) {
        const FeedClass back = feedFromRecord(table, r);
        for (const auto& col : libraryColumns()) {
            if (!col.isNumber()) continue;
            const auto m = std::get<float FeedClass::*>(col.field);
            EXPECT_EQ(std::bit_cast<uint32_t>(back.*m), std::bit_cast<uint32_t>(feeds[r].*m))
                << col.name << " of record " << r;
        }
    }
}

TEST(FeedLibraryStore, RefusalsCarryTheirNumbers) {
    TempFolder dir;
    FeedLibrary lib;

    EXPECT_FALSE(lib.open(dir / "missing.sqlite", FeedLibrary::Access::ReadOnly));
    EXPECT_EQ(lib.error().number, liberr::kFileNotFound);

    const fs::path damaged = dir / "damaged.sqlite";
    std::ofstream(damaged) << "This is a letter, not a database.\n" << std::string(4096, 'x');
    EXPECT_FALSE(lib.open(damaged, FeedLibrary::Access::ReadOnly));
    EXPECT_EQ(lib.error().number, liberr::kUnrecognizedFormat) << lib.error().description;

    const fs::path foreign = dir / "foreign.sqlite";
    execSql(foreign, "CREATE TABLE recipes (name TEXT)");
    EXPECT_FALSE(lib.open(foreign, FeedLibrary::Access::ReadOnly));
    EXPECT_EQ(lib.error().number, liberr::kTableNotFound);
    EXPECT_NE(lib.error().description.find("Feed Library"), std::string::npos);

    // Opened for reading, a library refuses writing.
    ASSERT_TRUE(lib.create(dir / "ro.sqlite"));
    ASSERT_TRUE(lib.open(dir / "ro.sqlite", FeedLibrary::Access::ReadOnly));
    FeedClass f = feedNamed("A");
    f.ReadOnly = true;
    EXPECT_FALSE(lib.WriteFeedRecord(f));
    EXPECT_EQ(lib.error().number, liberr::kReadOnlyDatabase);
    EXPECT_TRUE(f.ReadOnly) << "a feed that was not stored keeps its flag";
}

TEST(FeedLibraryStore, AFailedWriteStoresNothing) {
    TempFolder dir;
    const fs::path file = dir / "old.sqlite";
    // A library of the older layout: no "Sugar".
    execSql(file, "CREATE TABLE \"Feed Library\" (\"Feed Name\" TEXT, \"Category\" TEXT)");
    FeedLibrary lib;
    ASSERT_TRUE(lib.open(file, FeedLibrary::Access::ReadWrite));
    FeedClass f = feedNamed("A");
    f.ReadOnly = true;
    EXPECT_FALSE(lib.WriteFeedRecord(f));
    EXPECT_EQ(lib.error().number, liberr::kColumnNotFound) << lib.error().description;
    EXPECT_TRUE(f.ReadOnly);
    LibraryTable table;
    ASSERT_TRUE(lib.readAll(table));
    EXPECT_TRUE(table.rows.empty());
    EXPECT_EQ(table.firstMissingRequiredColumn(), "Read Only");
}

TEST(FeedLibraryStore, ALockedFileGivesUpAfterBoundedRetries) {
    TempFolder dir;
    const fs::path file = dir / "busy.sqlite";
    FeedLibrary lib;
    ASSERT_TRUE(lib.create(file));
    lib.close();
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(lib.open(file, FeedLibrary::Access::ReadWrite) || lib.error().number == liberr::kInUse);
    FeedClass f = feedNamed("A");
    EXPECT_FALSE(lib.isOpen() && lib.WriteFeedRecord(f));
    EXPECT_EQ(lib.error().number, liberr::kInUse) << lib.error().description;
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ASSERT_TRUE(lib.open(file, FeedLibrary::Access::ReadWrite));
    EXPECT_TRUE(lib.WriteFeedRecord(f)) << "free again, the write goes through";
}

TEST(FeedLibraryStore, ALibraryInUseIsReportedAfterOneWait) {
    TempFolder dir;
    const fs::path file = dir / "held.sqlite";
    {
        FeedLibrary made;
        ASSERT_TRUE(made.create(file));
    }
    const std::string inUse = "The feed library '" + file.string() + "' is in use by another program.  Please try again later.";
    const struct Case {
        const char* name;
        bool openFirst;  // opened while free, then used while held
        std::function<bool(FeedLibrary&)> act;
        int waits;
    } cases[] = {
        {"opening for reading", false,
         [&](FeedLibrary& l) { return l.open(file, FeedLibrary::Access::ReadOnly); }, 1},
        {"opening for writing", false,
         [&](FeedLibrary& l) { return l.open(file, FeedLibrary::Access::ReadWrite); }, 1},
        {"a save", true,
         [](FeedLibrary& l) {
             FeedClass f = feedNamed("A");
             return l.WriteFeedRecord(f);
         },
         1},
        {"opening for reading without a wait", false,
         [&](FeedLibrary& l) {
             return l.open(file, FeedLibrary::Access::ReadOnly, FeedLibrary::IfBusy::Fail);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FeedLibrary lib;
        if (c.openFirst) {
            ASSERT_TRUE(lib.open(file, FeedLibrary::Access::ReadWrite));
        }
        EXPECT_EQ(lib.busyWaits(), 0);
        // Another program writes the file and keeps it.
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_FALSE(c.act(lib));
        EXPECT_EQ(lib.error().number, liberr::kInUse);
        EXPECT_EQ(lib.error().description, inUse);
        EXPECT_EQ(lib.busyWaits(), c.waits) << "one wait for the other program at most, then the message";
        sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    }
}

TEST(LibraryRecords, CopyRules) {
    LibraryTable t;
    t.columns = {"Feed Name", "Category", "IFN", "Read Only", "Cost ($/Ton)", "Ca-Bio", "P-Bio", "Mg-Bio"};
    t.rows = {
        {std::string("A"), std::monostate{}, std::monostate{}, std::monostate{}, 12.5, 0.0, std::monostate{}, -0.5},
        {std::string("B"), std::string("Mineral"), std::string(""), 1.0, std::monostate{}, 0.25, 1.0, 2.0},
    };
    const FeedClass a = feedFromRecord(t, 0);
    EXPECT_EQ(a.IntRefNum, "None");
    EXPECT_EQ(a.Category, "");
    EXPECT_FALSE(a.ReadOnly);
    EXPECT_EQ(a.Cost, 12.5f);
    EXPECT_EQ(a.CaBio, 1.0f) << "a stored 0 becomes 1";
    EXPECT_EQ(a.PBio, 1.0f) << "an empty one too";
    EXPECT_EQ(a.MgBio, -0.5f) << "other values stay";
    EXPECT_EQ(a.ZnBio, 1.0f) << "a missing column too";
    EXPECT_EQ(a.Sugar, 0.0f);
    const FeedClass b = feedFromRecord(t, 1);
    EXPECT_EQ(b.IntRefNum, "") << "an empty text stays empty";
    EXPECT_TRUE(b.ReadOnly);
    EXPECT_EQ(b.Cost, 0.0f);
    EXPECT_TRUE(recordIsReadOnly(t, 0)) << "an empty flag counts as read-only";
    EXPECT_TRUE(recordIsReadOnly(t, 1));
    EXPECT_EQ(t.firstMissingRequiredColumn(), "Concentrate (%DM)");
}

TEST(LibraryImport, ALegacyTableImportsThroughTheRowInterface) {
    // Stands in for a table read from an Access 97 file: the older fermentation-less layout
    // plus a column the library layout does not have.
    LibraryTable legacy;
    for (const auto& col : libraryColumns())
        if (col.required || col.name == "Protein-A (%/hr)") legacy.columns.emplace_back(col.name);
    legacy.columns.emplace_back("Notes");
    for (int k = 0; k < 3; ++k) {
        FeedClass f = feedNamed("Legacy " + std::to_string(k), 10.0f * k);
        f.Ca = 0.123f * k;
        auto values = recordFromFeed(f);
        std::vector<LibraryValue> row;
        for (const auto& name : legacy.columns) {
            const auto* col = findLibraryColumn(name);
            row.push_back(col ? values[static_cast<size_t>(col - libraryColumns().data())] : LibraryValue("note"));
        }
        legacy.rows.push_back(row);
    }
    TempFolder dir;
    LibraryError err;
    ASSERT_TRUE(importLibrary(legacy, dir / "imported.sqlite", err)) << err.description;
    LibraryTable back;
    ASSERT_TRUE(readLibraryFile(dir / "imported.sqlite", back, err));
    ASSERT_EQ(names(back), (std::vector<std::string>{"Legacy 0", "Legacy 1", "Legacy 2"}));
    EXPECT_EQ(feedFromRecord(back, 2).Ca, 0.123f * 2);
    EXPECT_EQ(feedFromRecord(back, 1).Cost, 10.0f);
    EXPECT_FALSE(back.hasColumn("Notes"));
    EXPECT_TRUE(isNull(*back.value(0, "Sugar")));
    EXPECT_FALSE(importLibrary(legacy, dir / "imported.sqlite", err)) << "an existing file is never overwritten";
}

TEST(LibraryImport, AccessReaderRefusesWhatIsNoLibrary) {
    TempFolder dir;
    LibraryTable t;
    LibraryError err;
    EXPECT_FALSE(readAccessLibrary(dir / "none.mdb", t, err));
    EXPECT_EQ(err.number, liberr::kFileNotFound);
    const fs::path junk = dir / "junk.mdb";
    std::ofstream(junk) << std::string(8192, '\0');
    EXPECT_FALSE(readAnyLibrary(junk, t, err));
    EXPECT_NE(err.number, 0);
}

TEST(BaseLibraries, MadeOnceWhenMissing) {
    TempFolder dir;
    const fs::path folder = dir / "Feed Libraries";
    std::vector<FeedClass> standard = {feedNamed("One"), feedNamed("Two")};
    LibraryError err;
    ASSERT_TRUE(ensureBaseLibraries(folder, standard, err)) << err.description;
    for (const char* f : {"Pelto Feed Library.sqlite", "Pelto Tropical Feed Library.sqlite",
                          "Pelto - Osk Feed Library.sqlite", "Pelto User-Created Feeds Library.sqlite"})
        EXPECT_TRUE(fs::exists(folder / f)) << f;
    LibraryTable t;
    ASSERT_TRUE(readLibraryFile(folder / "Pelto Feed Library.sqlite", t, err));
    ASSERT_EQ(names(t), (std::vector<std::string>{"One", "Two"}));
    EXPECT_TRUE(recordIsReadOnly(t, 0));
    ASSERT_TRUE(readLibraryFile(folder / "Pelto Tropical Feed Library.sqlite", t, err));
    EXPECT_TRUE(t.rows.empty());
    EXPECT_EQ(t.firstMissingRequiredColumn(), "") << "an empty library is accepted by its columns";

    // A personal library the user has filled survives the next start.
    {
        FeedLibrary lib;
        ASSERT_TRUE(lib.open(folder / kPersonalLibraryFile, FeedLibrary::Access::ReadWrite));
        FeedClass mine = feedNamed("Mine");
        ASSERT_TRUE(lib.WriteFeedRecord(mine));
    }
    ASSERT_TRUE(ensureBaseLibraries(folder, standard, err));
    ASSERT_TRUE(readLibraryFile(folder / kPersonalLibraryFile, t, err));
    EXPECT_EQ(names(t), std::vector<std::string>{"Mine"});
}

TEST(BaseLibraries, PersonalLibraryFoundByIdentity) {
    ProgramSettings s;
    applyStandardSettings(s, "/home/u");
    s.FeedLibraries.erase(s.FeedLibraries.begin() + 2);  // row 3 gone
    s.FeedLibraries.push_back({"Extra", "extra.sqlite", "/x/", ""});
    const FeedLibraryEntry* personal = personalLibrary(s);
    ASSERT_NE(personal, nullptr);
    EXPECT_EQ(libraryPath(*personal), fs::path("/home/u/Kelmor/Vesk Files/Feed Libraries") / kPersonalLibraryFile);
}

// Read as held, a library is what its file holds: a hot journal or a write-ahead log beside it is
// neither rolled into it nor read over it, and nothing is written, at a path of any spelling.
TEST(FeedLibraryStore, ALibraryReadAsHeldIsWhatItsFileHolds) {
    TempFolder dir;
    const struct Case {
        const char* leaf;
        void (*leave)(const fs::path&);
        std::vector<const char*> tails;
    } cases[] = {
        {"plain.sqlite", feeddb::testing::leaveHotJournal, {"-journal"}},
        {"100% sure? #1 & more.sqlite", feeddb::testing::leaveHotJournal, {"-journal"}},
        {"with a log.sqlite", feeddb::testing::leaveWriteAheadLog, {"-wal", "-shm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaf);
        const fs::path file = dir / c.leaf, copy = dir / "copy.sqlite";
        // What a program that ended mid-write left of an older copy, put beside the library.
        {
            FeedLibrary lib;
            ASSERT_TRUE(lib.create(file)) << lib.error().description;
            std::vector<FeedClass> feeds{feedNamed("A"), feedNamed("B")};
            ASSERT_TRUE(lib.insertFeeds(feeds));
            fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
            std::vector<FeedClass> later{feedNamed("C")};
            ASSERT_TRUE(lib.insertFeeds(later));
        }
        ASSERT_EQ(feeddb::testing::exitStatus(feeddb::testing::spawn([&] {
                      c.leave(copy);
                      return 0;
                  })),
                  0);
        for (const char* tail : c.tails) fs::rename(copy.string() + tail, file.string() + tail);
        const std::string bytes = feeddb::testing::fileBytes(file);
        struct stat st {};
        ASSERT_EQ(lstat(file.c_str(), &st), 0);
        const JudgedFile judged{file, st};
        LibraryTable t;
        LibraryError e;
        ASSERT_TRUE(readLibraryFile(file, t, e, FeedLibrary::IfBusy::Fail, &judged, FeedLibrary::Access::AsHeld))
            << e.description;
        EXPECT_EQ(names(t), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_TRUE(feeddb::testing::fileBytes(file) == bytes) << "nothing rolled back, nothing written";
        for (const char* tail : c.tails) EXPECT_TRUE(fs::exists(file.string() + tail)) << tail << " is left";

        FeedLibrary held;
        ASSERT_TRUE(held.open(file, FeedLibrary::Access::AsHeld, FeedLibrary::IfBusy::Fail, &judged));
        FeedClass mine = feedNamed("Mine");
        EXPECT_FALSE(held.WriteFeedRecord(mine));
        EXPECT_EQ(held.error().number, liberr::kReadOnlyDatabase);
    }
}
