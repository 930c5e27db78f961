#include "feeddb/FolderLock.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "Posix.h"

namespace vesk::feeddb {

namespace fs = std::filesystem;

namespace {

enum class Try { Taken, Held, Failed };

Try attempt(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? Try::Held : Try::Failed;
    }
    return Try::Taken;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// An account's entry in the password database, in a buffer of its own: the plain call's record
// is shared by the process. The entry points into the buffer, so it moves with it and is never
// copied.
struct Account {
    Account() = default;
    Account(Account&&) = default;
    Account(const Account&) = delete;
    struct passwd entry {};
    std::vector<char> buffer;
    bool found = false;
};

Account account(uid_t uid) {
    Account a;
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    a.buffer.resize(static_cast<size_t>(size > 0 ? size : 16384));
    struct passwd* found = nullptr;
    while (::getpwuid_r(uid, &a.entry, a.buffer.data(), a.buffer.size(), &found) == ERANGE)
        a.buffer.resize(a.buffer.size() * 2);
    a.found = found != nullptr;
    return a;
}

std::string accountName(uid_t uid) {
    const Account a = account(uid);
    return a.found && a.entry.pw_name != nullptr ? a.entry.pw_name : std::to_string(uid);
}

// Whether an account other than me has the group as its primary group; true also when the
// accounts cannot all be read. The system keeps one walk through the accounts per process, so
// walks take turns.
bool anotherAccountsPrimaryGroup(gid_t gid, uid_t me) {
    static std::mutex walking;
    const std::lock_guard<std::mutex> turn(walking);
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    bool other = false;
    ::setpwent();
    for (;;) {
        const int rc = ::getpwent_r(&entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != 0 || found == nullptr) {
            other = rc != 0 && rc != ENOENT;
            break;
        }
        if (entry.pw_gid == gid && entry.pw_uid != me) {
            other = true;
            break;
        }
    }
    ::endpwent();
    return other;
}

// Whether a group is the user's alone: the user's primary group or one that lists the user,
// which no other account has as its primary group or lists as a member (the private group that
// each account has where the umask 002 is the custom). name is the group's name for the user.
bool usersOwnGroup(gid_t gid, uid_t me, std::string& name) {
    name = std::to_string(gid);
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group* found = nullptr;
    int rc;
    while ((rc = ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (rc != 0 || found == nullptr) return false;
    if (entry.gr_name != nullptr) name = entry.gr_name;
    const Account user = account(me);
    if (!user.found || user.entry.pw_name == nullptr) return false;
    bool mine = gid == user.entry.pw_gid;
    for (char** member = entry.gr_mem; member != nullptr && *member != nullptr; ++member) {
        if (std::strcmp(*member, user.entry.pw_name) != 0) return false;
        mine = true;
    }
    return mine && !anotherAccountsPrimaryGroup(gid, me);
}

// The permissions in bits as a chmod that takes them away ("g-w,o-w").
std::string takenAway(mode_t bits) {
    std::string out;
    for (const auto& [who, r, w, x] :
         {std::tuple{'g', S_IRGRP, S_IWGRP, S_IXGRP}, std::tuple{'o', S_IROTH, S_IWOTH, S_IXOTH}}) {
        std::string letters;
        if (bits & r) letters += 'r';
        if (bits & w) letters += 'w';
        if (bits & x) letters += 'x';
        if (!letters.empty()) out += (out.empty() ? "" : ",") + std::string(1, who) + "-" + letters;
    }
    return out;
}

// Whether no other account can make, replace or remove what a folder holds; the last folder of
// the locks is the user's alone. The problem names the folder and the fault.
bool safePart(int fd, const fs::path& path, bool last, LockProblem& problem) {
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        problem = {"the folder " + quoted(path) + " cannot be read: " + std::strerror(errno)};
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        problem = {quoted(path) + " is not a folder"};
        return false;
    }
    const uid_t me = ::geteuid();
    if (st.st_uid != me && (last || st.st_uid != 0)) {
        problem = {"the folder " + quoted(path) + " belongs to another account", giveToMeRemedy(),
                   giveToMeCommand(path)};
        return false;
    }
    const mode_t groupBits = last ? mode_t(S_IRWXG) : mode_t(S_IWGRP);
    const mode_t otherBits = last ? mode_t(S_IRWXO) : mode_t(S_IWOTH);
    std::string group;
    const bool ownGroup = (st.st_mode & groupBits) != 0 && usersOwnGroup(st.st_gid, me, group);
    const mode_t open = st.st_mode & (otherBits | (ownGroup ? mode_t(0) : groupBits));
    if (open == 0) return true;
    const std::string who =
        (open & otherBits) != 0 ? "other accounts" : "other accounts of the group '" + group + "'";
    problem = {who + (last ? " may open the folder " : " may write in the folder ") + quoted(path),
               last ? "Close it to them" : "Take their write permission away",
               "chmod " + takenAway(open) + " " + shellQuoted(path)};
    return false;
}

constexpr const char* kLockParts[] = {".local", "state", "vesk"};

// The folder of locks below home.
fs::path lockPlace(const fs::path& home) {
    fs::path place = home;
    for (const char* part : kLockParts) place /= part;
    return place;
}

// Named after the folder's identity, so every path to one folder takes the same lock.
std::string lockFileName(const struct stat& folder) {
    char name[64];
    std::snprintf(name, sizeof name, "folder-%llx-%llx.lock", static_cast<unsigned long long>(folder.st_dev),
                  static_cast<unsigned long long>(folder.st_ino));
    return name;
}

// Opens the folder of locks below home, making missing parts, each part checked as opened so the
// folder checked is the folder used; -1 with the problem when it cannot serve.
int openLockFolder(const fs::path& home, LockProblem& problem) {
    if (home.empty() || !home.is_absolute()) {
        problem = {"no home folder is known for this account"};
        return -1;
    }
    // The path to the home is the system's; from the home down it is checked.
    Descriptor dir(::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) {
        problem = {"the home folder " + quoted(home) + " cannot be opened: " + std::strerror(errno)};
        return -1;
    }
    fs::path at = home;
    if (!safePart(dir.fd, at, false, problem)) return -1;
    for (const char* part : kLockParts) {
        at /= part;
        const bool last = part == kLockParts[std::size(kLockParts) - 1];
        const bool made = ::mkdirat(dir.fd, part, 0700) == 0;
        if (!made && errno != EEXIST) {
            problem = {"the folder " + quoted(at) + " cannot be made: " + std::strerror(errno)};
            return -1;
        }
        Descriptor next(::openat(dir.fd, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (next.fd < 0) {
            const int e = errno;
            struct stat st;
            const bool link = ::fstatat(dir.fd, part, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
            if (link)
                problem = {
                    quoted(at) + " is a link, not a folder",
                    "Put a real folder of your own in its place (Vesk keeps its lock only in real folders)"};
            else if (e == ENOTDIR)
                problem = {quoted(at) + " is not a folder", "Move it out of the way",
                           "mv " + shellQuoted(at) + " " + shellQuoted(at.string() + ".old")};
            else
                problem = {"the folder " + quoted(at) + " cannot be opened: " + std::strerror(e)};
            return -1;
        }
        // What the umask took away is given back, and nothing more.
        if (made && ::fchmod(next.fd, 0700) != 0) {
            problem = {"the folder " + quoted(at) + " cannot be made private: " + std::strerror(errno)};
            return -1;
        }
        if (!safePart(next.fd, at, last, problem)) return -1;
        ::close(dir.fd);
        dir.fd = next.release();
    }
    return dir.release();
}

}  // namespace

std::string shellQuoted(const fs::path& path) {
    std::string out = "'";
    for (const char c : path.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string giveToMeRemedy() {
    return "Have the computer's administrator give it to your account";
}

std::string giveToMeCommand(const fs::path& path) {
    return "sudo chown " + accountName(::geteuid()) + " " + shellQuoted(path);
}

std::string LockProblem::advice(std::string_view next) const {
    std::string out =
        (remedy.empty() ? std::string("Set that right") : remedy) + ", then " + std::string(next) + ".";
    if (!command.empty()) out += "  This command does it:\r\n\r\n" + command;
    return out;
}

fs::path FolderLock::userHome() {
    const Account me = account(::geteuid());
    if (me.found && me.entry.pw_dir != nullptr && me.entry.pw_dir[0] == '/') return me.entry.pw_dir;
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? fs::path(home) : fs::path();
}

fs::path FolderLock::lockFile(const fs::path& home, const fs::path& folder) {
    struct stat target;
    if (::stat(folder.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) return {};
    return lockPlace(home) / lockFileName(target);
}

fs::path FolderLock::lockFolder(const fs::path& home, LockProblem& problem) {
    problem = {};
    Descriptor dir(openLockFolder(home, problem));
    if (dir.fd < 0) return {};
    return lockPlace(home);
}

FolderLock::Outcome FolderLock::unsupported(LockProblem problem) {
    unlock();
    problem_ = std::move(problem);
    return Outcome::Unsupported;
}

FolderLock::~FolderLock() { unlock(); }

void FolderLock::unlock() {
    if (fd_ >= 0) ::close(fd_);  // closing the file lets the lock go
    if (watch_ >= 0) ::close(watch_);
    fd_ = watch_ = -1;
    locked_ = false;
}

FolderLock::Outcome FolderLock::tryLock(const fs::path& folder) {
    unlock();
    problem_ = {};
    struct stat target;
    if (::stat(folder.c_str(), &target) != 0 || !S_ISDIR(target.st_mode))
        return unsupported({"the folder " + quoted(folder) + " is not there"});
    const fs::path home = home_.empty() ? userHome() : home_;
    LockProblem problem;
    Descriptor dir(openLockFolder(home, problem));
    if (dir.fd < 0) return unsupported(std::move(problem));
    const fs::path place = lockPlace(home);
    const std::string name = lockFileName(target);
    Descriptor file(::openat(dir.fd, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat st;
    if (file.fd < 0) {
        const int e = errno;
        if (::fstatat(dir.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            return unsupported({quoted(place / name) + " is a link, not a file", "Remove the link",
                                "rm " + shellQuoted(place / name)});
        if (e == EISDIR)
            return unsupported({quoted(place / name) + " is a folder, not a file",
                                "Move it out of the folder " + quoted(place)});
        return unsupported(
            {"the lock file " + quoted(place / name) + " cannot be made: " + std::strerror(e)});
    }
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return unsupported({quoted(place / name) + " is not a lock file of this account",
                            "Move it out of the folder " + quoted(place)});
    const Try first = attempt(file.fd);
    if (first == Try::Failed)
        return unsupported({"the disk of " + quoted(place) + " takes no locks: " + std::strerror(errno)});
    fd_ = file.release();
    if (first == Try::Taken) {
        locked_ = true;
        return Outcome::Locked;
    }
    // The holder lets go by closing its lock file (or by ending, which closes it too): a close in
    // the folder of locks wakes the wait. The watch is set before the next try, so a release
    // between the two cannot be missed. The folder is named by its path: no other account can
    // replace any part of it.
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ < 0 || ::inotify_add_watch(watch_, place.c_str(), IN_CLOSE | IN_ONLYDIR | IN_DONT_FOLLOW) < 0)
        return unsupported({"the folder " + quoted(place) + " cannot be watched: " + std::strerror(errno)});
    return tryAgain();
}

FolderLock::Outcome FolderLock::tryAgain() {
    if (locked_) return Outcome::Locked;
    if (fd_ < 0) return problem_.empty() ? unsupported({"no lock was tried"}) : Outcome::Unsupported;
    // Only the wake-up matters, not which file was closed.
    alignas(inotify_event) char events[4096];
    while (watch_ >= 0 && ::read(watch_, events, sizeof events) > 0) {
    }
    switch (attempt(fd_)) {
        case Try::Taken:
            ::close(watch_);
            watch_ = -1;
            locked_ = true;
            return Outcome::Locked;
        case Try::Held:
            return Outcome::Held;
        case Try::Failed:
            break;
    }
    return unsupported({std::string("the lock could not be taken: ") + std::strerror(errno)});
}

FolderLock::Outcome FolderLock::lock(const fs::path& folder, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    Outcome outcome = tryLock(folder);
    while (outcome == Outcome::Held) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            unlock();
            return Outcome::TimedOut;
        }
        pollfd p{watch_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR)
            return unsupported({std::string("the wait for the lock failed: ") + std::strerror(errno)});
        outcome = tryAgain();
    }
    return outcome;
}

}  // namespace vesk::feeddb
