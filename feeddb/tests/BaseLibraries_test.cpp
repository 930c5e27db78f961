// The base libraries the first start makes: whole or not at all, and mended at the next start
// when a crash or something outside the program has spoiled one.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <thread>

#include "FolderHolder.h"
#include "LibraryTestSupport.h"
#include "feeddb/BaseLibraries.h"
#include "feeddb/FeedLibrary.h"
#include "feeddb/LibraryColumns.h"

using namespace vesk;
using namespace vesk::feeddb;
using namespace vesk::feeddb::testing;

namespace {

const char* const kBaseFiles[] = {"Pelto Feed Library.sqlite", "Pelto Tropical Feed Library.sqlite",
                                  "Pelto - Osk Feed Library.sqlite", "Pelto User-Created Feeds Library.sqlite"};

std::vector<FeedClass> standardFeeds() {
    std::vector<FeedClass> feeds;
    for (const char* n : {"Corn silage", "Grass hay", "Soybean meal", "Limestone"}) feeds.push_back(feedNamed(n));
    return feeds;
}

// What a start needs of the four files: each lists as a feed library of the full layout, the
// standard one holds its feeds, and the personal one takes a save.
void expectUsable(const fs::path& folder, const std::string& when) {
    for (const char* leaf : kBaseFiles) {
        LibraryTable t;
        LibraryError e;
        ASSERT_TRUE(readLibraryFile(folder / leaf, t, e)) << when << ", " << leaf << ": " << e.description;
        EXPECT_EQ(t.firstMissingRequiredColumn(), "") << when << ", " << leaf;
        EXPECT_TRUE(t.hasColumn(kFormatProbeColumn)) << when << ", " << leaf;
        if (std::string(leaf) == kStandardLibraryFile) {
            for (const auto& f : standardFeeds()) EXPECT_GE(t.findRecord(f.FeedName), 0) << when << ", " << f.FeedName;
        }
    }
    FeedLibrary personal;
    ASSERT_TRUE(personal.open(folder / kPersonalLibraryFile, FeedLibrary::Access::ReadWrite)) << when;
    FeedClass mine = feedNamed("Mine");
    EXPECT_TRUE(personal.WriteFeedRecord(mine)) << when << ": " << personal.error().description;
}

// Files in the folder other than the four base libraries.
std::vector<std::string> otherFiles(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string leaf = entry.path().filename().string();
        if (std::find(std::begin(kBaseFiles), std::end(kBaseFiles), leaf) == std::end(kBaseFiles)) out.push_back(leaf);
    }
    return out;
}

}  // namespace

TEST(BaseLibraryCreation, AStartKilledWhileMakingThemIsMendedAtTheNext) {
    TempFolder dir;
    const auto feeds = standardFeeds();
    // The kills fall anywhere within the time a whole creation takes here.
    const auto started = std::chrono::steady_clock::now();
    LibraryError scratch;
    ASSERT_TRUE(ensureBaseLibraries(dir / "timing", feeds, scratch));
    const auto creation = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    std::mt19937 rng(2);
    int interrupted = 0;
    for (int round = 0; round < 25; ++round) {
        const fs::path folder = dir / ("start " + std::to_string(round));
        const pid_t child = spawn([&] {
            LibraryError e;
            return ensureBaseLibraries(folder, feeds, e) ? 0 : 1;
        });
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<long>(0, creation.count() * 3 / 2)(rng)));
        killNow(child);
        int present = 0;
        for (const char* leaf : kBaseFiles) present += fs::exists(folder / leaf);
        interrupted += present < 4;

        std::vector<std::string> log;
        LibraryError error;
        ASSERT_TRUE(ensureBaseLibraries(folder, feeds, error, [&](const std::string& line) { log.push_back(line); }))
            << error.description;
        expectUsable(folder, "round " + std::to_string(round));
        EXPECT_TRUE(otherFiles(folder).empty()) << "round " << round << ": nothing half-made is left beside them: "
                                                << (otherFiles(folder).empty() ? "" : otherFiles(folder).front());
        EXPECT_TRUE(log.empty()) << "round " << round << ": " << (log.empty() ? "" : log.front());
    }
    EXPECT_GT(interrupted, 0) << "no kill landed inside the creation, so nothing was proved";
}

