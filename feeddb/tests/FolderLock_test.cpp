// The lock by which starts of the program take turns at a folder: held across threads and
// processes, waited for without a time being measured, and let go however its holder ends.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>

#include <cstdlib>
#include <future>
#include <optional>
#include <thread>

#include "FolderHolder.h"
#include "LibraryTestSupport.h"
#include "feeddb/FolderLock.h"

using namespace vesk::feeddb;
using namespace vesk::feeddb::testing;
using namespace std::chrono_literals;

TEST(FolderLock, AWaitingStartGetsTheFolderWhenTheHolderLetsGoHoweverItEnds) {
    const struct Case {
        const char* name;
        std::function<std::unique_ptr<Holder>(const fs::path&)> hold;
    } cases[] = {
        {"another thread unlocks", [](const fs::path& f) { return std::make_unique<ThreadHolder>(f); }},
        {"another process ends", [](const fs::path& f) { return std::make_unique<ProcessHolder>(f, false); }},
        {"another process is killed", [](const fs::path& f) { return std::make_unique<ProcessHolder>(f, true); }},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / c.name;
        fs::create_directories(folder);
        auto holder = c.hold(folder);
        FolderLock refused;
        EXPECT_EQ(refused.lock(folder, 0ms), FolderLock::Outcome::TimedOut);
        EXPECT_FALSE(refused.locked());
        EXPECT_EQ(refused.lock(folder, 20ms), FolderLock::Outcome::TimedOut) << "a held lock is not taken by waiting";

        FolderLock waiter;
        auto outcome = std::async(std::launch::async, [&] { return waiter.lock(folder, 120s); });
        holder->letGo();
        ASSERT_EQ(outcome.get(), FolderLock::Outcome::Locked);
        EXPECT_TRUE(waiter.locked());
        EXPECT_EQ(refused.lock(folder, 0ms), FolderLock::Outcome::TimedOut) << "the waiter holds it now";
        waiter.unlock();
        EXPECT_EQ(refused.lock(folder, 0ms), FolderLock::Outcome::Locked);
        refused.unlock();
        EXPECT_TRUE(fs::is_empty(folder)) << "the lock leaves nothing in the folder";
    }
}

TEST(FolderLock, AFolderThatIsNotThereCannotBeLocked) {
    TempFolder dir;
    writeBytes(dir / "a file", "x");
    for (const char* leaf : {"missing", "a file"}) {
        FolderLock lock;
        EXPECT_EQ(lock.lock(dir / leaf, 0ms), FolderLock::Outcome::Unsupported) << leaf;
        EXPECT_FALSE(lock.locked()) << leaf;
    }
}

namespace {

// Sets an environment variable for one case and puts it back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    ~ScopedEnv() { set(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

bool usersAlone(const fs::path& folder) {
    struct stat st;
    return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

void chmodTo(const fs::path& p, mode_t mode) { ASSERT_EQ(chmod(p.c_str(), mode), 0) << p; }

// Gives a path to "nobody", as another account that made it first.
void giveAway(const fs::path& p) { ASSERT_EQ(lchown(p.c_str(), 65534, 65534), 0) << p; }

}  // namespace

TEST(FolderLock, TheLockLivesBelowTheHomeInAFolderNoOtherAccountCanMakeReplaceOrOpen) {
    const bool superuser = geteuid() == 0;
    const struct Case {
        const char* name;
        std::function<void(const fs::path& home)> prepare;
        const char* refused;  // part of why; nullptr: the lock is taken
        const char* at;       // the part named, below the home
        bool onlyAsSuperuser = false;
    } cases[] = {
        {"nothing made yet", [](const fs::path&) {}, nullptr, ""},
        {"the parts above made by the user, readable by others",
         [](const fs::path& h) {
             fs::create_directories(h / ".local/state");
             chmodTo(h / ".local", 0755);
             chmodTo(h / ".local/state", 0755);
         },
         nullptr, ""},
        {"the lock folder is a link to a folder of the user's",
         [](const fs::path& h) {
             fs::create_directories(h / ".local/state");
             fs::create_directories(h / "elsewhere");
             chmodTo(h / "elsewhere", 0700);
             fs::create_directory_symlink(h / "elsewhere", h / ".local/state/vesk");
         },
         "is a link, not a folder", ".local/state/vesk"},
        {"a part above is a link",
         [](const fs::path& h) {
             fs::create_directories(h / "elsewhere/state");
             fs::create_directory_symlink(h / "elsewhere", h / ".local");
         },
         "is a link, not a folder", ".local"},
        {"a file in the lock folder's place",
         [](const fs::path& h) {
             fs::create_directories(h / ".local/state");
             writeBytes(h / ".local/state/vesk", "x");
         },
         "is not a folder", ".local/state/vesk"},
        {"a fifo in a part's place",
         [](const fs::path& h) {
             fs::create_directories(h / ".local");
             ASSERT_EQ(mkfifo((h / ".local/state").c_str(), 0600), 0);
         },
         "is not a folder", ".local/state"},
        {"the lock folder open to others",
         [](const fs::path& h) {
             fs::create_directories(h / ".local/state/vesk");
             chmodTo(h / ".local/state/vesk", 0755);
         },
         "other accounts may open the folder", ".local/state/vesk"},
        {"a part above others may write in, sticky or not",
         [](const fs::path& h) {
             fs::create_directories(h / ".local/state");
             chmodTo(h / ".local/state", 01777);
         },
         "other accounts may write in the folder", ".local/state"},
        {"a home others may write in", [](const fs::path& h) { chmodTo(h, 0775); },
         "other accounts may write in the folder", ""},
        {"the lock folder made by another account first",
         [](const fs::path& h) {
             fs::create_directories(h / ".local/state/vesk");
             chmodTo(h / ".local/state/vesk", 0700);
             giveAway(h / ".local/state/vesk");
         },
         "belongs to another account", ".local/state/vesk", true},
        {"a part above made by another account",
         [](const fs::path& h) {
             fs::create_directories(h / ".local/state");
             giveAway(h / ".local");
         },
         "belongs to another account", ".local", true},
    };
    TempFolder dir;
    const fs::path folder = dir / "libraries";
    fs::create_directories(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.onlyAsSuperuser && !superuser) continue;  // only the superuser can make another account's folder
        const fs::path home = dir / c.name;
        fs::create_directories(home);
        chmodTo(home, 0700);
        c.prepare(home);
        std::string why;
        const fs::path place = FolderLock::lockFolder(home, why);
        FolderLock lock(home);
        const FolderLock::Outcome outcome = lock.tryLock(folder);
        if (c.refused) {
            EXPECT_EQ(place, fs::path()) << "no lock folder where another account could reach it";
            const std::string named = "'" + (fs::path(c.at).empty() ? home : home / c.at).string() + "'";
            EXPECT_NE(why.find(c.refused), std::string::npos) << why;
            EXPECT_NE(why.find(named), std::string::npos) << why;
            EXPECT_EQ(outcome, FolderLock::Outcome::Unsupported);
            EXPECT_FALSE(lock.locked()) << "a start that cannot lock does not go on as if it had";
            EXPECT_EQ(lock.problem(), why) << "and can say why";
            continue;
        }
        EXPECT_EQ(place, home / ".local/state/vesk");
        EXPECT_TRUE(why.empty()) << why;
        ASSERT_EQ(outcome, FolderLock::Outcome::Locked) << lock.problem();
        EXPECT_TRUE(lock.problem().empty());
        EXPECT_TRUE(usersAlone(place)) << "no other account may enter it";
        EXPECT_TRUE(fs::is_empty(folder)) << "nothing is left in the folder locked";
        FolderLock second(home);
        EXPECT_EQ(second.tryLock(folder), FolderLock::Outcome::Held);
        EXPECT_EQ(second.tryLock(dir.path() / "." / "libraries"), FolderLock::Outcome::Held) << "another path to it";
    }
}

