// The base libraries the first start makes: whole or not at all, and mended at the next start
// when a crash or something outside the program has spoiled one.
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include "FolderHolder.h"
#include "LibraryTestSupport.h"
#include "OtherAccounts.h"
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
    // Another instance is writing the personal library while this one starts. It also holds the
    // folder, so the start says when it has met the busy library: it found a library it could not
    // read whole and waits for its turn. Only then does the other instance let go of the folder,
    // and of the library or not. A library still held is waited for once more, in view, and then
    // left as it is.
    const struct Case {
        const char* name;
        bool libraryLetGo;
        int libraryWaits;
    } cases[] = {
        {"the library let go while the start waits", true, 0},
        {"the library held until the start is done", false, 1},
    };
    TempFolder dir;
    const auto feeds = standardFeeds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / c.name;
        LibraryError error;
        ASSERT_TRUE(ensureBaseLibraries(folder, feeds, error));
        {
            FeedLibrary lib;
            ASSERT_TRUE(lib.open(folder / kPersonalLibraryFile, FeedLibrary::Access::ReadWrite));
            FeedClass mine = feedNamed("Kept");
            ASSERT_TRUE(lib.WriteFeedRecord(mine));
        }
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open((folder / kPersonalLibraryFile).c_str(), &writer), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        ThreadHolder holder(folder);
        int folderWaits = 0;
        std::vector<std::string> libraryWaits;
        std::vector<std::string> log;
        const bool ok = ensureBaseLibraries(
            folder, feeds, error, [&](const std::string& line) { log.push_back(line); }, {},
            [&](const FolderWait& w) {
                if (w.text.find("Another program holds the feed library folder") == 0) {
                    ++folderWaits;
                    if (c.libraryLetGo) {
                        EXPECT_EQ(sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
                    }
                    holder.letGo();
                } else {
                    libraryWaits.push_back(w.text);
                }
                while (!w.over()) {
                    pollfd p{w.descriptor, POLLIN, 0};
                    poll(&p, 1, -1);
                }
                return true;
            });
        sqlite3_close(writer);
        ASSERT_EQ(folderWaits, 1) << "the start met the library busy";
        ASSERT_EQ(static_cast<int>(libraryWaits.size()), c.libraryWaits);
        for (const auto& text : libraryWaits)
            EXPECT_EQ(
                text.rfind("Another program is using the feed library '" + std::string(kPersonalLibraryFile) +
                               "' in the folder '" + folder.string() + "'.",
                           0),
                0u)
                << text;
        EXPECT_TRUE(ok) << error.description;
        EXPECT_TRUE(log.empty()) << (log.empty() ? "" : log.front());
        EXPECT_TRUE(otherFiles(folder).empty());
        LibraryTable t;
        ASSERT_TRUE(readLibraryFile(folder / kPersonalLibraryFile, t, error));
        EXPECT_EQ(names(t), std::vector<std::string>{"Kept"});
    }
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
            EXPECT_EQ(error.number, liberr::kInUse);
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

