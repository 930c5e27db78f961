// The SQLite store under faults from outside: writers killed mid-save, a second instance saving
// the same name, damaged files and the float values SQLite does not keep by itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "LibraryTestSupport.h"
#include "feeddb/AccessLibrary.h"
#include "feeddb/FeedLibrary.h"
#include "feeddb/LibraryColumns.h"

using namespace vesk;
using namespace vesk::feeddb;
using namespace vesk::feeddb::testing;

namespace {

// A feed whose every number is the stamp, so a record shows at once whether it is one whole
// version or a mixture of two.
FeedClass stamped(const std::string& name, float stamp) {
    FeedClass f = feedNamed(name);
    for (const auto& col : libraryColumns())
        if (col.isNumber()) f.*std::get<float FeedClass::*>(col.field) = stamp;
    return f;
}

bool isWhole(const LibraryTable& t, size_t row) {
    const FeedClass f = feedFromRecord(t, row);
    return f.Cost == f.IsoButyric && f.Cost == f.Ca && f.Cost == f.DM && f.Cost == f.Zn;
}

// Kills a writer only while it stands inside a save: it is frozen, and killed if its journal is
// on disk, else let go on for a moment (a different one each try) and frozen again. False when
// no try found it saving.
bool killInsideSave(pid_t child, const fs::path& file, std::mt19937& rng) {
    for (int attempt = 0; attempt < 5000; ++attempt) {
        kill(child, SIGSTOP);
        int status = 0;
        if (waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status)) break;
        if (!sideFiles(file).empty()) {
            killNow(child);
            return true;
        }
        kill(child, SIGCONT);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 500)(rng)));
    }
    killNow(child);
    return false;
}

}  // namespace

TEST(LibraryCrashes, ListingWorksAfterAWriterIsKilledMidSaveAndLeavesNoSideFiles) {
    // Every round kills the writer inside a save, leaving a hot journal the listing must undo.
    TempFolder dir(Storage::Disk);
    const fs::path file = dir / "personal.sqlite";
    constexpr int kFeeds = 8;
    {
        FeedLibrary lib;
        ASSERT_TRUE(lib.create(file)) << lib.error().description;
        for (int k = 0; k < kFeeds; ++k) {
            FeedClass f = stamped("Crash " + std::to_string(k), 0);
            ASSERT_TRUE(lib.WriteFeedRecord(f)) << lib.error().description;
        }
    }
    std::mt19937 rng(29);
    for (int round = 0; round < 8; ++round) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = spawn([&] {
            FeedLibrary lib;
            if (!lib.open(file, FeedLibrary::Access::ReadWrite)) return 1;
            std::vector<int64_t> ids(kFeeds);
            for (int k = 0; k < kFeeds; ++k)
                if (!lib.findRecord("Crash " + std::to_string(k), ids[static_cast<size_t>(k)])) return 2;
            for (int n = 1;; ++n) {
                FeedClass f = stamped("Crash " + std::to_string(n % kFeeds), static_cast<float>(n));
                lib.WriteFeedRecord(f, ids[static_cast<size_t>(n % kFeeds)]);
                if (n == 1 && write(started[1], "s", 1) != 1) return 3;
            }
        });
        char byte = 0;
        ASSERT_EQ(read(started[0], &byte, 1), 1);
        close(started[0]);
        close(started[1]);
        ASSERT_TRUE(killInsideSave(child, file, rng)) << "round " << round << ": never caught saving";

        LibraryTable table;
        LibraryError error;
        ASSERT_TRUE(readLibraryFile(file, table, error)) << "round " << round << ": " << error.description;
        ASSERT_EQ(table.rows.size(), static_cast<size_t>(kFeeds)) << "round " << round;
        for (size_t r = 0; r < table.rows.size(); ++r) EXPECT_TRUE(isWhole(table, r)) << "round " << round;
        const auto left = sideFiles(file);
        EXPECT_TRUE(left.empty()) << "round " << round << ": a clean listing leaves no side file"
                                  << (left.empty() ? "" : " (" + left[0].filename().string() + ")");
    }
}