TEST(FolderLock, EverySessionOfTheUserTakesTheSameLockWhateverItsEnvironment) {
    const fs::path home = FolderLock::userHome();
    const passwd* entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr) << "the tests run as an account the system knows";
    TempFolder dir;
    const fs::path folder = dir / "libraries";
    fs::create_directories(folder);
    // One session (a desktop's) holds the folder...
    ProcessHolder desktop(folder, false, [&] {
        setenv("XDG_RUNTIME_DIR", (dir / "run-desktop").c_str(), 1);
        setenv("TMPDIR", (dir / "tmp-desktop").c_str(), 1);
        setenv("HOME", (dir / "home-desktop").c_str(), 1);
        setenv("XDG_STATE_HOME", (dir / "home-desktop/state").c_str(), 1);
    });
    // ...and another (a remote login's, with no runtime folder) finds it held.
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
        ScopedEnv tmp("TMPDIR", (dir / "tmp-remote").string());
        ScopedEnv homeVariable("HOME", (dir / "home-remote").string());
        EXPECT_EQ(FolderLock::userHome(), fs::path(entry->pw_dir)) << "the password database's home, not $HOME";
        FolderLock remote;
        EXPECT_EQ(remote.tryLock(folder), FolderLock::Outcome::Held) << remote.problem();
    }
    desktop.letGo();
    EXPECT_EQ(home, fs::path(entry->pw_dir));
    std::string why;
    EXPECT_EQ(FolderLock::lockFolder(home, why), home / ".local/state/vesk") << why;
}

TEST(FolderLock, AProcessOfAnotherAccountCannotHoldTheUsersFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can start a process of another account here";
    TempFolder dir;
    const fs::path folder = dir / "libraries";
    fs::create_directories(folder);
    int taken[2], end[2];
    ASSERT_EQ(pipe(taken), 0);
    ASSERT_EQ(pipe(end), 0);
    // "nobody" locks the folder as the program would, and holds whatever that gave it.
    const pid_t other = spawn([&] {
        if (setgid(65534) != 0 || setuid(65534) != 0) return 1;
        FolderLock lock;
        lock.lock(folder, 0ms);
        if (write(taken[1], "t", 1) != 1) return 2;
        char byte = 0;
        return read(end[0], &byte, 1) == 1 ? 0 : 3;
    });
    char byte = 0;
    ASSERT_EQ(read(taken[0], &byte, 1), 1);
    FolderLock mine;
    EXPECT_EQ(mine.tryLock(folder), FolderLock::Outcome::Locked);
    ASSERT_EQ(write(end[1], "e", 1), 1);
    EXPECT_EQ(exitStatus(other), 0);
    for (int fd : {taken[0], taken[1], end[0], end[1]}) close(fd);
}