TEST(BaseLibraryCreation, ALibraryThatDoesNotReadWholeIsLookedAtAgainUnderTheLock) {
    // Another program holds the folder and the user stops waiting at once: a start that waits has
    // judged a library not whole, and its failure names that library alone, with what was left
    // undone with it.
    const struct Case {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> spoil;
        const char* undone;
    } cases[] = {
        // In the middle of another start's mend, between its setting aside and its making.
        {"gone", kStandardLibraryFile, [](const fs::path& f) { fs::remove(f); }, "made"},
        {"in use for writing", kPersonalLibraryFile, [](const fs::path&) {}, "checked"},
        {"a letter", "Pelto Tropical Feed Library.sqlite",
         [](const fs::path& f) { writeBytes(f, "Dear farmer,"); }, "mended"},
    };
    TempFolder dir;
    const auto feeds = standardFeeds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / c.name;
        LibraryError error;
        ASSERT_TRUE(ensureBaseLibraries(folder, feeds, error)) << error.description;
        c.spoil(folder / c.file);
        sqlite3* writer = nullptr;
        if (std::string(c.name) == "in use for writing") {
            ASSERT_EQ(sqlite3_open((folder / c.file).c_str(), &writer), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        ProcessHolder holder(folder, false);
        int waits = 0;
        const bool made = ensureBaseLibraries(folder, feeds, error, {}, {}, [&](const FolderWait&) {
            ++waits;
            return false;
        });
        if (writer) sqlite3_close(writer);
        EXPECT_FALSE(made);
        EXPECT_EQ(waits, 1) << "the start took its turn";
        EXPECT_EQ(error.description.rfind(
                      "The feed library '" + std::string(c.file) + "' could not be " + c.undone +
                          ".\r\n\r\nAnother program holds the feed library folder '" + folder.string() + "'",
                      0),
                  0u)
            << error.description;
    }
}

TEST(BaseLibraryCreation, AStartThatCannotLockSaysWhyAndHowToSetItRightAndMendsNothing) {
    TempFolder dir;
    const auto feeds = standardFeeds();
    const std::string spoiled = "Dear farmer,\n" + std::string(5000, 'x');
    const struct Case {
        const char* name;
        std::function<void(const fs::path& home, const fs::path& folder)> prepare;
        // why, and after what was mended (if anything was to be), how to set it right
        std::function<std::pair<std::string, std::string>(const fs::path& home)> said;
    } cases[] = {
        {"a file in the place of a part of the lock path",
         [](const fs::path& h, const fs::path&) { writeBytes(h / ".local", "x"); },
         [](const fs::path& h) {
             const std::string p = (h / ".local").string();
             return std::pair{
                 "'" + p + "' is not a folder",
                 "Move it out of the way, then start Vesk again.  This command does it:\r\n\r\nmv -n '" + p +
                     "' '" + p + ".old'"};
         }},
        {"a part of the lock path others may write in",
         [](const fs::path& h, const fs::path&) {
             fs::create_directories(h / ".local");
             fs::permissions(h / ".local", fs::perms::all);
         },
         [](const fs::path& h) {
             const std::string p = (h / ".local").string();
             return std::pair{"other accounts may write in the folder '" + p + "'",
                              "Take their write permission away, then start Vesk again.  This command does "
                              "it:\r\n\r\nchmod o-w '" +
                                  p + "'"};
         }},
        {"a home others may write in, with a file in the place of a part of the lock path",
         [](const fs::path& h, const fs::path&) {
             writeBytes(h / ".local", "x");
             fs::permissions(h, fs::perms::owner_all | fs::perms::others_all);
         },
         [](const fs::path& h) {
             return std::pair{"other accounts may write in the folder '" + h.string() + "'; '" +
                                  (h / ".local").string() + "' is not a folder",
                              "Set them all right, then start Vesk again.  This command does the first part, "
                              "and the next start gives the rest:\r\n\r\nchmod o-w '" +
                                  h.string() + "'"};
         }},
        {"a link out of the home into a folder every account shares",
         [&](const fs::path& h, const fs::path&) {
             fs::create_directories(dir / "elsewhere");
             fs::permissions(dir / "elsewhere", fs::perms::owner_all);
             fs::create_directory_symlink(dir / "elsewhere", h / ".local");
         },
         [&](const fs::path& h) {
             const std::string link = (h / ".local").string(), to = (dir / "elsewhere").string();
             return std::pair{"the link '" + link + "' leads out of your home to '" + to +
                                  "', where other accounts may write in the folder '" +
                                  dir.path().parent_path().string() + "'",
                              "Put a folder of your own in the link's place (only the link is removed: the "
                              "files in '" +
                                  to + "' stay there, untouched), then start Vesk again.  This command does "
                                       "it:\r\n\r\nrm '" +
                                  link + "' && mkdir -m 700 '" + link + "'"};
         }},
        {"a link in the place of the lock file",
         [](const fs::path& h, const fs::path& folder) {
             FolderLock once(h);
             ASSERT_EQ(once.tryLock(folder), FolderLock::Outcome::Locked);
             once.unlock();
             const fs::path lockFile = fs::directory_iterator(h / ".local/state/vesk")->path();
             fs::remove(lockFile);
             fs::create_symlink(h / "elsewhere", lockFile);
         },
         [](const fs::path& h) {
             const std::string p = fs::directory_iterator(h / ".local/state/vesk")->path().string();
             return std::pair{
                 "'" + p + "' is a link, not a file",
                 "Remove the link, then start Vesk again.  This command does it:\r\n\r\nrm '" + p + "'"};
         }},
    };
    // What the start found: "Nothing there was mended" is said only where there was something to mend.
    const struct Finding {
        const char* name;
        std::function<void(const fs::path& library)> make;
        const char* heading;
        bool toMend;
    } findings[] = {
        {"a spoiled library", [&](const fs::path& f) { writeBytes(f, spoiled); },
         "The feed library 'Pelto Feed Library.sqlite' could not be mended.", true},
        {"a missing library", [](const fs::path& f) { fs::remove(f); },
         "The feed library 'Pelto Feed Library.sqlite' could not be made.", false},
    };
    for (const auto& c : cases)
        for (const auto& found : findings) {
            SCOPED_TRACE(std::string(c.name) + ", " + found.name);
            const std::string tag = std::string(c.name) + ", " + found.name;
            const fs::path home = dir / ("home with " + tag);
            fs::create_directories(home);
            fs::permissions(home, fs::perms::owner_all);
            const fs::path folder = dir / ("libraries with " + tag);
            LibraryError error;
            ASSERT_TRUE(ensureBaseLibraries(folder, feeds, error)) << error.description;
            c.prepare(home, folder);
            std::vector<std::string> log, told;
            const auto start = [&] {
                return ensureBaseLibraries(
                    folder, feeds, error, [&](const std::string& l) { log.push_back(l); },
                    [&](const std::string& t) { told.push_back(t); }, {}, home);
            };
            EXPECT_TRUE(start()) << "whole libraries need no lock: " << error.description;
            EXPECT_TRUE(log.empty());

            found.make(folder / kStandardLibraryFile);
            const std::string before = fileBytes(folder / kStandardLibraryFile);
            EXPECT_FALSE(start());
            EXPECT_EQ(error.number, liberr::kDiskError);
            const auto [why, advice] = c.said(home);
            EXPECT_EQ(error.description, std::string(found.heading) +
                                             "\r\n\r\nVesk could not lock the feed library folder '" +
                                             folder.string() + "' against its other starts: " + why + ".  " +
                                             (found.toMend ? "Nothing there was mended.  " : "") + advice);
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0], "The feed library folder \"" + folder.string() + "\" could not be locked: " +
                                  why + (found.toMend ? "; nothing there was mended." : "."));
            EXPECT_TRUE(told.empty());
            EXPECT_EQ(fileBytes(folder / kStandardLibraryFile), before) << "nothing is touched";
            EXPECT_EQ(fs::exists(folder / kStandardLibraryFile), found.toMend);
            EXPECT_TRUE(otherFiles(folder).empty());
            // The libraries the user has are there as they were, to be listed and read.
            for (const char* leaf : kBaseFiles) {
                if (std::string(leaf) == kStandardLibraryFile) continue;
                LibraryTable t;
                EXPECT_TRUE(readLibraryFile(folder / leaf, t, error)) << leaf << ": " << error.description;
            }
        }
}

