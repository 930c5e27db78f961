// The lock by which starts of the program take turns at a folder: held across threads and
// processes, waited for without a time being measured, and let go however its holder ends.
#include <gtest/gtest.h>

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

}  // namespace

TEST(FolderLock, TheLockLivesInAFolderOfTheUsersOwn) {
    TempFolder dir;
    const fs::path open = dir / "open", mine = dir / "mine", link = dir / "link", temp = dir / "temp";
    for (const auto& f : {open, mine, temp}) fs::create_directories(f);
    fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(mine, fs::perms::owner_all);
    fs::create_directory_symlink(mine, link);
    const fs::path fallback = temp / ("vesk-" + std::to_string(geteuid()));
    const struct Case {
        const char* name;
        std::optional<std::string> runtime;
        bool fallbackOpenToOthers;  // made beforehand by someone, open to every account
        fs::path expected;          // empty: no place for the lock, so no lock is taken
    } cases[] = {
        {"a runtime folder of the user's own", mine.string(), false, mine / "vesk"},
        {"a runtime folder others may read", open.string(), false, fallback},
        {"a runtime folder behind a link", link.string(), false, fallback},
        {"a relative runtime folder", "run", false, fallback},
        {"no runtime folder", std::nullopt, false, fallback},
        {"a temporary folder of the name, open to others", std::nullopt, true, {}},
    };
    ScopedEnv tmp("TMPDIR", temp.string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(fallback);
        if (c.fallbackOpenToOthers) {
            fs::create_directories(fallback);
            fs::permissions(fallback, fs::perms::all);
        }
        ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(FolderLock::lockFolder(), c.expected);
        FolderLock lock;
        const fs::path folder = dir / "libraries";
        fs::create_directories(folder);
        if (c.expected.empty()) {
            EXPECT_EQ(lock.tryLock(folder), FolderLock::Outcome::Unsupported);
            continue;
        }
        ASSERT_EQ(lock.tryLock(folder), FolderLock::Outcome::Locked);
        EXPECT_TRUE(usersAlone(c.expected)) << "no other account may enter it";
        EXPECT_TRUE(fs::is_empty(folder)) << "nothing is left in the folder locked";
        FolderLock second;
        EXPECT_EQ(second.tryLock(folder), FolderLock::Outcome::Held);
        EXPECT_EQ(second.tryLock(dir.path() / "." / "libraries"), FolderLock::Outcome::Held)
            << "another path to it";
    }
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