TEST(LibraryCrashes, LibrariesOfEveryJournalKindListWithoutSideFiles) {
    TempFolder dir;
    struct Case {
        const char* name;
        const char* pragma;
    } cases[] = {
        {"rollback journal", "PRAGMA journal_mode=DELETE"},
        {"write-ahead log left on by another program", "PRAGMA journal_mode=WAL"},
        {"persistent journal", "PRAGMA journal_mode=TRUNCATE"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir / (std::string(c.name) + ".sqlite");
        {
            FeedLibrary lib;
            ASSERT_TRUE(lib.create(file));
            std::vector<FeedClass> feeds{feedNamed("A"), feedNamed("B")};
            ASSERT_TRUE(lib.insertFeeds(feeds));
        }
        execSql(file, c.pragma);
        LibraryTable table;
        LibraryError error;
        ASSERT_TRUE(readLibraryFile(file, table, error)) << c.name << ": " << error.description;
        EXPECT_EQ(names(table), (std::vector<std::string>{"A", "B"})) << c.name;
        EXPECT_TRUE(sideFiles(file).empty()) << c.name;
    }
}

TEST(LibraryCrashes, AReadOnlyFileStillLists) {
    TempFolder dir;
    const fs::path file = dir / "shared.sqlite";
    {
        FeedLibrary lib;
        ASSERT_TRUE(lib.create(file));
        std::vector<FeedClass> feeds{feedNamed("A")};
        ASSERT_TRUE(lib.insertFeeds(feeds));
    }
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    LibraryTable table;
    LibraryError error;
    EXPECT_TRUE(readLibraryFile(file, table, error)) << error.description;
    EXPECT_EQ(names(table), std::vector<std::string>{"A"});
    FeedLibrary lib;
    ASSERT_TRUE(lib.open(file, FeedLibrary::Access::ReadOnly));
    FeedClass f = feedNamed("B");
    EXPECT_FALSE(lib.WriteFeedRecord(f)) << "a library opened for reading is never written";
    EXPECT_EQ(lib.error().number, liberr::kReadOnlyDatabase);
}

TEST(LibrarySaves, ANewNameAnotherInstanceSavedAfterTheLookUpIsNotReplaced) {
    TempFolder dir;
    const fs::path file = dir / "personal.sqlite";
    {
        FeedLibrary lib;
        ASSERT_TRUE(lib.create(file));
    }
    FeedLibrary first, second;
    ASSERT_TRUE(first.open(file, FeedLibrary::Access::ReadWrite));
    ASSERT_TRUE(second.open(file, FeedLibrary::Access::ReadWrite));
    // Both look the name up and find nothing, so both users are asked about a new feed.
    int64_t id = -1;
    ASSERT_TRUE(first.findRecord("Wet brewers grains", id));
    ASSERT_EQ(id, 0);
    ASSERT_TRUE(second.findRecord("Wet brewers grains", id));
    ASSERT_EQ(id, 0);
    FeedClass mine = feedNamed("Wet brewers grains", 10), theirs = feedNamed("Wet brewers grains", 20);
    ASSERT_TRUE(first.WriteFeedRecord(mine)) << first.error().description;
    EXPECT_FALSE(second.WriteFeedRecord(theirs));
    EXPECT_EQ(second.error().number, liberr::kDuplicateName);
    EXPECT_NE(second.error().description.find("'Wet brewers grains'"), std::string::npos)
        << second.error().description;

    LibraryTable table;
    LibraryError error;
    ASSERT_TRUE(readLibraryFile(file, table, error)) << error.description;
    ASSERT_EQ(names(table), std::vector<std::string>{"Wet brewers grains"});
    EXPECT_EQ(feedFromRecord(table, 0).Cost, 10.0f) << "the first save stands";

    // Asked and agreed, the second replaces the record by its id.
    ASSERT_TRUE(second.findRecord("Wet brewers grains", id));
    ASSERT_TRUE(second.WriteFeedRecord(theirs, id)) << second.error().description;
    ASSERT_TRUE(readLibraryFile(file, table, error));
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(feedFromRecord(table, 0).Cost, 20.0f);
}

TEST(LibrarySaves, ARecordLookedUpIsNeitherReplacedNorDeletedOnceItHoldsAnotherFeed) {
    const struct Case {
        const char* name;
        std::function<void(FeedLibrary& other, int64_t id)> meanwhile;
        std::vector<std::string> left;  // after the replace and the delete were refused
    } cases[] = {
        {"deleted", [](FeedLibrary& o, int64_t id) { ASSERT_TRUE(o.deleteRecord(id, "Hay")); }, {}},
        {"deleted and its number taken",
         [](FeedLibrary& o, int64_t id) {
             ASSERT_TRUE(o.deleteRecord(id, "Hay"));
             std::vector<FeedClass> one{feedNamed("Straw", 5)};
             ASSERT_TRUE(o.insertFeeds(one));
             int64_t straw = 0;
             ASSERT_TRUE(o.findRecord("Straw", straw));
             ASSERT_EQ(straw, id) << "the table hands the number on";
         },
         {"Straw"}},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / (std::string(c.name) + ".sqlite");
        {
            FeedLibrary lib;
            ASSERT_TRUE(lib.create(file));
            std::vector<FeedClass> one{feedNamed("Hay", 1)};
            ASSERT_TRUE(lib.insertFeeds(one));
        }
        FeedLibrary mine, other;
        ASSERT_TRUE(mine.open(file, FeedLibrary::Access::ReadWrite));
        ASSERT_TRUE(other.open(file, FeedLibrary::Access::ReadWrite));
        int64_t id = 0;
        ASSERT_TRUE(mine.findRecord("Hay", id));
        c.meanwhile(other, id);
        FeedClass hay = feedNamed("Hay", 99);
        EXPECT_FALSE(mine.WriteFeedRecord(hay, id));
        EXPECT_EQ(mine.error().number, liberr::kNoCurrentRecord);
        EXPECT_FALSE(mine.deleteRecord(id, "Hay"));
        EXPECT_EQ(mine.error().number, liberr::kNoCurrentRecord);
        LibraryTable table;
        LibraryError error;
        ASSERT_TRUE(readLibraryFile(file, table, error)) << error.description;
        EXPECT_EQ(names(table), c.left);
        if (!c.left.empty()) {
            EXPECT_TRUE(table.rows[0] == recordFromFeed(feedNamed("Straw", 5))) << "the other feed is whole";
        }
    }
}

TEST(LibrarySaves, TwoInstancesSavingOneNewNameMakeOneRecord) {
    TempFolder dir;
    const fs::path file = dir / "personal.sqlite";
    {
        FeedLibrary lib;
        ASSERT_TRUE(lib.create(file));
    }
    for (int round = 0; round < 3; ++round) {
        const std::string name = "Shared feed " + std::to_string(round);
        int ready[2], go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> savers;
        for (int who = 0; who < 2; ++who) {
            savers.push_back(spawn([&, who] {
                FeedLibrary lib;
                int64_t id = -1;
                if (!lib.open(file, FeedLibrary::Access::ReadWrite) || !lib.findRecord(name, id) || id != 0) return 1;
                // Both have looked the name up and found nothing; each now answers "create".
                char byte = 'r';
                if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) return 2;
                FeedClass f = feedNamed(name, 10.0f + static_cast<float>(who));
                if (lib.WriteFeedRecord(f)) return 0;
                return lib.error().number == liberr::kDuplicateName ? 10 : 3;
            }));
        }
        char byte = 0;
        for (int k = 0; k < 2; ++k) ASSERT_EQ(read(ready[0], &byte, 1), 1);
        for (int k = 0; k < 2; ++k) ASSERT_EQ(write(go[1], "g", 1), 1);
        std::vector<int> status;
        for (pid_t p : savers) status.push_back(exitStatus(p));
        for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
        // One save goes through; the other is refused as a name taken meanwhile, never replacing.
        const int winner = status[0] == 0 ? 0 : 1;
        std::vector<int> sorted = status;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 10})) << "round " << round;

        LibraryTable table;
        LibraryError error;
        ASSERT_TRUE(readLibraryFile(file, table, error)) << error.description;
        int records = 0;
        for (const auto& n : names(table)) records += n == name;
        EXPECT_EQ(records, 1) << "round " << round;
        EXPECT_EQ(feedFromRecord(table, static_cast<size_t>(table.findRecord(name))).Cost,
                  10.0f + static_cast<float>(winner))
            << "round " << round << ": the record is the saved one's";
    }
}

