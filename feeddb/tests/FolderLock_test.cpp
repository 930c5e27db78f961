// The lock by which starts of the program take turns at a folder: held across threads and
// processes, waited for without a time being measured, and let go however its holder ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <optional>
#include <thread>
#include <tuple>

#include "FolderHolder.h"
#include "LibraryTestSupport.h"
#include "OtherAccounts.h"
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

std::string accountNamed(uid_t uid) {
    const passwd* entry = getpwuid(uid);
    return entry ? entry->pw_name : std::to_string(uid);
}

// The bytes of every file below a folder (links not followed), sorted: a command that moves
// things aside leaves them all, and overwrites none.
std::vector<std::string> filesBelow(const fs::path& root) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (std::error_code kind; it->symlink_status(kind).type() == fs::file_type::regular)
            out.push_back(fileBytes(it->path()));
    std::sort(out.begin(), out.end());
    return out;
}

// Whether other accounts may write in the folder and it is sticky, as a folder every account
// shares (/tmp) is.
bool sharedByAll(const fs::path& folder) {
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && (st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH);
}

}  // namespace

TEST(FolderLock, TheLockLivesBelowTheHomeInAFolderNoOtherAccountCanMakeReplaceOrOpen) {
    const bool superuser = geteuid() == 0;
    TempFolder dir;
    const fs::path folder = dir / "libraries";
    fs::create_directories(folder);
    const std::string me = accountNamed(geteuid()), nobody = accountNamed(65534);
    using Said = std::function<std::string(const fs::path& home)>;
    const Said nothing;
    const struct Case {
        const char* name;
        std::function<void(const fs::path& home)> prepare;
        Said why;                      // why the lock is refused; none: it is taken
        Said command;                  // the command line given with the refusal, which sets it right
        Said lockedIn = {};            // the real folder of the lock, when it is taken
        bool onlyAsSuperuser = false;  // only the superuser can give a path to another account
        bool inSharedFolder = false;   // the test folder lies in a folder every account shares
        Said next = {};                // what the next start gives, where the command does the first part
    } cases[] = {
        {"nothing made yet", [](const fs::path&) {}, nothing, nothing,
         [](const fs::path& h) { return (h / ".local/state/vesk").string(); }},
        {"the parts above made by the user, readable by others",
         [](const fs::path& h) {
             fs::create_directories(h / ".local/state");
             chmodTo(h / ".local", 0755);
             chmodTo(h / ".local/state", 0755);
         },
         nothing, nothing, [](const fs::path& h) { return (h / ".local/state/vesk").string(); }},
        {"the lock folder a link of the user's to a folder of the user's",
         [](const fs::path& h) {
             fs::create_directories(h / ".local/state");
             fs::create_directories(h / "elsewhere");
             chmodTo(h / "elsewhere", 0700);
             fs::create_directory_symlink(h / "elsewhere", h / ".local/state/vesk");
         },
         nothing, nothing, [](const fs::path& h) { return (h / "elsewhere").string(); }},
        {"a part above a link of the user's",
         [](const fs::path& h) {
             fs::create_directories(h / "elsewhere/state");
             fs::create_directory_symlink(h / "elsewhere", h / ".local");
         },
         nothing, nothing, [](const fs::path& h) { return (h / "elsewhere/state/vesk").string(); }},
        {"relative links of the user's, one leading to another",
         [](const fs::path& h) {
             fs::create_directories(h / "dotfiles/local");
             fs::create_directories(h / "state-real");
             fs::create_directory_symlink("dotfiles/local", h / ".local");
             fs::create_directory_symlink("../../hop", h / "dotfiles/local/state");
             fs::create_directory_symlink("state-real", h / "hop");
         },
         nothing, nothing, [](const fs::path& h) { return (h / "state-real/vesk").string(); }},
        {"a link that leads round in a loop",
         [](const fs::path& h) {
             fs::create_directory_symlink("loop", h / ".local");
             fs::create_directory_symlink(".local", h / "loop");
         },
         [](const fs::path& h) { return "the link '" + (h / ".local").string() + "' leads round in a loop"; },
         [](const fs::path& h) { return "rm " + sq(h / ".local"); }},
        {"a link to a folder that is not there",
         [](const fs::path& h) { fs::create_directory_symlink("gone/local", h / ".local"); },
         [](const fs::path& h) {
             return "the link '" + (h / ".local").string() + "' leads to '" + (h / "gone/local").string() +
                    "', which is not there";
         },
         [](const fs::path& h) { return "mkdir -m 700 " + sq(h / "gone") + " " + sq(h / "gone/local"); }},
        {"a file in the lock folder's place",
         [](const fs::path& h) {
             fs::create_directories(h / ".local/state");
             writeBytes(h / ".local/state/vesk", "x");
         },
         [](const fs::path& h) { return "'" + (h / ".local/state/vesk").string() + "' is not a folder"; },
         [](const fs::path& h) {
             return "mv -n " + sq(h / ".local/state/vesk") + " " + sq(h / ".local/state/vesk.old");
         }},
        {"a fifo in a part's place",
         [](const fs::path& h) {
             fs::create_directories(h / ".local");
             ASSERT_EQ(mkfifo((h / ".local/state").c_str(), 0600), 0);
         },
         [](const fs::path& h) { return "'" + (h / ".local/state").string() + "' is not a folder"; },
         [](const fs::path& h) {
             return "mv -n " + sq(h / ".local/state") + " " + sq(h / ".local/state.old");
         }},
        {"a file in a part's place, its .old name taken",
         [](const fs::path& h) {
             fs::create_directories(h / ".local");
             writeBytes(h / ".local/state", "in the way");
             writeBytes(h / ".local/state.old", "the user's own");
         },
         [](const fs::path& h) { return "'" + (h / ".local/state").string() + "' is not a folder"; },
         [](const fs::path& h) {
             return "mv -n " + sq(h / ".local/state") + " " + sq(h / ".local/state.old.2");
         }},
        {"the lock folder open to others",
         [](const fs::path& h) {
             fs::create_directories(h / ".local/state/vesk");
             chmodTo(h / ".local/state/vesk", 0705);
         },
         [](const fs::path& h) {
             return "other accounts may open the folder '" + (h / ".local/state/vesk").string() + "'";
         },
         [](const fs::path& h) { return "chmod o-rx " + sq(h / ".local/state/vesk"); }},
        {"a part above others may write in, sticky",
         [](const fs::path& h) {
             fs::create_directories(h / ".local/state");
             chmodTo(h / ".local/state", 01757);
         },
         [](const fs::path& h) {
             return "other accounts may write in the folder '" + (h / ".local/state").string() + "'";
         },
         [](const fs::path& h) { return "chmod o-w " + sq(h / ".local/state"); }},
        {"a home others may write in", [](const fs::path& h) { chmodTo(h, 0757); },
         [](const fs::path& h) { return "other accounts may write in the folder '" + h.string() + "'"; },
         [](const fs::path& h) { return "chmod o-w " + sq(h); }},
        {"two parts others may write in, in a home named with a quote's",
         [](const fs::path& h) {
             fs::create_directories(h / ".local/state");
             chmodTo(h / ".local", 0757);
             chmodTo(h / ".local/state", 0757);
         },
         [](const fs::path& h) {
             return "other accounts may write in the folders '" + (h / ".local").string() + "' and '" +
                    (h / ".local/state").string() + "'";
         },
         // A chmod follows a link another account swaps into state's place before it runs, so
         // state waits until .local is closed.
         [](const fs::path& h) { return "chmod o-w " + sq(h / ".local"); }, nothing, false, false,
         [](const fs::path& h) { return "chmod o-w " + sq(h / ".local/state"); }},
        {"a link of the user's in a folder others may write in",
         [](const fs::path& h) {
             fs::create_directories(h / ".local");
             fs::create_directories(h / "state-real");
             chmodTo(h / ".local", 0757);
             fs::create_directory_symlink(h / "state-real", h / ".local/state");
         },
         [](const fs::path& h) {
             return "other accounts may write in the folder '" + (h / ".local").string() + "'";
         },
         [](const fs::path& h) { return "chmod o-w " + sq(h / ".local"); }},
        {"the lock folder made by another account first",
         [](const fs::path& h) {
             fs::create_directories(h / ".local/state/vesk");
             chmodTo(h / ".local/state/vesk", 0700);
             giveAway(h / ".local/state/vesk");
         },
         [&](const fs::path& h) {
             return "the folder '" + (h / ".local/state/vesk").string() + "' belongs to the account '" +
                    nobody + "'";
         },
         [&](const fs::path& h) { return "sudo chown -h " + me + " " + sq(h / ".local/state/vesk"); },
         nothing, true},
        {"a part above made by another account",
         [](const fs::path& h) {
             fs::create_directories(h / ".local/state");
             giveAway(h / ".local");
         },
         [&](const fs::path& h) {
             return "the folder '" + (h / ".local").string() + "' belongs to the account '" + nobody + "'";
         },
         [&](const fs::path& h) { return "sudo chown -h " + me + " " + sq(h / ".local"); }, nothing, true},
        {"a link of another account's",
         [](const fs::path& h) {
             fs::create_directories(h / ".local");
             fs::create_directories(h / "state-real");
             fs::create_directory_symlink(h / "state-real", h / ".local/state");
             giveAway(h / ".local/state");
         },
         [&](const fs::path& h) {
             return "the link '" + (h / ".local/state").string() + "' belongs to the account '" + nobody +
                    "'";
         },
         [&](const fs::path& h) { return "sudo chown -h " + me + " " + sq(h / ".local/state"); }, nothing,
         true},
        {"a link into a folder every account shares",
         [&](const fs::path& h) {
             fs::create_directories(dir / "shared local");
             chmodTo(dir / "shared local", 0700);
             fs::create_directory_symlink(dir / "shared local", h / ".local");
         },
         [&](const fs::path& h) {
             return "the link '" + (h / ".local").string() + "' leads out of your home to '" +
                    (dir / "shared local").string() + "', where other accounts may write in the folder '" +
                    dir.path().parent_path().string() + "'";
         },
         [&](const fs::path& h) { return "rm " + sq(h / ".local") + " && mkdir -m 700 " + sq(h / ".local"); },
         nothing, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.onlyAsSuperuser && !superuser) continue;  // only the superuser can make another account's folder
        if (c.inSharedFolder && !sharedByAll(dir.path().parent_path())) continue;
        const fs::path home = dir / c.name;
        fs::create_directories(home);
        chmodTo(home, 0700);
        c.prepare(home);
        LockProblem problem;
        const fs::path place = FolderLock::lockFolder(home, problem);
        FolderLock lock(home);
        const FolderLock::Outcome outcome = lock.tryLock(folder);
        if (c.why) {
            EXPECT_EQ(place, fs::path()) << "no lock folder where another account could reach it";
            EXPECT_EQ(problem.why, c.why(home));
            EXPECT_EQ(problem.command, c.command(home));
            EXPECT_EQ(outcome, FolderLock::Outcome::Unsupported);
            EXPECT_FALSE(lock.locked()) << "a start that cannot lock does not go on as if it had";
            EXPECT_EQ(lock.problem().why, problem.why) << "and can say why";
            EXPECT_EQ(problem.partial, bool(c.next));
            // The command given sets it right (or its first part, and the next start's the rest),
            // and moves aside without overwriting anything.
            const auto files = filesBelow(home);
            EXPECT_EQ(runCommand(problem.command), 0) << problem.command;
            if (c.next) {
                LockProblem rest;
                EXPECT_EQ(FolderLock::lockFolder(home, rest), fs::path());
                EXPECT_EQ(rest.command, c.next(home));
                EXPECT_FALSE(rest.partial);
                EXPECT_EQ(runCommand(rest.command), 0) << rest.command;
            }
            EXPECT_EQ(filesBelow(home), files);
            FolderLock after(home);
            EXPECT_EQ(after.tryLock(folder), FolderLock::Outcome::Locked) << after.problem().why;
            continue;
        }
        EXPECT_EQ(place, c.lockedIn(home));
        EXPECT_TRUE(problem.empty()) << problem.why;
        ASSERT_EQ(outcome, FolderLock::Outcome::Locked) << lock.problem().why;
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
        EXPECT_EQ(remote.tryLock(folder), FolderLock::Outcome::Held) << remote.problem().why;
    }
    desktop.letGo();
    EXPECT_EQ(home, fs::path(entry->pw_dir));
    LockProblem problem;
    EXPECT_EQ(FolderLock::lockFolder(home, problem), home / ".local/state/vesk") << problem.why;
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

namespace {

// What the lock told an account that tried it under a umask, as a start of its own would.
struct LockSaid {
    bool locked = false;
    std::string why, command;
    bool partial = false;  // the command sets right only the first part; the next start gives the rest
    bool yoursOnly = false;  // it sets right the user's part; the rest is the administrator's
};

// What the lock told the account, in the one string a child process passes on (lockSaid reads it).
std::string lockTold(const Accounts* account, mode_t mask, const fs::path& home, const fs::path& folder) {
    return runAs(account, mask, [&] {
        FolderLock lock(home);
        const bool locked = lock.tryLock(folder) == FolderLock::Outcome::Locked;
        return std::string(locked ? "1" : "0") + (lock.problem().partial ? "1" : "0") +
               (lock.problem().yoursOnly ? "1" : "0") + '\0' + lock.problem().why + '\0' + lock.problem().command;
    });
}

LockSaid lockSaid(const std::string& all) {
    LockSaid s;
    const size_t a = all.find('\0'), b = all.find('\0', a + 1);
    if (a != 3 || b == std::string::npos) return s;
    s.locked = all[0] == '1';
    s.partial = all[1] == '1';
    s.yoursOnly = all[2] == '1';
    s.why = all.substr(a + 1, b - a - 1);
    s.command = all.substr(b + 1);
    return s;
}

LockSaid lockAs(const Accounts* account, mode_t mask, const fs::path& home, const fs::path& folder) {
    return lockSaid(lockTold(account, mask, home, folder));
}

}  // namespace

TEST(FolderLock, AFolderOfTheUsersPrivateGroupIsTheUsersOwnWhateverTheUmask) {
    const bool superuser = geteuid() == 0;
    std::optional<Accounts> accounts;
    if (superuser) {
        accounts.emplace();
        ASSERT_TRUE(accounts->made()) << "the throwaway accounts could not be made";
    }
    using Prepare = std::function<void(const fs::path& home, const Accounts& a)>;
    using Said = std::function<std::string(const fs::path& home, const Accounts& a)>;
    const Said nothing;
    const auto writable = [](std::string Accounts::*group, std::vector<const char*> parts) {
        return [group, parts](const fs::path& h, const Accounts& a) {
            std::vector<std::string> named;
            for (const char* p : parts)
                named.push_back("'" + (fs::path(p).empty() ? h : h / p).string() + "'");
            return (group ? "other accounts of the group '" + a.*group + "'"
                          : std::string("other accounts")) +
                   " may write in the folder" +
                   (named.size() > 1 ? "s " + named[0] + " and " + named[1] : " " + named[0]);
        };
    };
    const auto taken = [](const char* bits, std::vector<const char*> parts) {
        return [bits, parts](const fs::path& h, const Accounts&) {
            std::string line = std::string("chmod ") + bits;
            for (const char* p : parts) line += " " + sq(fs::path(p).empty() ? h : h / p);
            return line;
        };
    };
    const struct Case {
        const char* name;
        mode_t umask;
        Prepare prepare;
        Said why;        // why the lock is refused; none: it is taken
        Said command;    // the command line given, which sets it right
        bool asTheUser;  // the throwaway user tries (superuser only); else this account
        Said next = {};  // what the next start gives, where the command sets right only the way first
    } cases[] = {
        {"umask 002, nothing made yet", 002, {}, nothing, nothing, false},
        {"umask 0277, nothing made yet", 0277, {}, nothing, nothing, false},
        {"the user's own, nothing made yet", 002, {}, nothing, nothing, true},
        {"umask 002, the home and .local writable by the user's private group", 002,
         [](const fs::path& h, const Accounts& a) {
             makeOwned(h, 0775, a.uid, a.gid);
             makeOwned(h / ".local", 0775, a.uid, a.gid);
         },
         nothing, nothing, true},
        {"the lock folder open to the user's private group", 002,
         [](const fs::path& h, const Accounts& a) {
             makeOwned(h / ".local", 0700, a.uid, a.gid);
             makeOwned(h / ".local/state", 0700, a.uid, a.gid);
             makeOwned(h / ".local/state/vesk", 0770, a.uid, a.gid);
         },
         nothing, nothing, true},
        {".local writable by a group another account belongs to", 002,
         [](const fs::path& h, const Accounts& a) { makeOwned(h / ".local", 0775, a.uid, a.sharedGid); },
         writable(&Accounts::shared, {".local"}), taken("g-w", {".local"}), true},
        {"umask 002, .local and .local/state writable by a group that has gained a member", 002,
         [](const fs::path& h, const Accounts& a) {
             makeOwned(h / ".local", 0775, a.uid, a.sharedGid);
             makeOwned(h / ".local/state", 0775, a.uid, a.sharedGid);
         },
         writable(&Accounts::shared, {".local", ".local/state"}), taken("g-w", {".local"}), true,
         taken("g-w", {".local/state"})},
        {".local writable by another account's primary group, which lists the user", 002,
         [](const fs::path& h, const Accounts& a) { makeOwned(h / ".local", 0775, a.uid, a.otherGid); },
         writable(&Accounts::other, {".local"}), taken("g-w", {".local"}), true},
        {".local writable by a group the user does not belong to", 002,
         [](const fs::path& h, const Accounts& a) { makeOwned(h / ".local", 0775, a.uid, a.emptyGid); },
         writable(&Accounts::empty, {".local"}), taken("g-w", {".local"}), true},
        {".local opened to another account by an ACL entry", 002,
         [](const fs::path& h, const Accounts& a) {
             makeOwned(h / ".local", 0755, a.uid, a.gid);
             addAcl(h / ".local", "u:" + a.other + ":rwx");
         },
         [](const fs::path& h, const Accounts& a) {
             return "the account '" + a.other + "' may write in the folder '" + (h / ".local").string() + "'";
         },
         taken("g-w", {".local"}), true},
        {".local opened by ACL entries to a group with another member and to another account", 002,
         [](const fs::path& h, const Accounts& a) {
             makeOwned(h / ".local", 0755, a.uid, a.gid);
             addAcl(h / ".local", "g:" + a.shared + ":rwx,u:" + a.other + ":-wx");
         },
         [](const fs::path& h, const Accounts& a) {
             return "the account '" + a.other + "' and other accounts of the group '" + a.shared +
                    "' may write in the folder '" + (h / ".local").string() + "'";
         },
         taken("g-w", {".local"}), true},
        {"ACL entries for others that the mask keeps from writing, the owning group's too", 002,
         [](const fs::path& h, const Accounts& a) {
             makeOwned(h / ".local", 0775, a.uid, a.sharedGid);
             addAcl(h / ".local", "u:" + a.other + ":rwx,g:" + a.shared + ":rwx,g::rwx,m::r-x");
         },
         nothing, nothing, true},
        {"ACL entries for the user and the user's private group", 002,
         [](const fs::path& h, const Accounts& a) {
             makeOwned(h / ".local", 0700, a.uid, a.gid);
             addAcl(h / ".local", "u:" + a.user + ":rwx,g:" + a.user + ":rwx");
         },
         nothing, nothing, true},
        {"the lock folder opened to another account by an ACL entry", 002,
         [](const fs::path& h, const Accounts& a) {
             makeOwned(h / ".local", 0700, a.uid, a.gid);
             makeOwned(h / ".local/state", 0700, a.uid, a.gid);
             makeOwned(h / ".local/state/vesk", 0700, a.uid, a.gid);
             addAcl(h / ".local/state/vesk", "u:" + a.other + ":r-x");
         },
         [](const fs::path& h, const Accounts& a) {
             return "the account '" + a.other + "' may open the folder '" +
                    (h / ".local/state/vesk").string() + "'";
         },
         taken("g-rx", {".local/state/vesk"}), true},
        {".local writable by others, its group the user's own", 002,
         [](const fs::path& h, const Accounts& a) { makeOwned(h / ".local", 0777, a.uid, a.gid); },
         writable(nullptr, {".local"}), taken("o-w", {".local"}), true},
        {"the user's home writable by its shared group and by others", 002,
         [](const fs::path& h, const Accounts& a) { makeOwned(h, 0777, a.uid, a.sharedGid); },
         writable(nullptr, {""}), taken("g-w,o-w", {""}), true},
        {"the lock folder open to a shared group", 002,
         [](const fs::path& h, const Accounts& a) {
             makeOwned(h / ".local", 0700, a.uid, a.gid);
             makeOwned(h / ".local/state", 0700, a.uid, a.gid);
             makeOwned(h / ".local/state/vesk", 0750, a.uid, a.sharedGid);
         },
         [](const fs::path& h, const Accounts& a) {
             return "other accounts of the group '" + a.shared + "' may open the folder '" +
                    (h / ".local/state/vesk").string() + "'";
         },
         taken("g-rx", {".local/state/vesk"}), true},
        {"a .local of the superuser's, with nothing in it", 002,
         [](const fs::path& h, const Accounts&) { makeOwned(h / ".local", 0755, 0, 0); },
         [](const fs::path& h, const Accounts&) {
             return "the folder '" + (h / ".local").string() + "' belongs to the account 'root'";
         },
         [](const fs::path& h, const Accounts& a) {
             return "sudo chown -h " + a.user + " " + sq(h / ".local");
         },
         true},
        {"a .local of another account's, closed to the user", 002,
         [](const fs::path& h, const Accounts& a) { makeOwned(h / ".local", 0700, a.otherUid, a.otherGid); },
         [](const fs::path& h, const Accounts& a) {
             return "the folder '" + (h / ".local").string() + "' belongs to the account '" + a.other + "'";
         },
         [](const fs::path& h, const Accounts& a) {
             return "sudo chown -h " + a.user + " " + sq(h / ".local");
         },
         true},
        {"a .local of the user's, closed to the user", 002,
         [](const fs::path& h, const Accounts& a) { makeOwned(h / ".local", 0, a.uid, a.gid); },
         [](const fs::path& h, const Accounts&) {
             return "this account may not open or write in the folder '" + (h / ".local").string() + "'";
         },
         taken("u+rwx", {".local"}), true},
        {"the home and a part below writable by others, and a part of another account's", 002,
         [](const fs::path& h, const Accounts& a) {
             makeOwned(h, 0777, a.uid, a.gid);
             makeOwned(h / ".local", 0777, a.otherUid, a.gid);
             makeOwned(h / ".local/state", 0755, a.uid, a.gid);
         },
         [](const fs::path& h, const Accounts& a) {
             return "other accounts may write in the folders '" + h.string() + "' and '" +
                    (h / ".local").string() + "'; the folder '" + (h / ".local").string() +
                    "' belongs to the account '" + a.other + "'";
         },
         taken("o-w", {""}), true,
         [](const fs::path& h, const Accounts& a) {
             return "sudo chown -h " + a.user + " " + sq(h / ".local") + " && chmod o-w " + sq(h / ".local");
         }},
    };
    TempFolder dir;
    const fs::path folder = dir / "libraries";
    fs::create_directories(folder);
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path parts[] = {".local", ".local/state", ".local/state/vesk"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asTheUser && !superuser)
            continue;  // only the superuser can make accounts and give folders away
        const Accounts* account = c.asTheUser ? &*accounts : nullptr;
        const fs::path home = dir / c.name;
        fs::create_directories(home);
        chmodTo(home, 0700);
        if (account) {
            ASSERT_EQ(chown(home.c_str(), account->uid, account->gid), 0);
        }
        if (c.prepare) c.prepare(home, *account);
        std::vector<bool> there;
        for (const auto& part : parts) there.push_back(fs::exists(home / part));

        const LockSaid said = lockAs(account, c.umask, home, folder);
        if (!c.why) {
            EXPECT_TRUE(said.locked) << said.why;
            for (size_t k = 0; k < std::size(parts); ++k) {
                if (there[k]) continue;
                struct stat st {};
                ASSERT_EQ(lstat((home / parts[k]).c_str(), &st), 0) << parts[k];
                EXPECT_EQ(st.st_mode & 07777, 0700u) << parts[k] << " is made the user's alone";
            }
            continue;
        }
        EXPECT_FALSE(said.locked);
        EXPECT_EQ(said.why, c.why(home, *account));
        EXPECT_EQ(said.command, c.command(home, *account));
        EXPECT_EQ(said.partial, bool(c.next));
        // The command given, run as the user would run it (its sudo part by the superuser), sets
        // it all right at once, or the way first and then what the next start gives.
        std::string command = said.command;
        for (bool first = true;; first = false) {
            const bool administrator = command.find("sudo ") != std::string::npos;
            EXPECT_EQ(runAs(administrator ? nullptr : account, 022,
                            [&] { return std::to_string(runCommand(command)); }),
                      "0")
                << command;
            const LockSaid after = lockAs(account, c.umask, home, folder);
            if (first && c.next) {
                ASSERT_FALSE(after.locked);
                EXPECT_EQ(after.command, c.next(home, *account));
                EXPECT_FALSE(after.partial);
                command = after.command;
                continue;
            }
            EXPECT_TRUE(after.locked) << "after " << command << ": " << after.why;
            break;
        }
    }
}