TEST(BaseLibraryCreation, LibrariesInUseAreWaitedForOnceAllTogetherAndInView) {
    // Another program writes two of the libraries and keeps them. The personal library, read as
    // SQLite reads any library, is waited for once, in view, and left as it is when the user stops
    // waiting or when it is let go; the tropical one, read as its file holds it, is never waited
    // for.
    TempFolder dir;
    const auto feeds = standardFeeds();
    const char* held[] = {"Pelto Tropical Feed Library.sqlite", kPersonalLibraryFile};
    for (const bool letGo : {false, true}) {
        SCOPED_TRACE(letGo ? "let go while the start waits" : "the user stops waiting");
        const fs::path folder = dir / (letGo ? "let go" : "stopped");
        LibraryError error;
        ASSERT_TRUE(ensureBaseLibraries(folder, feeds, error)) << error.description;
        std::vector<sqlite3*> writers;
        for (const char* leaf : held) {
            writers.push_back(nullptr);
            ASSERT_EQ(sqlite3_open((folder / leaf).c_str(), &writers.back()), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(writers.back(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        std::vector<std::string> waits, log, told;
        const bool ok = ensureBaseLibraries(
            folder, feeds, error, [&](const std::string& l) { log.push_back(l); },
            [&](const std::string& t) { told.push_back(t); },
            [&](const FolderWait& w) {
                waits.push_back(w.text);
                if (!letGo) return false;
                for (sqlite3* writer : writers)
                    EXPECT_EQ(sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
                while (!w.over()) {
                    pollfd p{w.descriptor, POLLIN, 0};
                    poll(&p, 1, -1);
                }
                return true;
            });
        for (sqlite3* writer : writers) sqlite3_close(writer);
        EXPECT_TRUE(ok) << error.description;
        ASSERT_EQ(waits.size(), 1u) << "one wait for every library in use";
        EXPECT_EQ(waits[0],
                  "Another program is using the feed library '" + std::string(held[1]) + "' in the folder '" +
                      folder.string() +
                      "'.  Vesk waits up to 2 seconds for it to let go, then checks the library; if it is still "
                      "in use then, it is left as it is, unchecked.\r\n\r\n"
                      "Stop waiting to go on without checking it.");
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_TRUE(told.empty()) << told.front();
        EXPECT_TRUE(otherFiles(folder).empty());
        expectUsable(folder, letGo ? "let go" : "stopped");
    }
}

TEST(BaseLibraryCreation, ALibraryGoneWhileItIsJudgedIsLookedAtAgain) {
    // Another program moves the standard library away and back without end, as a mend does when it
    // finds another file in the place of the one it judged. Each start judges it gone, there, or
    // gone while it is read.
    TempFolder dir;
    const auto feeds = standardFeeds();
    const fs::path away = dir / "away.sqlite";
    const auto moving = [&](const fs::path& library, const std::function<void()>& starts) {
        std::atomic<bool> stop{false};
        std::thread mover([&] {
            while (!stop) {
                ::rename(library.c_str(), away.c_str());
                ::rename(away.c_str(), library.c_str());
            }
        });
        starts();
        stop = true;
        mover.join();
    };
    constexpr int kStarts = 200;
    {
        SCOPED_TRACE("a spoiled library, the lock refused");
        // Never whole, so every start needs the lock, which it cannot have: none may say "ok".
        const fs::path folder = dir / "spoiled", home = dir / "home";
        LibraryError error;
        ASSERT_TRUE(ensureBaseLibraries(folder, feeds, error)) << error.description;
        writeBytes(folder / kStandardLibraryFile, "Dear farmer,");
        fs::create_directories(home);
        fs::permissions(home, fs::perms::owner_all);
        writeBytes(home / ".local", "x");
        moving(folder / kStandardLibraryFile, [&] {
            for (int round = 0; round < kStarts && !::testing::Test::HasFailure(); ++round) {
                std::vector<std::string> log, told;
                EXPECT_FALSE(ensureBaseLibraries(
                    folder, feeds, error, [&](const std::string& l) { log.push_back(l); },
                    [&](const std::string& t) { told.push_back(t); }, {}, home))
                    << "round " << round << ": a library never whole is never passed over";
                ASSERT_EQ(log.size(), 1u) << "round " << round << ": " << log.front();
                EXPECT_NE(log[0].find("could not be locked"), std::string::npos) << log[0];
                EXPECT_TRUE(told.empty()) << "round " << round << ": " << told.front();
            }
        });
        EXPECT_EQ(fileBytes(folder / kStandardLibraryFile), "Dear farmer,") << "nothing was mended";
    }
    {
        SCOPED_TRACE("a whole library, the lock taken");
        // A start that finds it gone looks again under the lock, and finds nothing to tell.
        const fs::path folder = dir / "whole";
        LibraryError error;
        ASSERT_TRUE(ensureBaseLibraries(folder, feeds, error)) << error.description;
        moving(folder / kStandardLibraryFile, [&] {
            for (int round = 0; round < kStarts && !::testing::Test::HasFailure(); ++round) {
                std::vector<std::string> log, told;
                EXPECT_TRUE(ensureBaseLibraries(
                    folder, feeds, error, [&](const std::string& l) { log.push_back(l); },
                    [&](const std::string& t) { told.push_back(t); }))
                    << "round " << round << ": " << error.description;
                EXPECT_TRUE(log.empty()) << "round " << round << ": " << log.front();
                EXPECT_TRUE(told.empty()) << "round " << round << ": " << told.front();
            }
        });
        expectUsable(folder, "after the moves");
        EXPECT_TRUE(otherFiles(folder).empty());
    }
}

// A hot journal beside the standard library, the user's own as a crash mid-write leaves it: the
// file holds the new pages (every feed's dry matter 1), the journal the old ones. A base library is
// only ever made new and moved into place, so no journal is ever its own: in a folder closed to
// other accounts as in one others may write in, the start reads what the file holds and leaves the
// journal as it is.
TEST(BaseLibraryCreation, AJournalBesideABaseLibraryIsNeverRolledIntoItWhateverItsFolder) {
    TempFolder dir;
    const auto feeds = standardFeeds();
    const struct Case {
        const char* name;
        fs::perms folderMode;
    } cases[] = {
        {"a folder closed to other accounts", fs::perms(0755)},
        {"a folder others may write in", fs::perms(0777)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / c.name, library = folder / kStandardLibraryFile;
        LibraryError error;
        ASSERT_TRUE(ensureBaseLibraries(folder, feeds, error)) << error.description;
        const auto dryMatter = [&] {
            const fs::path copy = dir / "copy.sqlite";
            fs::copy_file(library, copy, fs::copy_options::overwrite_existing);
            LibraryTable t;
            EXPECT_TRUE(readLibraryFile(copy, t, error)) << error.description;
            fs::remove(copy);
            std::string out;
            for (size_t r = 0; r < t.rows.size(); ++r) out += valueText(*t.value(r, "DM (%AF)")) + " ";
            return out;
        };
        const std::string before = dryMatter();
        // The old pages in a journal, the new ones in the file.
        const fs::path old = dir / "old.sqlite";
        fs::copy_file(library, old, fs::copy_options::overwrite_existing);
        ASSERT_EQ(exitStatus(spawn([&] {
                      leaveHotJournal(old);
                      return 0;
                  })),
                  0);
        execSql(library, "UPDATE \"Feed Library\" SET \"DM (%AF)\" = 1");
        const std::string crashed = dryMatter();
        ASSERT_NE(crashed, before);
        fs::rename(old.string() + "-journal", library.string() + "-journal");
        fs::permissions(folder, c.folderMode);

        std::vector<std::string> told;
        EXPECT_TRUE(ensureBaseLibraries(folder, feeds, error, {}, [&](const std::string& t) { told.push_back(t); }))
            << error.description;
        EXPECT_EQ(dryMatter(), crashed);
        EXPECT_TRUE(fs::exists(library.string() + "-journal"));
        for (const auto& t : told) EXPECT_EQ(t.find(kStandardLibraryFile), std::string::npos) << t;
        EXPECT_EQ(otherFiles(folder).size(), 1u) << "nothing set aside";
    }
}

TEST(BaseLibraryCreation, SettingAsideNeverReplacesAFileAndMovesOnlyTheFileJudged) {
    TempFolder dir;
    const fs::path path = dir / kPersonalLibraryFile;
    const auto judge = [](const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(lstat(p.c_str(), &st), 0);
        return st;
    };
    // Every dated name of this second and the next is taken already.
    writeBytes(path, "mine");
    const std::time_t now = std::time(nullptr);
    std::vector<fs::path> taken;
    for (std::time_t t : {now, now + 1}) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
        for (const char* n : {"", " 2"}) {
            taken.push_back(dir / (std::string("Pelto User-Created Feeds Library (set aside ") + stamp + n + ").sqlite"));
            writeBytes(taken.back(), "earlier " + taken.back().filename().string());
        }
    }
    fs::path aside;
    std::error_code ec;
    ASSERT_EQ(setLibraryAside(path, judge(path), aside, ec), SetAside::Moved) << ec.message();
    for (const auto& t : taken) EXPECT_EQ(fileBytes(t), "earlier " + t.filename().string()) << "kept: " << t;
    EXPECT_EQ(std::find(taken.begin(), taken.end(), aside), taken.end()) << aside;
    EXPECT_EQ(fileBytes(aside), "mine");
    EXPECT_FALSE(fs::exists(path));

    // Another file took the library's place after it was judged, or the library is gone.
    writeBytes(path, "judged");
    const struct stat judged = judge(path);
    writeBytes(dir / "other", "not judged");
    fs::rename(dir / "other", path);
    const auto before = otherFiles(dir.path()).size();
    EXPECT_EQ(setLibraryAside(path, judged, aside, ec), SetAside::Changed);
    EXPECT_EQ(fileBytes(path), "not judged") << "left in its place";
    EXPECT_EQ(otherFiles(dir.path()).size(), before);
    fs::remove(path);
    EXPECT_EQ(setLibraryAside(path, judged, aside, ec), SetAside::Changed);
    EXPECT_EQ(otherFiles(dir.path()).size(), before);
}

TEST(BaseLibraryCreation, StartsWithoutACommonLockSettingTheSameLibraryAsideKeepItsFeeds) {
    // Each start keeps its lock below a home of its own, so none waits for another: the spoiled
    // library (of the older layout, holding the user's feeds) is judged by all at once.
    TempFolder dir;
    const auto feeds = standardFeeds();
    std::vector<fs::path> homes;
    for (int who = 0; who < 3; ++who) {
        homes.push_back(dir / ("home " + std::to_string(who)));
        fs::create_directories(homes.back());
        fs::permissions(homes.back(), fs::perms::owner_all);
    }
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path folder = dir / ("spoiled " + std::to_string(round));
        LibraryError error;
        ASSERT_TRUE(ensureBaseLibraries(folder, feeds, error)) << error.description;
        const fs::path personal = folder / kPersonalLibraryFile;
        fs::remove(personal);
        execSql(personal, "CREATE TABLE \"Feed Library\" (\"Feed Name\" TEXT)");
        execSql(personal, "INSERT INTO \"Feed Library\" VALUES ('Mine 1'), ('Mine 2'), ('Mine 3')");
        const std::string users = fileBytes(personal);
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (const auto& home : homes)
            children.push_back(spawn([&] {
                char byte = 0;
                if (read(go[0], &byte, 1) != 1) return 2;
                LibraryError e;
                return ensureBaseLibraries(folder, feeds, e, {}, {}, {}, home) ? 0 : 1;
            }));
        ASSERT_EQ(write(go[1], "ggg", 3), 3);
        for (pid_t p : children) EXPECT_EQ(exitStatus(p), 0);
        close(go[0]);
        close(go[1]);
        int kept = 0;
        for (const auto& leaf : otherFiles(folder)) kept += fileBytes(folder / leaf) == users;
        EXPECT_EQ(kept, 1) << "the user's feeds are kept in one file set aside";
        expectUsable(folder, "round " + std::to_string(round));
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(BaseLibraryCreation, AStartJudgesOnlyTheFileItLookedAtWhileItsPlaceIsTurned) {
    // Another program swaps the standard library's place, as fast as it can, with a link to a
    // spoiled file, and makes a new link where one was set aside. A start reads only the file it
    // looked at: the link it looks at is set aside as the spoiled library it leads to, and the
    // whole library is never taken for the spoiled file and set aside.
    TempFolder dir;
    const auto feeds = standardFeeds();
    const fs::path folder = dir / "libraries", home = dir / "home", spoiled = dir / "spoiled.sqlite";
    LibraryError error;
    ASSERT_TRUE(ensureBaseLibraries(folder, feeds, error)) << error.description;
    fs::create_directories(home);
    fs::permissions(home, fs::perms::owner_all);
    writeBytes(spoiled, "Dear farmer,");
    const fs::path library = folder / kStandardLibraryFile, other = folder / "turned.sqlite";
    struct stat whole {};
    ASSERT_EQ(lstat(library.c_str(), &whole), 0);
    const auto isWhole = [&](const fs::path& p) {
        struct stat st {};
        return lstat(p.c_str(), &st) == 0 && st.st_dev == whole.st_dev && st.st_ino == whole.st_ino;
    };
    std::atomic<bool> stop{false};
    std::thread turner([&] {
        while (!stop) turnPlace(library, other, spoiled, whole);
    });
    std::vector<std::string> told;
    for (int start = 0; start < 300; ++start)
        ensureBaseLibraries(
            folder, feeds, error, {}, [&](const std::string& t) { told.push_back(t); }, {}, home);
    stop = true;
    turner.join();
    EXPECT_EQ(fileBytes(spoiled), "Dear farmer,") << "the file a link leads to is left as it is";
    EXPECT_TRUE(isWhole(library) || isWhole(other)) << "the whole library is never set aside";
    for (const auto& leaf : otherFiles(folder)) {
        if (leaf == other.filename().string()) continue;
        EXPECT_TRUE(fs::is_symlink(folder / leaf)) << leaf << ": only a link is set aside";
    }
    EXPECT_FALSE(told.empty()) << "a link met is set aside and told";
}

namespace {

// The temporary name of a library's making in the process pid, numbered as the making is there.
fs::path partOf(const fs::path& target, pid_t pid, unsigned making) {
    fs::path part = target;
    part += ".part" + std::to_string(pid) + "." + std::to_string(making);
    return part;
}

// The number the next making in this process takes, found by a making in scratch that looks at
// its own temporary file. A process forked from this one after it starts from the same number:
// makings are numbered in each process, and a fork goes on from the count it inherits.
unsigned nextMaking(const fs::path& scratch) {
    fs::create_directories(scratch);
    const fs::path probe = scratch / "probe.sqlite";
    const std::string prefix = probe.filename().string() + ".part" + std::to_string(getpid()) + ".";
    unsigned seen = 0;
    LibraryError error;
    EXPECT_TRUE(buildLibraryFile(
        probe,
        [&](FeedLibrary&) {
            for (const auto& entry : fs::directory_iterator(scratch)) {
                const std::string leaf = entry.path().filename().string();
                if (leaf.rfind(prefix, 0) == 0 && leaf.find('-') == std::string::npos)
                    seen = static_cast<unsigned>(std::stoul(leaf.substr(prefix.size())));
            }
            return true;
        },
        false, error))
        << error.description;
    fs::remove(probe);
    EXPECT_GT(seen, 0u) << "the probe's temporary file was found";
    return seen + 1;
}

// Work in a process of its own that begins only once let go, so that what it is to meet can be
// put in place knowing the process: what work returns is what the process says.
class Held {
public:
    explicit Held(const std::function<std::string()>& work) {
        int go[2], said[2];
        EXPECT_EQ(pipe(go), 0);
        EXPECT_EQ(pipe(said), 0);
        pid_ = spawn([&] {
            close(go[1]);
            close(said[0]);
            char byte = 0;
            if (read(go[0], &byte, 1) != 1) return 1;
            const std::string out = work();
            return write(said[1], out.data(), out.size()) == static_cast<ssize_t>(out.size()) ? 0 : 2;
        });
        close(go[0]);
        close(said[1]);
        go_ = go[1];
        said_ = said[0];
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    pid_t pid() const { return pid_; }
    // Lets it go and gives what it said once it has ended.
    std::string run() {
        EXPECT_EQ(write(go_, "g", 1), 1);
        close(go_);
        std::string out;
        char buffer[4096];
        for (ssize_t n; (n = read(said_, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
        close(said_);
        EXPECT_EQ(exitStatus(pid_), 0);
        return out;
    }

private:
    pid_t pid_ = -1;
    int go_ = -1, said_ = -1;
};

// Owner, mode and bytes of a path, not followed where it is a link; "missing" where nothing is.
std::string shapeOf(const fs::path& p) {
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0) return "missing";
    std::string out = std::to_string(st.st_uid) + " " + std::to_string(st.st_mode);
    if (S_ISLNK(st.st_mode)) out += " -> " + fs::read_symlink(p).string();
    if (S_ISREG(st.st_mode)) out += " " + fileBytes(p);
    return out;
}

}  // namespace

// Something in the place of the temporary file a library is built in, put there by another
// account before the making begins: a link to an empty file anyone may write, a link to where
// nothing is yet, a file of its own. The making is refused naming what stands there; nothing is
// made or written through it, and it is left as it is.
TEST(BaseLibraryCreation, NothingIsMadeOrWrittenThroughWhatStandsAtATemporaryFilesName) {
    TempFolder dir;
    const fs::path target = dir / kStandardLibraryFile, empty = dir / "empty.sqlite", nowhere = dir / "nowhere.sqlite";
    // Another account's, where the tests may give it away.
    const passwd* colleague = geteuid() == 0 ? getpwnam("daemon") : nullptr;
    const uid_t theirs = colleague ? colleague->pw_uid : geteuid();
    const std::string owned = colleague ? " that belongs to the account '" + std::string(colleague->pw_name) + "'" : "";
    writeBytes(empty, "");
    ASSERT_EQ(chmod(empty.c_str(), 0666), 0);
    const struct Case {
        const char* name;
        std::function<void(const fs::path& part)> plant;
        std::string what;  // as the refusal names it
    } cases[] = {
        {"a link to an empty file anyone may write", [&](const fs::path& part) { fs::create_symlink(empty, part); },
         "a link to '" + empty.string() + "'" + owned},
        {"a link to where nothing is yet", [&](const fs::path& part) { fs::create_symlink(nowhere, part); },
         "a link to '" + nowhere.string() + "'" + owned},
        {"a file", [&](const fs::path& part) { writeBytes(part, "theirs"); }, "a file" + owned},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A making in a process of its own, whose temporary name is known once it is started.
        const unsigned making = nextMaking(dir / "probe");
        Held maker([&] {
            LibraryError error;
            const bool made = buildLibraryFile(
                target,
                [](FeedLibrary& library) {
                    std::vector<FeedClass> feeds{feedNamed("Made")};
                    return library.insertFeeds(feeds);
                },
                false, error);
            return (made ? std::string("made") : std::to_string(error.number)) + '\n' + error.description;
        });
        const fs::path part = partOf(target, maker.pid(), making);
        c.plant(part);
        ASSERT_EQ(lchown(part.c_str(), theirs, theirs), 0);
        const std::string planted = shapeOf(part), emptyShape = shapeOf(empty);
        EXPECT_EQ(maker.run(), "3051\nThe feed library '" + target.filename().string() + "' could not be made in the folder '" +
                           dir.path().string() + "': " + c.what + " stands in the place of its temporary file '" +
                           part.filename().string() + "', so nothing was made or written through it.");
        EXPECT_FALSE(fs::exists(target)) << "nothing is made";
        EXPECT_EQ(shapeOf(part), planted) << "what stands there is left as it is";
        EXPECT_EQ(shapeOf(empty), emptyShape) << "nothing is written through a link";
        EXPECT_FALSE(fs::exists(nowhere)) << "nothing is made through a link";
        fs::remove(part);
    }
}

// A colleague who may write in the folder of libraries keeps links to a third account's team
// folder in the places of the temporary files of every start it sees, putting each back as soon
// as it is removed. No start makes or writes anything through them: each library a start makes
// is a file of the user's own in its place, and one it cannot make is said, naming the link.
TEST(BaseLibraryCreation, StartsMakeNothingThroughLinksAColleagueKeepsAtTheirTemporaryNames) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make accounts and give folders away";
    const Accounts a;
    ASSERT_TRUE(a.made()) << "the throwaway accounts could not be made";
    TempFolder dir;
    const fs::path area = dir / "area";
    makeOwned(area, 0755, 0, 0);
    const fs::path home = area / "home", folder = area / "libraries", team = area / "team";
    makeOwned(home, 0700, a.uid, a.gid);
    makeOwned(folder, 02775, a.uid, a.sharedGid);
    const passwd* third = getpwnam("bin");
    ASSERT_NE(third, nullptr) << "a third account the system has";
    // The third account's team folder, which the user's group may write in, and an empty file there.
    makeOwned(team, 02777, third->pw_uid, a.sharedGid);
    const fs::path empty = team / "empty.sqlite";
    writeBytes(empty, "");
    ASSERT_EQ(chown(empty.c_str(), third->pw_uid, a.sharedGid), 0);
    ASSERT_EQ(chmod(empty.c_str(), 0666), 0);
    const auto teamShape = [&] {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(team)) out.push_back(shapeOf(entry.path()));
        return out;
    };
    const auto before = teamShape();
    const std::vector<std::string> made{kBaseFiles[0], kBaseFiles[1], kBaseFiles[2]};

    // The colleague learns each start's process, and the number its first making takes, through a
    // pipe, says when its links are first in place, and keeps them there.
    struct Start {
        pid_t pid;
        unsigned making;
    };
    int pids[2], planted[2];
    ASSERT_EQ(pipe(pids), 0);
    ASSERT_EQ(pipe(planted), 0);
    const pid_t colleague = spawn([&] {
        close(pids[1]);
        close(planted[0]);
        if (initgroups(a.other.c_str(), a.otherGid) != 0 || setgid(a.otherGid) != 0 || setuid(a.otherUid) != 0)
            return 1;
        fcntl(pids[0], F_SETFL, O_NONBLOCK);
        Start start{0, 0};
        for (;;) {
            Start next{};
            const ssize_t n = read(pids[0], &next, sizeof next);
            if (n == 0) return 0;
            const bool first = n == sizeof next;
            if (first) start = next;
            if (start.pid == 0) continue;
            for (size_t k = 0; k < made.size(); ++k)
                for (unsigned order = 0; order < 3; ++order) {
                    const fs::path part = partOf(folder / made[k], start.pid, start.making + order);
                    const fs::path to = order == 0 ? empty : team / (made[k] + std::to_string(order + 1));
                    symlink(to.c_str(), part.c_str());
                }
            if (first && write(planted[1], "p", 1) != 1) return 2;
        }
    });
    close(pids[0]);
    close(planted[1]);
    constexpr int kStarts = 100;
    int metLinks = 0;
    for (int round = 0; round < kStarts; ++round) {
        SCOPED_TRACE("start " + std::to_string(round));
        // Each start in a process of the user's, begun once the colleague's links are in place.
        const unsigned making = nextMaking(dir / "probe");
        Held start([&] {
            if (initgroups(a.user.c_str(), a.gid) != 0 || setgid(a.gid) != 0 || setuid(a.uid) != 0)
                return std::string("not the user");
            LibraryError error;
            std::string told;
            const bool ok = ensureBaseLibraries(
                folder, standardFeeds(), error, {}, [&](const std::string& t) { told += t + "\n"; }, {}, home);
            return (ok ? std::string("made\n") : error.description + "\n") + told;
        });
        const Start started{start.pid(), making};
        ASSERT_EQ(write(pids[1], &started, sizeof started), static_cast<ssize_t>(sizeof started));
        char byte = 0;
        ASSERT_EQ(read(planted[0], &byte, 1), 1);
        const std::string out = start.run();
        bool unmade = false;
        for (const auto& leaf : made) {
            struct stat st {};
            if (lstat((folder / leaf).c_str(), &st) == 0) {
                EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_uid == a.uid) << leaf << " is the user's own file";
                continue;
            }
            unmade = true;
            EXPECT_NE(out.find("'" + leaf + "'"), std::string::npos) << leaf << " is said not made: " << out;
            EXPECT_EQ(out.rfind("made\n", 0), std::string::npos) << "a start that did not make it does not say made";
        }
        metLinks += unmade;
        if (unmade) {
            const size_t link = out.find("': a link to '" + team.string() + "/");
            EXPECT_NE(link, std::string::npos) << "the link is named: " << out;
            EXPECT_NE(out.find("' that belongs to the account '" + a.other + "' stands in the place of its temporary file '",
                               link),
                      std::string::npos)
                << out;
        }
        EXPECT_EQ(teamShape(), before) << "nothing made or written in the team's folder";
        // The next start makes them again.
        for (const auto& leaf : made) fs::remove(folder / leaf);
        if (::testing::Test::HasFailure()) break;
    }
    close(pids[1]);
    close(planted[0]);
    EXPECT_EQ(exitStatus(colleague), 0);
    EXPECT_GT(metLinks, 0) << "no start met the links, so nothing was proved";
}