TEST(LibrarySaves, AFileListingRefusesIsNotWrittenEither) {
    TempFolder dir;
    const fs::path good = dir / "good.sqlite";
    {
        FeedLibrary lib;
        ASSERT_TRUE(lib.create(good));
        std::vector<FeedClass> feeds;
        for (int k = 0; k < 300; ++k) feeds.push_back(stamped("Feed " + std::to_string(k), 0.37f + static_cast<float>(k)));
        ASSERT_TRUE(lib.insertFeeds(feeds));
    }
    const std::string pristine = fileBytes(good);
    const size_t page = 4096;
    const size_t pages = pristine.size() / page;
    ASSERT_GT(pages, 20u);
    struct Damage {
        const char* name;
        std::string bytes;
    };
    std::vector<Damage> damages;
    {
        std::string b = pristine;
        std::fill(b.begin() + pages / 2 * page, b.begin() + (pages / 2 + 1) * page, 'x');
        damages.push_back({"a page in the middle overwritten", b});
    }
    {
        std::string b = pristine;
        std::fill(b.begin() + pages / 3 * page, b.begin() + (pages / 3 + 2) * page, '\0');
        damages.push_back({"two pages zeroed", b});
    }
    damages.push_back({"cut off at half", pristine.substr(0, pristine.size() / 2 / page * page)});
    {
        std::string b = pristine;
        for (size_t k = pages / 4 * page; k < b.size(); k += 509) b[k] = static_cast<char>(b[k] ^ 0x5A);
        damages.push_back({"bytes flipped all through the data", b});
    }

    int refused = 0;
    for (const auto& d : damages) {
        const fs::path file = dir / (std::string(d.name) + ".sqlite");
        writeBytes(file, d.bytes);
        LibraryTable table;
        LibraryError listing;
        if (readLibraryFile(file, table, listing)) continue;
        ++refused;
        FeedLibrary lib;
        FeedClass f = feedNamed("Saved into damage");
        const bool opened = lib.open(file, FeedLibrary::Access::ReadWrite);
        EXPECT_FALSE(opened && lib.WriteFeedRecord(f)) << d.name << ": stored where no listing can see it";
        EXPECT_EQ(lib.error().number, listing.number) << d.name;
        EXPECT_EQ(lib.error().description, listing.description) << d.name;
        lib.close();
        EXPECT_TRUE(fileBytes(file) == d.bytes) << d.name << ": the refused file is left as it was";
    }
    EXPECT_GE(refused, 3) << "the damages should be ones listing refuses";
}