namespace {

// The words of a command line as the shell reads them: single quotes, a quote inside as '\''.
std::vector<std::vector<std::string>> commandsOf(const std::string& line) {
    std::vector<std::vector<std::string>> out(1);
    std::string word;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '\'')
                quoted = false;
            else
                word += c;
        } else if (c == '\'') {
            quoted = inWord = true;
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
            inWord = true;
        } else if (c == ' ') {
            if (inWord) out.back().push_back(word);
            word.clear();
            inWord = false;
        } else if (c == '&' && i + 1 < line.size() && line[i + 1] == '&') {
            ++i;
            out.emplace_back();
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) out.back().push_back(word);
    return out;
}

// Why a command would change what is not the user's own: it hands over, or changes the
// permissions of what is not a folder of the user's, or acts where another account could change
// the way to what it names. A chmod only takes away or gives the user what is theirs, so the way
// to the folders it names may pass folders of the user's that a chmod before it in the line
// closes; rm, mv and mkdir act only in a folder of the user's, on a way of folders of the
// superuser's or the user's that no other account may write in now. group: the user's private
// group. Empty when it changes only the user's own.
std::string notTheUsersOwn(const std::string& line, uid_t user, gid_t group) {
    std::vector<fs::path> closed, made;
    const auto changeable = [&](const fs::path& folder, bool closedCount) -> std::string {
        for (fs::path p = folder;; p = p.parent_path()) {
            struct stat st;
            if (lstat(p.c_str(), &st) != 0) return p.string() + " cannot be read";
            const bool others =
                (st.st_mode & S_IWOTH) != 0 || ((st.st_mode & S_IWGRP) != 0 && st.st_gid != group);
            if ((st.st_uid != 0 && st.st_uid != user) ||
                (others && !(closedCount && std::find(closed.begin(), closed.end(), p) != closed.end())))
                return p.string() + " can be changed by another account";
            if (p == p.root_path()) return {};
        }
    };
    for (const auto& words : commandsOf(line)) {
        if (words.empty()) return "an empty command";
        const std::string& name = words[0];
        if (name != "rm" && name != "mkdir" && name != "mv" && name != "chmod") return "runs " + name;
        const bool chmod = name == "chmod";
        if (chmod && words.size() > 1 && words[1].find('-') == std::string::npos &&
            words[1].rfind("u+", 0) != 0)
            return "chmod " + words[1];
        for (size_t i = chmod ? 2 : 1; i < words.size(); ++i) {
            if (words[i] == "-m") {
                ++i;
                continue;
            }
            if (words[i] == "-n") continue;
            const fs::path path = words[i];
            const bool inMade = std::find(made.begin(), made.end(), path.parent_path()) != made.end();
            const std::string why = inMade ? std::string() : changeable(path.parent_path(), chmod);
            if (!why.empty()) return name + " " + path.string() + ": " + why;
            if (name == "mkdir") made.push_back(path);
            struct stat st;
            if (chmod && (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != user))
                return "chmod of " + path.string() + ", not a folder of the user's";
            if (!chmod && !inMade && (lstat(path.parent_path().c_str(), &st) != 0 || st.st_uid != user))
                return name + " in " + path.parent_path().string() + ", not a folder of the user's";
            if (chmod && words[1].find('-') != std::string::npos) closed.push_back(path);
        }
    }
    return {};
}