TEST(BaseLibraryCreation, ASpoiledBaseLibraryIsSetAsideAndMadeAnew) {
    const struct Case {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> spoil;
    } cases[] = {
        {"an empty file", kStandardLibraryFile, [](const fs::path& f) { writeBytes(f, ""); }},
        {"a letter", "Pelto Tropical Feed Library.sqlite",
         [](const fs::path& f) { writeBytes(f, "Dear farmer,\n" + std::string(5000, 'x')); }},
        {"another program's database", "Pelto - Osk Feed Library.sqlite",
         [](const fs::path& f) {
             fs::remove(f);
             execSql(f, "CREATE TABLE recipes (name TEXT)");
         }},
        {"a table without the feed columns", kPersonalLibraryFile,
         [](const fs::path& f) {
             fs::remove(f);
             execSql(f, "CREATE TABLE \"Feed Library\" (\"Feed Name\" TEXT)");
         }},
        {"a standard library without one of its feeds", kStandardLibraryFile,
         [](const fs::path& f) { execSql(f, "DELETE FROM \"Feed Library\" WHERE \"Feed Name\" = 'Grass hay'"); }},
    };
    TempFolder dir;
    const auto feeds = standardFeeds();
    for (const auto& c : cases) {
        const fs::path folder = dir / c.name;
        LibraryError error;
        ASSERT_TRUE(ensureBaseLibraries(folder, feeds, error)) << error.description;
        c.spoil(folder / c.file);
        const std::string spoiled = fileBytes(folder / c.file);

        std::vector<std::string> log;
        ASSERT_TRUE(ensureBaseLibraries(folder, feeds, error, [&](const std::string& line) { log.push_back(line); }))
            << c.name << ": " << error.description;
        expectUsable(folder, c.name);

        const auto others = otherFiles(folder);
        ASSERT_EQ(others.size(), 1u) << c.name << ": the spoiled file is kept under a dated name";
        const std::string stem = fs::path(c.file).stem().string();
        EXPECT_EQ(others[0].rfind(stem + " (", 0), 0u) << others[0];
        EXPECT_TRUE(others[0].ends_with(".sqlite")) << others[0];
        EXPECT_TRUE(fileBytes(folder / others[0]) == spoiled) << c.name << ": set aside as it was";
        ASSERT_EQ(log.size(), 1u) << c.name;
        EXPECT_NE(log[0].find(c.file), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(others[0]), std::string::npos) << log[0];
    }
}

TEST(BaseLibraryCreation, GoodAndBusyLibrariesAreLeftAlone) {
    TempFolder dir;
    const auto feeds = standardFeeds();
    const fs::path folder = dir / "libs";
    LibraryError error;
    ASSERT_TRUE(ensureBaseLibraries(folder, feeds, error));
    {
        FeedLibrary lib;
        ASSERT_TRUE(lib.open(folder / kPersonalLibraryFile, FeedLibrary::Access::ReadWrite));
        FeedClass mine = feedNamed("Kept");
        ASSERT_TRUE(lib.WriteFeedRecord(mine));
    }
    // Another instance is writing the personal library while this one starts.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((folder / kPersonalLibraryFile).c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    });
    std::vector<std::string> log;
    const bool ok = ensureBaseLibraries(folder, feeds, error, [&](const std::string& line) { log.push_back(line); });
    release.join();
    sqlite3_close(holder);
    EXPECT_TRUE(ok) << error.description;
    EXPECT_TRUE(log.empty()) << (log.empty() ? "" : log.front());
    EXPECT_TRUE(otherFiles(folder).empty());
    LibraryTable t;
    ASSERT_TRUE(readLibraryFile(folder / kPersonalLibraryFile, t, error));
    EXPECT_EQ(names(t), std::vector<std::string>{"Kept"});
}

TEST(BaseLibraryCreation, ALibraryAnotherStartMadeMeanwhileCountsAsMade) {
    TempFolder dir;
    const fs::path target = dir / kStandardLibraryFile;
    // The other start finishes its file while this one fills its own.
    LibraryError error;
    const bool made = buildLibraryFile(
        target,
        [&](FeedLibrary&) {
            LibraryError theirs;
            return buildLibraryFile(target, [](FeedLibrary&) { return true; }, false, theirs);
        },
        false, error);
    EXPECT_FALSE(made);
    EXPECT_EQ(error.number, 3204) << error.description;
    EXPECT_EQ(error.description, "Database '" + target.string() + "' already exists.");
    EXPECT_TRUE(otherFiles(dir.path()).empty()) << "this start's half is gone";
}

TEST(BaseLibraryCreation, TwoStartsAtTheSameMomentBothUseTheLibrariesOneMade) {
    TempFolder dir;
    const auto feeds = standardFeeds();
    for (int round = 0; round < 20; ++round) {
        const fs::path folder = dir / ("empty " + std::to_string(round));
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> starts;
        for (int who = 0; who < 3; ++who)
            starts.push_back(spawn([&] {
                char byte = 0;
                if (read(go[0], &byte, 1) != 1) return 2;
                LibraryError e;
                if (ensureBaseLibraries(folder, feeds, e)) return 0;
                std::fprintf(stderr, "%s\n", e.description.c_str());
                return 1;
            }));
        ASSERT_EQ(write(go[1], "ggg", 3), 3);
        for (pid_t p : starts) EXPECT_EQ(exitStatus(p), 0) << "round " << round;
        close(go[0]);
        close(go[1]);
        expectUsable(folder, "round " + std::to_string(round));
        EXPECT_TRUE(otherFiles(folder).empty()) << "round " << round;
    }
}