TEST(LibraryValues, SpecialSinglesReadBackAsWritten) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        float value;
    } cases[] = {
        {"negative zero", -0.0f},
        {"positive infinity", inf},
        {"negative infinity", -inf},
        {"not a number", nan},
        {"negative not a number", -nan},
        {"smallest subnormal", std::numeric_limits<float>::denorm_min()},
        {"largest single", std::numeric_limits<float>::max()},
        {"negative subnormal", -std::numeric_limits<float>::denorm_min()},
    };
    TempFolder dir;
    // Three ways in: a save, the base libraries' insert and a legacy import.
    FeedLibrary saved, inserted;
    ASSERT_TRUE(saved.create(dir / "saved.sqlite"));
    ASSERT_TRUE(inserted.create(dir / "inserted.sqlite"));
    std::vector<FeedClass> feeds;
    LibraryTable legacy;
    for (const auto& col : libraryColumns()) legacy.columns.emplace_back(col.name);
    for (const auto& c : cases) {
        FeedClass f = stamped(c.name, c.value);
        f.Cost = 1.5f;  // one ordinary value beside them
        ASSERT_TRUE(saved.WriteFeedRecord(f)) << saved.error().description;
        feeds.push_back(f);
        legacy.rows.push_back(recordFromFeed(f));
    }
    ASSERT_TRUE(inserted.insertFeeds(feeds));
    LibraryError error;
    ASSERT_TRUE(importLibrary(legacy, dir / "imported.sqlite", error)) << error.description;

    for (const char* leaf : {"saved.sqlite", "inserted.sqlite", "imported.sqlite"}) {
        LibraryTable table;
        ASSERT_TRUE(readLibraryFile(dir / leaf, table, error)) << error.description;
        ASSERT_EQ(table.rows.size(), std::size(cases));
        for (size_t r = 0; r < std::size(cases); ++r) {
            const FeedClass back = feedFromRecord(table, r);
            EXPECT_EQ(back.Cost, 1.5f);
            const float want = cases[r].value;
            for (float got : {back.Ca, back.DM, back.IsoButyric, back.VitE}) {
                if (std::isnan(want)) {
                    EXPECT_TRUE(std::isnan(got)) << leaf << ", " << cases[r].name << ": " << got;
                    EXPECT_EQ(std::signbit(got), std::signbit(want)) << leaf << ", " << cases[r].name;
                } else {
                    EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want))
                        << leaf << ", " << cases[r].name << ": " << got;
                }
            }
        }
    }
}

TEST(LibraryMessages, ADiskFaultIsToldByItsCause) {
    const struct Case {
        const char* name;
        int sqliteCode;
        int systemError;
        std::string cause;
    } cases[] = {
        {"a full disk", SQLITE_FULL, 0, "there is no space left on the disk"},
        {"a write the system refused for space", SQLITE_IOERR_WRITE, ENOSPC,
         "there is no space left on the disk"},
        {"a quota used up", SQLITE_IOERR_WRITE, EDQUOT, "the account's disk quota is used up"},
        {"a folder closed to the account", SQLITE_CANTOPEN, EACCES, "there is no permission to write there"},
        {"an operation not permitted", 0, EPERM, "there is no permission to write there"},
        {"SQLite's own refusal", SQLITE_PERM, 0, "there is no permission to write there"},
        {"a read-only disk", SQLITE_IOERR_WRITE, EROFS, "the disk is read-only"},
        {"a failing disk", SQLITE_IOERR_READ, EIO, "the disk reported a read or write error"},
        {"an input/output error SQLite alone saw", SQLITE_IOERR_FSYNC, 0,
         "the disk reported a read or write error"},
        {"a file that cannot be opened, for no known reason", SQLITE_CANTOPEN, ENOENT, ""},
        {"a damaged file", SQLITE_CORRUPT, 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(diskFaultCause(c.sqliteCode, c.systemError), c.cause) << c.name;
}