// Owner, permissions and name of every entry below a folder (links not followed): what another
// account has there stays as it is.
std::vector<std::string> shapeBelow(const fs::path& root, const std::vector<fs::path>& leaveOut = {}) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (std::find(leaveOut.begin(), leaveOut.end(), it->path()) != leaveOut.end()) {
            it.disable_recursion_pending();
            continue;
        }
        struct stat st;
        if (lstat(it->path().c_str(), &st) == 0)
            out.push_back(it->path().string() + " " + std::to_string(st.st_uid) + " " +
                          std::to_string(st.st_mode));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// What in the user's .local, and on the way to the lock, another account owns or may write in.
std::vector<std::string> othersPartsIn(const fs::path& home, uid_t user) {
    std::vector<std::string> out;
    const auto check = [&](const fs::path& p) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0) return;
        if (st.st_uid != user) out.push_back(p.string() + " belongs to " + std::to_string(st.st_uid));
        if (!S_ISLNK(st.st_mode) && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            out.push_back(p.string() + " is writable");
    };
    for (const char* part : {".local", ".local/state", ".local/state/vesk"}) check(home / part);
    std::error_code ec;
    for (fs::recursive_directory_iterator it(home / ".local", ec), end; !ec && it != end; it.increment(ec))
        check(it->path());
    return out;
}

}  // namespace