TEST(BaseLibraryCreation, StartsAtOnceOverASpoiledLibrarySetItAsideOnceAndUseTheNewOne) {
    TempFolder dir;
    const auto feeds = standardFeeds();
    const std::string spoiled = "Dear farmer,\n" + std::string(5000, 'x');
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path folder = dir / ("spoiled " + std::to_string(round));
        LibraryError error;
        ASSERT_TRUE(ensureBaseLibraries(folder, feeds, error)) << error.description;
        writeBytes(folder / kStandardLibraryFile, spoiled);
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (int who = 0; who < 3; ++who)
            children.push_back(spawn([&] {
                char byte = 0;
                if (read(go[0], &byte, 1) != 1) return 100;
                LibraryError e;
                int told = 0;
                if (!ensureBaseLibraries(folder, feeds, e, {}, [&](const std::string&) { ++told; })) return 101;
                return told;
            }));
        ASSERT_EQ(write(go[1], "ggg", 3), 3);
        int told = 0;
        for (pid_t p : children) {
            const int status = exitStatus(p);
            EXPECT_LE(status, 1) << "a start failed";
            told += status;
        }
        close(go[0]);
        close(go[1]);
        EXPECT_EQ(told, 1) << "only the start that set the spoiled file aside says so";
        const auto others = otherFiles(folder);
        ASSERT_EQ(others.size(), 1u) << "only the spoiled file is set aside";
        EXPECT_TRUE(fileBytes(folder / others[0]) == spoiled) << others[0];
        expectUsable(folder, "round " + std::to_string(round));
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(BaseLibraryCreation, AFolderAnotherProgramHoldsHoldsUpOnlyAStartThatMustMendALibrary) {
    const std::string spoiled = "Dear farmer,\n" + std::string(5000, 'x');
    enum class Waiter { None, StopsAtOnce, WaitsWhileTheHolderLetsGo };
    const struct Case {
        const char* name;
        bool spoil;
        Waiter waiter;
        bool made;
        int waits;
    } cases[] = {
        {"whole libraries, a start that may wait", false, Waiter::StopsAtOnce, true, 0},
        {"whole libraries, a start that may not", false, Waiter::None, true, 0},
        {"a spoiled library, the user stops waiting", true, Waiter::StopsAtOnce, false, 1},
        {"a spoiled library, the holder lets go", true, Waiter::WaitsWhileTheHolderLetsGo, true, 1},
    };
    TempFolder dir;
    const auto feeds = standardFeeds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / c.name;
        LibraryError error;
        ASSERT_TRUE(ensureBaseLibraries(folder, feeds, error)) << error.description;
        if (c.spoil) writeBytes(folder / kStandardLibraryFile, spoiled);
        ProcessHolder holder(folder, false);

        std::vector<std::string> waits, told;
        FolderWaiter wait;
        if (c.waiter != Waiter::None)
            wait = [&](const FolderWait& w) {
                waits.push_back(w.text);
                if (c.waiter == Waiter::StopsAtOnce) return false;
                holder.letGo();
                while (!w.over()) {
                    pollfd p{w.descriptor, POLLIN, 0};
                    poll(&p, 1, -1);
                }
                return true;
            };
        const bool made = ensureBaseLibraries(
            folder, feeds, error, {}, [&](const std::string& t) { told.push_back(t); }, wait);
        EXPECT_EQ(made, c.made) << error.description;
        ASSERT_EQ(static_cast<int>(waits.size()), c.waits);
        const std::string holds = "Another program holds the feed library folder '" + folder.string() + "'";
        if (c.waits) {
            EXPECT_NE(waits[0].find(holds), std::string::npos) << waits[0];
        }
        if (!c.made) {
            EXPECT_EQ(error.number, liberr::kDiskError);
            EXPECT_NE(error.description.find(holds), std::string::npos) << error.description;
            EXPECT_TRUE(fileBytes(folder / kStandardLibraryFile) == spoiled) << "nothing is touched";
            EXPECT_TRUE(otherFiles(folder).empty());
            EXPECT_TRUE(told.empty());
            continue;
        }
        expectUsable(folder, c.name);
        EXPECT_EQ(otherFiles(folder).size(), c.spoil ? 1u : 0u)
            << "the spoiled library set aside, nothing else";
        EXPECT_EQ(told.size(), c.spoil ? 1u : 0u);
    }
}