// Out of the home, the user's own folders are set right in place by chmod where no other account
// can change the way down to them, and a move or a link's replacement waits until no other account
// may write where it is done. A link that leads to a folder that is not the user's own, or through
// one that other accounts may write in, is set right by a fresh folder of the user's in the link's
// place, and nothing else is done through it: no command hands that folder over or changes it,
// what it holds stays there, and what another account swaps in on the way before the command runs
// is left alone.
TEST(FolderLock, TheUsersFoldersOutOfTheHomeAreSetRightInPlaceAndALinkIsReplacedOnlyWhereTheyCannotBe) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make accounts and give folders away";
    AccountsArea scene;
    ASSERT_EQ(scene.missing(), "");
    const auto& [a, A, folder] = scene.parts();
    // Where links lead: another account's home with a folder in it, a folder every account may
    // write in (sticky and not), another disk's folder of the user's, and folders of the
    // superuser's holding a link of another account's and one of the superuser's.
    makeOwned(A / "other home/dir", 0755, a.otherUid, a.otherGid);
    makeOwned(A / "other home", 0755, a.otherUid, a.otherGid);
    makeOwned(A / "shared/mine", 0700, a.uid, a.gid);
    makeOwned(A / "shared", 0777, 0, 0);
    makeOwned(A / "sticky", 01777, 0, 0);
    makeOwned(A / "disk", 0755, 0, 0);
    for (const char* mine : {"disk/me", "disk/me2", "disk/me3"}) makeOwned(A / mine, 0700, a.uid, a.gid);
    makeOwned(A / "links", 0755, 0, 0);
    // Folders of the user's on the other disk, as the umask 002 of the user's private group makes
    // them, in a group that has gained another member since.
    const auto groupWritable = [&](const fs::path& p, mode_t mode) {
        makeOwned(p, mode, a.uid, a.sharedGid);
    };
    using Place = std::function<std::string(const fs::path& home)>;
    const Place nothing;
    const auto link = [&](const fs::path& from, const fs::path& to, uid_t owner) {
        fs::create_directory_symlink(to, from);
        ASSERT_EQ(lchown(from.c_str(), owner, owner == 0 ? 0 : a.gid), 0);
    };
    const auto replaced = [](const char* part) {
        return
            [part](const fs::path& h) { return "rm " + sq(h / part) + " && mkdir -m 700 " + sq(h / part); };
    };
    // A folder of the user's in the folder every account may write in, one for each home; the
    // user's work in the home, with a file named as a part of the lock path; and another account
    // that renames that folder away before the user's command runs and puts a link to the
    // user's work in its place.
    const auto inShared = [&](const fs::path& h) { return A / "shared" / ("u " + h.filename().string()); };
    const auto work = [&](const fs::path& h, mode_t mode) {
        makeOwned(h / "work", 0700, a.uid, a.gid);
        writeBytes(h / "work/state", "the user's");
        ASSERT_EQ(lchown((h / "work/state").c_str(), a.uid, a.gid), 0);
        chmodTo(h / "work", mode);
    };
    const auto swapped = [&](const fs::path& h) {
        fs::rename(inShared(h), inShared(h).string() + " moved");
        link(inShared(h), h / "work", a.otherUid);
    };
    const auto whereShared = [&](const fs::path& h, const fs::path& to, const std::string& beyond) {
        return "the link '" + (h / ".local").string() + "' leads out of your home to '" + to.string() +
               "', where other accounts may write in the folder '" + (A / "shared").string() + "' and " +
               beyond;
    };
    const struct Case {
        const char* name;
        std::function<void(const fs::path& home)> prepare;
        Place why;            // why the lock is refused (its start, for a system folder); none: taken
        Place command;        // the command given
        Place lockedIn = {};  // where the lock is taken
        bool systemFolder = false;
        std::function<void(const fs::path& home)> meanwhile =
            {};  // what another account does before the command
        // What the next starts give, one after another, where each command sets right only the way
        // to the rest first.
        std::vector<Place> next = {};
        std::function<void(const fs::path& home)> kept = {};  // checks what the user had is still there
    } cases[] = {
        {"to another account's home", [&](const fs::path& h) { link(h / ".local", A / "other home", a.uid); },
         [&](const fs::path& h) {
             return "the link '" + (h / ".local").string() + "' leads out of your home to '" +
                    (A / "other home").string() + "', where the folder '" + (A / "other home").string() +
                    "' belongs to the account '" + a.other + "'";
         },
         replaced(".local")},
        {"to a folder in another account's home",
         [&](const fs::path& h) { link(h / ".local", A / "other home/dir", a.uid); },
         [&](const fs::path& h) {
             return "the link '" + (h / ".local").string() + "' leads out of your home to '" +
                    (A / "other home/dir").string() + "', where the folders '" + (A / "other home").string() +
                    "' and '" + (A / "other home/dir").string() + "' belong to the account '" + a.other + "'";
         },
         replaced(".local")},
        {"to /usr/local", [&](const fs::path& h) { link(h / ".local", "/usr/local", a.uid); },
         [](const fs::path& h) {
             return "the link '" + (h / ".local").string() +
                    "' leads out of your home to '/usr/local', where ";
         },
         replaced(".local"), nothing, true},
        {"to the root folder", [&](const fs::path& h) { link(h / ".local", "/", a.uid); },
         [](const fs::path& h) {
             return "the link '" + (h / ".local").string() + "' leads out of your home to '/', where ";
         },
         replaced(".local"), nothing, true},
        {"state to /var/lib",
         [&](const fs::path& h) {
             makeOwned(h / ".local", 0700, a.uid, a.gid);
             link(h / ".local/state", "/var/lib", a.uid);
         },
         [](const fs::path& h) {
             return "the link '" + (h / ".local/state").string() +
                    "' leads out of your home to '/var/lib', where ";
         },
         replaced(".local/state"), nothing, true},
        {"the lock folder itself to /var/lib",
         [&](const fs::path& h) {
             makeOwned(h / ".local/state", 0700, a.uid, a.gid);
             makeOwned(h / ".local", 0700, a.uid, a.gid);
             link(h / ".local/state/vesk", "/var/lib", a.uid);
         },
         [](const fs::path& h) {
             return "the link '" + (h / ".local/state/vesk").string() +
                    "' leads out of your home to '/var/lib', where the folder '/var/lib' belongs to the "
                    "account 'root'";
         },
         replaced(".local/state/vesk"), nothing, true},
        {"to a folder of the user's in a folder every account may write in",
         [&](const fs::path& h) { link(h / ".local", A / "shared/mine", a.uid); },
         [&](const fs::path& h) {
             return "the link '" + (h / ".local").string() + "' leads out of your home to '" +
                    (A / "shared/mine").string() + "', where other accounts may write in the folder '" +
                    (A / "shared").string() + "'";
         },
         replaced(".local")},
        {"to a missing folder in a shared folder, which another account makes first",
         [&](const fs::path& h) { link(h / ".local", A / "sticky" / h.filename(), a.uid); },
         [&](const fs::path& h) {
             const fs::path to = A / "sticky" / h.filename();
             return "the link '" + (h / ".local").string() + "' leads out of your home to '" + to.string() +
                    "', where other accounts may write in the folder '" + (A / "sticky").string() +
                    "' and '" + to.string() + "' is missing from the folder '" + (A / "sticky").string() +
                    "' of the account 'root'";
         },
         replaced(".local"), nothing, false,
         [&](const fs::path& h) {
             makeOwned(A / "sticky" / h.filename() / "bin", 0777, a.otherUid, a.otherGid);
             makeOwned(A / "sticky" / h.filename(), 0777, a.otherUid, a.otherGid);
         }},
        {"through another account's link to a folder of the user's",
         [&](const fs::path& h) {
             makeOwned(h / "Documents", 0700, a.uid, a.gid);
             link(A / "links" / h.filename(), h / "Documents", a.otherUid);
             link(h / ".local", A / "links" / h.filename(), a.uid);
         },
         [&](const fs::path& h) {
             const fs::path theirs = A / "links" / h.filename();
             return "the link '" + (h / ".local").string() + "' leads out of your home to '" +
                    theirs.string() + "', where the link '" + theirs.string() + "' belongs to the account '" +
                    a.other + "'";
         },
         replaced(".local")},
        {"a link of the user's in a folder of the user's on another disk, to another account's home",
         [&](const fs::path& h) {
             link(h / ".local", A / "disk/me3", a.uid);
             link(A / "disk/me3/state", A / "other home", a.uid);
         },
         [&](const fs::path&) {
             return "the link '" + (A / "disk/me3/state").string() + "' leads out of your home to '" +
                    (A / "other home").string() + "', where the folder '" + (A / "other home").string() +
                    "' belongs to the account '" + a.other + "'";
         },
         [&](const fs::path&) {
             return "rm " + sq(A / "disk/me3/state") + " && mkdir -m 700 " + sq(A / "disk/me3/state");
         },
         [&](const fs::path&) { return (A / "disk/me3/state/vesk").string(); }},
        {"to a folder of the user's on another disk",
         [&](const fs::path& h) { link(h / ".local", A / "disk/me", a.uid); }, nothing, nothing,
         [&](const fs::path&) { return (A / "disk/me/state/vesk").string(); }},
        {"through the superuser's link to a folder of the user's on another disk",
         [&](const fs::path& h) {
             link(A / "links/root's", A / "disk/me2", 0);
             link(h / ".local", "../links/root's", a.uid);
         },
         nothing, nothing, [&](const fs::path&) { return (A / "disk/me2/state/vesk").string(); }},
        {"to the user's folders on another disk, writable by a group that has gained a member",
         [&](const fs::path& h) {
             makeOwned(A / "disk/me4/share/keyrings", 0700, a.uid, a.gid);
             makeOwned(A / "disk/me4/share", 0700, a.uid, a.gid);
             writeBytes(A / "disk/me4/share/keyrings/login", "the user's keys");
             groupWritable(A / "disk/me4/state/vesk", 0770);
             groupWritable(A / "disk/me4/state", 0775);
             groupWritable(A / "disk/me4", 0775);
             link(h / ".local", A / "disk/me4", a.uid);
         },
         [&](const fs::path&) {
             const std::string group = "other accounts of the group '" + a.shared + "'";
             return group + " may write in the folders '" + (A / "disk/me4").string() + "' and '" +
                    (A / "disk/me4/state").string() + "'; " + group + " may open the folder '" +
                    (A / "disk/me4/state/vesk").string() + "'";
         },
         [&](const fs::path&) { return "chmod g-w " + sq(A / "disk/me4"); },
         [&](const fs::path&) { return (A / "disk/me4/state/vesk").string(); },
         false,
         {},
         {[&](const fs::path&) { return "chmod g-w " + sq(A / "disk/me4/state"); },
          [&](const fs::path&) { return "chmod g-rwx " + sq(A / "disk/me4/state/vesk"); }},
         [](const fs::path& h) {
             EXPECT_EQ(fileBytes(h / ".local/share/keyrings/login"), "the user's keys");
         }},
        {"to a group-writable folder of the user's on another disk, a file in the place of state",
         [&](const fs::path& h) {
             groupWritable(A / "disk/me5", 0775);
             writeBytes(A / "disk/me5/state", "x");
             link(h / ".local", A / "disk/me5", a.uid);
         },
         [&](const fs::path&) {
             return "other accounts of the group '" + a.shared + "' may write in the folder '" +
                    (A / "disk/me5").string() + "'; '" + (A / "disk/me5/state").string() +
                    "' is not a folder";
         },
         [&](const fs::path&) { return "chmod g-w " + sq(A / "disk/me5"); },
         [&](const fs::path&) { return (A / "disk/me5/state/vesk").string(); },
         false,
         {},
         {[&](const fs::path&) {
             return "mv -n " + sq(A / "disk/me5/state") + " " + sq(A / "disk/me5/state.old");
         }}},
        {"a link of the user's in a group-writable folder of the user's on another disk, to another "
         "account's home",
         [&](const fs::path& h) {
             groupWritable(A / "disk/me6", 0775);
             link(h / ".local", A / "disk/me6", a.uid);
             link(A / "disk/me6/state", A / "other home", a.uid);
         },
         [&](const fs::path&) {
             return "other accounts of the group '" + a.shared + "' may write in the folder '" +
                    (A / "disk/me6").string() + "'; the link '" + (A / "disk/me6/state").string() +
                    "' leads out of your home to '" + (A / "other home").string() + "', where the folder '" +
                    (A / "other home").string() + "' belongs to the account '" + a.other + "'";
         },
         [&](const fs::path&) { return "chmod g-w " + sq(A / "disk/me6"); },
         [&](const fs::path&) { return (A / "disk/me6/state/vesk").string(); },
         false,
         {},
         {[&](const fs::path&) {
             return "rm " + sq(A / "disk/me6/state") + " && mkdir -m 700 " + sq(A / "disk/me6/state");
         }}},
        {"to a folder of the user's in a folder every account may write in, a file in the place of state",
         [&](const fs::path& h) {
             makeOwned(inShared(h), 0700, a.uid, a.gid);
             writeBytes(inShared(h) / "state", "x");
             work(h, 0700);
             link(h / ".local", inShared(h), a.uid);
         },
         [&](const fs::path& h) {
             return whereShared(h, inShared(h), "'" + (inShared(h) / "state").string() + "' is not a folder");
         },
         replaced(".local"), nothing, false, swapped},
        {"to a folder of the user's in a folder every account may write in, closed to the user",
         [&](const fs::path& h) {
             makeOwned(inShared(h), 0, a.uid, a.gid);
             work(h, 0500);
             link(h / ".local", inShared(h), a.uid);
         },
         [&](const fs::path& h) {
             return whereShared(
                 h, inShared(h),
                 "this account may not open or write in the folder '" + inShared(h).string() + "'");
         },
         replaced(".local"), nothing, false, swapped},
        {"to a missing folder in a folder of the user's in a folder every account may write in",
         [&](const fs::path& h) {
             makeOwned(inShared(h), 0700, a.uid, a.gid);
             work(h, 0700);
             link(h / ".local", inShared(h) / "local", a.uid);
         },
         [&](const fs::path& h) {
             return whereShared(h, inShared(h) / "local",
                                "the link '" + (h / ".local").string() + "' leads to '" +
                                    (inShared(h) / "local").string() + "', which is not there");
         },
         replaced(".local"), nothing, false, swapped},
        {"to a file in a folder every account may write in",
         [&](const fs::path& h) {
             writeBytes(inShared(h), "x");
             link(h / ".local", inShared(h), a.uid);
         },
         [&](const fs::path& h) {
             return whereShared(h, inShared(h),
                                "the link '" + (h / ".local").string() + "' leads to '" +
                                    inShared(h).string() + "', which is not a folder");
         },
         replaced(".local")},
        {"round a loop in a folder every account may write in",
         [&](const fs::path& h) {
             link(inShared(h), inShared(h), a.uid);
             link(h / ".local", inShared(h), a.uid);
         },
         [&](const fs::path& h) {
             return whereShared(h, inShared(h),
                                "the link '" + (h / ".local").string() + "' leads round in a loop");
         },
         replaced(".local")},
    };
    // The lock folder: a folder of the throwaway user's, closed to every other account.
    const auto theUsersAlone = [&](const fs::path& p) {
        struct stat st {};
        return lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == a.uid &&
               (st.st_mode & 077) == 0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path home = A / ("home " + std::to_string(&c - cases));
        makeOwned(home, 0700, a.uid, a.gid);
        c.prepare(home);
        const auto others = [&] {
            std::vector<fs::path> mine{home, folder};
            for (const char* disk : {"me", "me2", "me3", "me4", "me5", "me6"})
                mine.push_back(A / "disk" / disk);
            auto shape = shapeBelow(A, mine);
            for (const char* system : {"/usr/local", "/", "/var/lib"}) {
                struct stat st {};
                lstat(system, &st);
                shape.push_back(std::string(system) + " " + std::to_string(st.st_uid) + " " +
                                std::to_string(st.st_mode));
            }
            return shape;
        };
        const LockSaid said = lockAs(&a, 002, home, folder);
        if (!c.why) {
            EXPECT_TRUE(said.locked) << said.why;
            EXPECT_TRUE(theUsersAlone(c.lockedIn(home))) << c.lockedIn(home);
            continue;
        }
        ASSERT_FALSE(said.locked);
        if (c.systemFolder)
            EXPECT_EQ(said.why.substr(0, c.why(home).size()), c.why(home)) << said.why;
        else
            EXPECT_EQ(said.why, c.why(home));
        EXPECT_EQ(said.command, c.command(home));
        EXPECT_EQ(said.partial, !c.next.empty());
        if (c.meanwhile) c.meanwhile(home);
        // The user's work, with its permissions, as another account's link might lead a command to it.
        const auto theUsersWork = [&] {
            auto shape = shapeBelow(home / "work");
            struct stat st {};
            lstat((home / "work").c_str(), &st);
            shape.push_back(std::to_string(st.st_mode));
            return shape;
        };
        // Only a command that changes the user's own alone is run; each runs to its end.
        std::string command = said.command;
        for (size_t step = 0;; ++step) {
            ASSERT_EQ(notTheUsersOwn(command, a.uid, a.gid), "") << command;
            const auto before = others();
            const auto workBefore = theUsersWork();
            EXPECT_EQ(runAs(&a, 022, [&] { return std::to_string(runCommand(command)); }), "0") << command;
            EXPECT_EQ(others(), before) << "no other account's folder is changed";
            EXPECT_EQ(theUsersWork(), workBefore) << "nothing is done through a folder swapped on the way";
            if (step < c.next.size()) {
                const LockSaid rest = lockAs(&a, 002, home, folder);
                ASSERT_FALSE(rest.locked);
                EXPECT_EQ(rest.command, c.next[step](home));
                EXPECT_EQ(rest.partial, step + 1 < c.next.size());
                command = rest.command;
                continue;
            }
            break;
        }
        const LockSaid after = lockAs(&a, 002, home, folder);
        EXPECT_TRUE(after.locked) << "after " << command << ": " << after.why;
        if (c.kept) c.kept(home);
        if (c.lockedIn) {
            EXPECT_TRUE(theUsersAlone(c.lockedIn(home))) << c.lockedIn(home);
        } else {
            EXPECT_EQ(othersPartsIn(home, a.uid), std::vector<std::string>{});
        }
    }
}

// Another account that owns a link on the way chooses nothing: however it turns the link between
// folders of the user's while starts run, none locks where it leads.
TEST(FolderLock, AnotherAccountsLinkOnTheWayIsRefusedWhereverItLeads) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make accounts and give folders away";
    PrivateArea area;
    ASSERT_TRUE(area.isPrivate())
        << "no folder of the superuser's closed to others could be made below /var/lib";
    Accounts a;
    ASSERT_TRUE(a.made()) << "the throwaway accounts could not be made";
    const fs::path home = area / "home", theirs = area / "theirs", folder = area / "libraries";
    fs::create_directories(folder);
    makeOwned(home, 0700, a.uid, a.gid);
    makeOwned(home / "Documents/state", 0700, a.uid, a.gid);
    makeOwned(home / "Documents", 0700, a.uid, a.gid);
    makeOwned(home / "real local/state", 0700, a.uid, a.gid);
    makeOwned(home / "real local", 0700, a.uid, a.gid);
    makeOwned(theirs, 0755, a.otherUid, a.otherGid);
    fs::create_directory_symlink(home / "real local", theirs / "l");
    ASSERT_EQ(lchown((theirs / "l").c_str(), a.otherUid, a.otherGid), 0);
    fs::create_directory_symlink(theirs / "l", home / ".local");
    ASSERT_EQ(lchown((home / ".local").c_str(), a.uid, a.gid), 0);

    int stop[2];
    ASSERT_EQ(pipe(stop), 0);
    // The other account turns its link between the user's two folders as fast as it can.
    const pid_t flipper = spawn([&] {
        close(stop[1]);
        if (setgid(a.otherGid) != 0 || setuid(a.otherUid) != 0) return 1;
        fcntl(stop[0], F_SETFL, O_NONBLOCK);
        const fs::path next = theirs / "l.next";
        for (int turn = 0;; ++turn) {
            char byte;
            if (read(stop[0], &byte, 1) == 0) return 0;
            unlink(next.c_str());
            const fs::path to = turn % 2 ? home / "Documents" : home / "real local";
            if (symlink(to.c_str(), next.c_str()) != 0 || rename(next.c_str(), (theirs / "l").c_str()) != 0)
                return 2;
        }
    });
    close(stop[0]);
    const std::string starts = runAs(&a, 002, [&] {
        int locked = 0, refused = 0;
        for (int i = 0; i < 300; ++i) {
            FolderLock lock(home);
            const auto outcome = lock.tryLock(folder);
            if (outcome == FolderLock::Outcome::Locked) ++locked;
            if (outcome == FolderLock::Outcome::Unsupported &&
                lock.problem().why.find("belongs to the account") != std::string::npos)
                ++refused;
        }
        return std::to_string(locked) + " " + std::to_string(refused);
    });
    close(stop[1]);
    EXPECT_EQ(exitStatus(flipper), 0);
    EXPECT_EQ(starts, "0 300") << "locked and refused of 300 starts";
    EXPECT_FALSE(fs::exists(home / "Documents/state/vesk"));
    EXPECT_FALSE(fs::exists(home / "real local/state/vesk"));
}

// For the superuser every folder of the system is its own: outside its home none is changed by a
// command either.
TEST(FolderLock, TheSuperusersFoldersOutsideItsHomeAreNotChangedForIt) {
    if (geteuid() != 0) GTEST_SKIP() << "only for the superuser";
    PrivateArea area;
    ASSERT_TRUE(area.isPrivate())
        << "no folder of the superuser's closed to others could be made below /var/lib";
    const fs::path home = area / "home", system = area / "system", folder = area / "libraries";
    fs::create_directories(home / ".local/state");
    fs::create_directories(system);
    fs::create_directories(folder);
    chmodTo(home, 0700);
    chmodTo(system, 0755);
    fs::create_directory_symlink(system, home / ".local/state/vesk");
    const fs::path link = home / ".local/state/vesk";
    LockProblem problem;
    EXPECT_EQ(FolderLock::lockFolder(home, problem), fs::path());
    EXPECT_EQ(problem.why, "the link '" + link.string() + "' leads out of your home to '" + system.string() +
                               "', where other accounts may open the folder '" + system.string() + "'");
    EXPECT_EQ(problem.command, "rm " + sq(link) + " && mkdir -m 700 " + sq(link));
    ASSERT_EQ(notTheUsersOwn(problem.command, 0, 0), "");
    EXPECT_EQ(runCommand(problem.command), 0);
    struct stat st {};
    ASSERT_EQ(stat(system.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u) << "the system's folder keeps its permissions";
    FolderLock lock(home);
    EXPECT_EQ(lock.tryLock(folder), FolderLock::Outcome::Locked) << lock.problem().why;
}

namespace {

// The shape of everything below a folder (links not followed) but what a command line names.
std::vector<std::string> shapeNotNamedBy(const fs::path& root, const std::string& command) {
    std::vector<std::string> named;
    for (const auto& words : commandsOf(command))
        for (const auto& word : words)
            if (!word.empty() && word[0] == '/') named.push_back(word + " ");
    auto shape = shapeBelow(root);
    std::erase_if(shape, [&](const std::string& line) {
        return std::any_of(named.begin(), named.end(),
                           [&](const std::string& n) { return line.rfind(n, 0) == 0; });
    });
    return shape;
}

}  // namespace

// The set-ups where a command given could be turned onto what it does not name: each command is
// run as given after the swap that another account, or for a sudo line the user, can make between
// the message and its running. Nothing the command does not name changes owner or mode, and the
// next start locks or says why. A sudo line is given only where no account but the superuser can
// change the way to what it names; a chmod waits, as a move does, where another account could
// change the way; and who may write is read from the access ACL too.
TEST(FolderLock, ACommandGivenCannotBeTurnedOntoWhatItDoesNotName) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make accounts and give folders away";
    AccountsArea scene;
    ASSERT_EQ(scene.missing(), "");
    const auto& [a, A, folder] = scene.parts();
    // What a command could be turned onto: a file and a folder of the system's, a folder every
    // account shares, and a folder the user shares with another account, holding that account's
    // file; and a folder of homes that a group with another member may write in.
    writeBytes(A / "system file", "the system's");
    makeOwned(A / "system folder", 0755, 0, 0);
    makeOwned(A / "sticky", 01777, 0, 0);
    makeOwned(A / "team", 0775, 0, a.sharedGid);
    writeBytes(A / "team/state", "the team's");
    ASSERT_EQ(lchown((A / "team/state").c_str(), a.otherUid, a.otherGid), 0);
    makeOwned(A / "homes", 0775, 0, a.sharedGid);

    using Place = std::function<std::string(const fs::path& home)>;
    const Place none = [](const fs::path&) { return std::string(); };
    // Homes that other accounts may pass through, as many are.
    const auto plainHome = [&](const fs::path& h) { makeOwned(h, 0755, a.uid, a.gid); };
    const auto link = [&](const fs::path& from, const fs::path& to, uid_t owner, gid_t group) {
        fs::create_directory_symlink(to, from);
        ASSERT_EQ(lchown(from.c_str(), owner, group), 0) << from;
    };
    const auto diskOf = [&](const fs::path& h) { return A / ("disk of " + h.filename().string()); };
    enum class By { User, Other };
    const struct Case {
        const char* name;
        std::function<void(const fs::path& home)> prepare;  // makes the home too
        Place why;                                          // why the first start is refused
        Place command;                                      // the command it gives
        bool partial;                                       // the command does the first part
        By swapper;  // who swaps what between the message and the command
        std::function<void(const fs::path& home)> swap;
        Place nextWhy = {};      // what the next start says, where it is told exactly
        const char* under = "";  // the folder the home is in, below the area
        bool superuser = false;  // the program runs as the superuser
        bool yoursOnly = false;  // the command does the user's part, and the rest is told only
    } cases[] = {
        {"the superuser's .local, swapped by the user for a link to a file of the system's",
         [&](const fs::path& h) {
             plainHome(h);
             makeOwned(h / ".local", 0755, 0, 0);
         },
         [](const fs::path& h) {
             return "the folder '" + (h / ".local").string() + "' belongs to the account 'root'";
         },
         [&](const fs::path& h) { return "sudo chown -h " + a.user + " " + sq(h / ".local"); }, false,
         By::User,
         [&](const fs::path& h) {
             fs::rename(h / ".local", h / ".local.was");
             fs::create_symlink(A / "system file", h / ".local");
         }},
        {"an ACL entry lets another account write in .local, and it plants a folder as state",
         [&](const fs::path& h) {
             plainHome(h);
             makeOwned(h / ".local", 0755, a.uid, a.gid);
             addAcl(h / ".local", "u:" + a.other + ":rwx");
         },
         [&](const fs::path& h) {
             return "the account '" + a.other + "' may write in the folder '" + (h / ".local").string() + "'";
         },
         [&](const fs::path& h) { return "chmod g-w " + sq(h / ".local"); }, false, By::Other,
         [&](const fs::path& h) { fs::create_directory(h / ".local/state"); },
         // No sudo line: the user's own folders on the way could turn it.
         [&](const fs::path& h) {
             return "the folder '" + (h / ".local/state").string() + "' belongs to the account '" + a.other +
                    "'";
         }},
        {"an ACL entry lets another account write in .local, and it plants a link as state",
         [&](const fs::path& h) {
             plainHome(h);
             makeOwned(h / ".local", 0755, a.uid, a.gid);
             addAcl(h / ".local", "u:" + a.other + ":rwx");
         },
         [&](const fs::path& h) {
             return "the account '" + a.other + "' may write in the folder '" + (h / ".local").string() + "'";
         },
         [&](const fs::path& h) { return "chmod g-w " + sq(h / ".local"); }, false, By::Other,
         [&](const fs::path& h) { fs::create_symlink(A / "system folder", h / ".local/state"); },
         [&](const fs::path& h) {
             return "the link '" + (h / ".local/state").string() + "' belongs to the account '" + a.other +
                    "'";
         }},
        {"a folder of the user's on another disk opened by an ACL entry, a file where state goes",
         [&](const fs::path& h) {
             plainHome(h);
             makeOwned(diskOf(h) / "local", 0700, a.uid, a.gid);
             makeOwned(diskOf(h), 0700, a.uid, a.gid);
             addAcl(diskOf(h), "u:" + a.other + ":rwx");
             writeBytes(diskOf(h) / "local/state", "the user's");
             ASSERT_EQ(lchown((diskOf(h) / "local/state").c_str(), a.uid, a.gid), 0);
             link(h / ".local", diskOf(h) / "local", a.uid, a.gid);
         },
         [&](const fs::path& h) {
             return "the account '" + a.other + "' may write in the folder '" + diskOf(h).string() + "'; '" +
                    (diskOf(h) / "local/state").string() + "' is not a folder";
         },
         [&](const fs::path& h) { return "chmod g-w " + sq(diskOf(h)); }, true, By::Other,
         [&](const fs::path& h) {
             fs::rename(diskOf(h) / "local", diskOf(h) / "local moved");
             fs::create_directory_symlink(A / "team", diskOf(h) / "local");
         }},
        {"a home in a folder a group with another member may write in, the superuser's .local in it",
         [&](const fs::path& h) {
             plainHome(h);
             makeOwned(h / ".local", 0755, 0, 0);
         },
         // Below a folder at fault the way is judged as far as it goes.
         [&](const fs::path&) {
             return "other accounts of the group '" + a.shared + "' may write in the folder '" +
                    (A / "homes").string() + "'";
         },
         none,
         false,
         By::Other,
         [&](const fs::path& h) {
             fs::rename(h, h.string() + " moved");
             fs::create_directory(h);
             fs::create_symlink(A / "system file", h / ".local");
         },
         {},
         "homes"},
        {"a home in such a folder made a link by another member before the start",
         [&](const fs::path& h) { link(h, A / "system folder", a.otherUid, a.otherGid); },
         [&](const fs::path& h) {
             return "other accounts of the group '" + a.shared + "' may write in the folder '" +
                    (A / "homes").string() + "'; the link '" + h.string() + "' belongs to the account '" +
                    a.other + "'";
         },
         none,
         false,
         By::Other,
         [](const fs::path&) {},
         {},
         "homes"},
        {"the program run by the superuser, .local and state open to others",
         [&](const fs::path& h) {
             makeOwned(h / ".local/state", 0777, 0, 0);
             makeOwned(h / ".local", 0777, 0, 0);
             makeOwned(h, 0755, 0, 0);
         },
         [](const fs::path& h) {
             return "other accounts may write in the folders '" + (h / ".local").string() + "' and '" +
                    (h / ".local/state").string() + "'";
         },
         // The superuser's own chmod reaches everything: past a folder others may change, it waits.
         [](const fs::path& h) { return "chmod o-w " + sq(h / ".local"); },
         true,
         By::Other,
         [&](const fs::path& h) {
             fs::rename(h / ".local/state", h / ".local/state moved");
             fs::create_directory_symlink(A / "sticky", h / ".local/state");
         },
         {},
         "",
         true},
        {"a home others may write in, and another account's state below the user's own .local",
         [&](const fs::path& h) {
             makeOwned(h, 0777, a.uid, a.gid);
             makeOwned(h / ".local", 0700, a.uid, a.gid);
             makeOwned(h / ".local/state", 0700, a.otherUid, a.otherGid);
         },
         [&](const fs::path& h) {
             return "other accounts may write in the folder '" + h.string() + "'; the folder '" +
                    (h / ".local/state").string() + "' belongs to the account '" + a.other + "'";
         },
         // The user's part; no sudo line where the user's own folders could turn it.
         [](const fs::path& h) { return "chmod o-w " + sq(h); },
         false,
         By::Other,
         [](const fs::path&) {},
         [&](const fs::path& h) {
             return "the folder '" + (h / ".local/state").string() + "' belongs to the account '" + a.other + "'";
         },
         "",
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path home = A / c.under / ("home " + std::to_string(&c - cases));
        c.prepare(home);
        const Accounts* program = c.superuser ? nullptr : &a;
        const LockSaid said = lockAs(program, 002, home, folder);
        ASSERT_FALSE(said.locked);
        EXPECT_EQ(said.why, c.why(home));
        EXPECT_EQ(said.command, c.command(home));
        EXPECT_EQ(said.partial, c.partial);
        EXPECT_EQ(said.yoursOnly, c.yoursOnly);
        // The swap, by whom it may be made.
        if (c.swapper == By::Other)
            runAsOther(a, [&] { c.swap(home); });
        else
            runAs(&a, 022, [&] {
                c.swap(home);
                return std::string();
            });
        const auto before = shapeNotNamedBy(A, said.command);
        const std::string systemFile = fileBytes(A / "system file"), teams = fileBytes(A / "team/state");
        if (!said.command.empty()) {
            const bool administrator = said.command.rfind("sudo ", 0) == 0;
            EXPECT_EQ(runAs(administrator ? nullptr : program, 022,
                            [&] { return std::to_string(runCommand(said.command)); }),
                      "0")
                << said.command;
        }
        EXPECT_EQ(shapeNotNamedBy(A, said.command), before)
            << "nothing that the command does not name changes";
        EXPECT_EQ(fileBytes(A / "system file"), systemFile);
        EXPECT_EQ(fileBytes(A / "team/state"), teams);
        const LockSaid next = lockAs(program, 002, home, folder);
        EXPECT_FALSE(next.locked) << "a way another account turned is not locked in";
        EXPECT_FALSE(next.why.empty()) << "the start says why";
        if (c.nextWhy) {
            EXPECT_EQ(next.why, c.nextWhy(home));
            EXPECT_EQ(next.command, "");
        }
    }
}

// The user's own folders on another disk, made group-writable by the umask 002 of the user's
// private group, which a member has since joined; before each command given is run, the member
// replaces each of those folders it still may by a link to the user's folder for the team. A chmod
// reaches a folder only once the member can no longer replace it: the team's folder keeps its mode,
// nothing the commands do not name changes, and the starts that follow lock, the user's files
// kept.
TEST(FolderLock, AChmodReachesAFolderOnlyOnceNoOtherAccountCanReplaceIt) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make accounts and give folders away";
    AccountsArea scene;
    ASSERT_EQ(scene.missing(), "");
    const auto& [a, A, folder] = scene.parts();
    const fs::path home = A / "home", team = A / "team", u = A / "disk/u";
    makeOwned(home, 0700, a.uid, a.gid);
    makeOwned(team, 02775, a.uid, a.sharedGid);
    writeBytes(team / "plan", "the team's");
    makeOwned(A / "disk", 0755, 0, 0);
    const fs::path parts[] = {u, u / "local", u / "local/state"};
    for (auto p = std::rbegin(parts); p != std::rend(parts); ++p) makeOwned(*p, 0775, a.uid, a.sharedGid);
    makeOwned(u / "local/share", 0700, a.uid, a.gid);
    writeBytes(u / "local/share/login", "the user's keys");
    ASSERT_EQ(lchown((u / "local/share/login").c_str(), a.uid, a.gid), 0);
    fs::create_directory_symlink(u / "local", home / ".local");
    ASSERT_EQ(lchown((home / ".local").c_str(), a.uid, a.gid), 0);
    const auto teamShape = shapeBelow(A / "team");
    struct stat teamWas {};
    ASSERT_EQ(lstat(team.c_str(), &teamWas), 0);

    std::vector<std::string> commands;
    LockSaid said = lockAs(&a, 002, home, folder);
    for (int start = 0; !said.locked && start < 5; ++start) {
        ASSERT_FALSE(said.command.empty()) << said.why;
        commands.push_back(said.command);
        runAsOther(a, [&] {
            for (const fs::path& p : parts)
                if (::rename(p.c_str(), (p.string() + " moved").c_str()) == 0)
                    ::symlink(team.c_str(), p.c_str());
        });
        const auto before = shapeNotNamedBy(A, said.command);
        EXPECT_EQ(runAs(&a, 022, [&] { return std::to_string(runCommand(said.command)); }), "0")
            << said.command;
        EXPECT_EQ(shapeNotNamedBy(A, said.command), before) << "nothing the command does not name changes";
        said = lockAs(&a, 002, home, folder);
    }
    EXPECT_TRUE(said.locked) << said.why;
    EXPECT_EQ(commands, (std::vector<std::string>{
                            "chmod g-w " + sq(u),
                            "rm " + sq(home / ".local") + " && mkdir -m 700 " + sq(home / ".local"),
                        }));
    struct stat teamNow {};
    ASSERT_EQ(lstat(team.c_str(), &teamNow), 0);
    EXPECT_EQ(teamNow.st_mode, teamWas.st_mode) << "the team's folder keeps its mode";
    EXPECT_EQ(shapeBelow(A / "team"), teamShape);
    EXPECT_EQ(fileBytes(u / "local moved/share/login"), "the user's keys") << "the user's files are kept";
}

// A folder of another account's, or of the superuser's, that an administrator mounted in the home
// would take a command given for it to that folder, which others may use: it is named as a mount,
// for the administrator, and no command is given. A mount of the user's own folder is set right as
// any folder of the user's is.
TEST(FolderLock, AMountInTheHomeThatIsNotTheUsersGetsNoCommand) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can mount folders and make accounts";
    AccountsArea scene;
    ASSERT_EQ(scene.missing(), "");
    const auto& [a, A, folder] = scene.parts();
    using Said = std::function<std::string(const fs::path& home)>;
    const struct Case {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        Said why, command;
    } cases[] = {
        {"the superuser's folder that every account may write in", 0, 0, 0777,
         [](const fs::path& h) {
             return "the folder '" + (h / ".local").string() +
                    "' is a mount of a folder of the account 'root' that other accounts may write in";
         },
         {}},
        {"the superuser's folder, closed to others", 0, 0, 0755,
         [](const fs::path& h) {
             return "the folder '" + (h / ".local").string() +
                    "' is a mount of a folder of the account 'root'";
         },
         {}},
        {"another account's folder", a.otherUid, a.otherGid, 0755,
         [&](const fs::path& h) {
             return "the folder '" + (h / ".local").string() + "' is a mount of a folder of the account '" +
                    a.other + "'";
         },
         {}},
        {"the user's own folder, writable by a group that has gained a member", a.uid, a.sharedGid, 0775,
         [&](const fs::path& h) {
             return "other accounts of the group '" + a.shared + "' may write in the folder '" +
                    (h / ".local").string() + "'";
         },
         [](const fs::path& h) { return "chmod g-w " + sq(h / ".local"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tag = std::to_string(&c - cases);
        const fs::path home = A / ("home " + tag), mounted = A / ("mounted " + tag);
        makeOwned(home / ".local", 0700, a.uid, a.gid);
        makeOwned(home, 0700, a.uid, a.gid);
        makeOwned(mounted, c.mode, c.owner, c.group);
        const auto shape = shapeBelow(A, {home, folder});
        // The start's message, and, where it gives a command, the next start's once it is run.
        const std::string told = withMount(mounted, home / ".local", [&] {
            std::string out = lockTold(&a, 002, home, folder);
            const LockSaid said = lockSaid(out);
            if (!said.command.empty()) {
                runAs(&a, 022, [&] { return std::to_string(runCommand(said.command)); });
                out += '\n' + lockTold(&a, 002, home, folder);
            }
            return out;
        });
        const LockSaid said = lockSaid(told.substr(0, told.find('\n')));
        EXPECT_FALSE(said.locked);
        EXPECT_EQ(said.why, c.why(home));
        if (!c.command) {
            EXPECT_EQ(said.command, "") << "nothing is given for a mount that is not the user's";
            EXPECT_EQ(shapeBelow(A, {home, folder}), shape);
            continue;
        }
        EXPECT_EQ(said.command, c.command(home));
        ASSERT_NE(told.find('\n'), std::string::npos);
        EXPECT_TRUE(lockSaid(told.substr(told.find('\n') + 1)).locked) << "once it is run";
    }
}

// The way to the home is judged from the root, the home itself a link or not: a home that a
// link of the superuser's leads to, or one in a folder every account shares (sticky, which
// holds a folder of the user's fast), is locked in.
TEST(FolderLock, TheWayToTheHomeIsJudgedFromTheRoot) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make accounts and give folders away";
    AccountsArea scene;
    ASSERT_EQ(scene.missing(), "");
    const auto& [a, A, folder] = scene.parts();
    makeOwned(A / "real home", 0700, a.uid, a.gid);
    makeOwned(A / "homes", 0755, 0, 0);
    fs::create_directory_symlink(A / "real home", A / "homes/linked");
    makeOwned(A / "sticky/home", 0700, a.uid, a.gid);
    chmodTo(A / "sticky", 01777);
    const struct Case {
        fs::path home, lockedIn;
    } cases[] = {
        {A / "homes/linked", A / "real home/.local/state/vesk"},
        {A / "sticky/home", A / "sticky/home/.local/state/vesk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home);
        const LockSaid said = lockAs(&a, 002, c.home, folder);
        EXPECT_TRUE(said.locked) << said.why;
        struct stat st {};
        ASSERT_EQ(lstat(c.lockedIn.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode) && st.st_uid == a.uid && (st.st_mode & 077) == 0);
    }
}
