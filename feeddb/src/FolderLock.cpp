#include "feeddb/FolderLock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace vesk::feeddb {

namespace fs = std::filesystem;

namespace {

// A descriptor that closes itself.
struct Descriptor {
    int fd;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

enum class Try { Taken, Held, Failed };

Try attempt(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? Try::Held : Try::Failed;
    }
    return Try::Taken;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Whether no other account can make, replace or remove what a folder holds; the last folder of
// the locks is the user's alone. why names the folder and the fault.
bool safePart(int fd, const fs::path& path, bool last, std::string& why) {
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        why = "the folder " + quoted(path) + " cannot be read: " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = quoted(path) + " is not a folder";
        return false;
    }
    const uid_t me = ::geteuid();
    if (st.st_uid != me && (last || st.st_uid != 0)) {
        why = "the folder " + quoted(path) + " belongs to another account";
        return false;
    }
    if ((st.st_mode & (last ? mode_t(S_IRWXG | S_IRWXO) : mode_t(S_IWGRP | S_IWOTH))) != 0) {
        why = (last ? "other accounts may open the folder " : "other accounts may write in the folder ") +
              quoted(path);
        return false;
    }
    return true;
}

constexpr const char* kLockParts[] = {".local", "state", "vesk"};

// Opens the folder of locks below home, making missing parts, each part checked as opened so the
// folder checked is the folder used; -1 with why when it cannot serve.
int openLockFolder(const fs::path& home, std::string& why) {
    if (home.empty() || !home.is_absolute()) {
        why = "no home folder is known for this account";
        return -1;
    }
    // The path to the home is the system's; from the home down it is checked.
    Descriptor dir(::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) {
        why = "the home folder " + quoted(home) + " cannot be opened: " + std::strerror(errno);
        return -1;
    }
    fs::path at = home;
    if (!safePart(dir.fd, at, false, why)) return -1;
    for (const char* part : kLockParts) {
        at /= part;
        const bool last = part == kLockParts[std::size(kLockParts) - 1];
        if (::mkdirat(dir.fd, part, 0700) != 0 && errno != EEXIST) {
            why = "the folder " + quoted(at) + " cannot be made: " + std::strerror(errno);
            return -1;
        }
        Descriptor next(::openat(dir.fd, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (next.fd < 0) {
            const int e = errno;
            struct stat st;
            const bool link = ::fstatat(dir.fd, part, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
            why = link ? quoted(at) + " is a link, not a folder"
                  : e == ENOTDIR ? quoted(at) + " is not a folder"
                                 : "the folder " + quoted(at) + " cannot be opened: " + std::strerror(e);
            return -1;
        }
        if (!safePart(next.fd, at, last, why)) return -1;
        ::close(dir.fd);
        dir.fd = next.release();
    }
    return dir.release();
}

}  // namespace

fs::path FolderLock::userHome() {
    // getpwuid_r with a buffer of its own: the plain call's record is shared by the process.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    struct passwd entry;
    struct passwd* found = nullptr;
    while (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') return found->pw_dir;
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? fs::path(home) : fs::path();
}

fs::path FolderLock::lockFolder(const fs::path& home, std::string& why) {
    why.clear();
    Descriptor dir(openLockFolder(home, why));
    if (dir.fd < 0) return {};
    fs::path place = home;
    for (const char* part : kLockParts) place /= part;
    return place;
}

FolderLock::Outcome FolderLock::unsupported(std::string why) {
    unlock();
    problem_ = std::move(why);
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
    problem_.clear();
    struct stat target;
    if (::stat(folder.c_str(), &target) != 0 || !S_ISDIR(target.st_mode))
        return unsupported("the folder " + quoted(folder) + " is not there");
    const fs::path home = home_.empty() ? userHome() : home_;
    std::string why;
    Descriptor dir(openLockFolder(home, why));
    if (dir.fd < 0) return unsupported(why);
    fs::path place = home;
    for (const char* part : kLockParts) place /= part;
    // Named after the folder's identity, so every path to one folder takes the same lock.
    char name[64];
    std::snprintf(name, sizeof name, "folder-%llx-%llx.lock", static_cast<unsigned long long>(target.st_dev),
                  static_cast<unsigned long long>(target.st_ino));
    Descriptor file(::openat(dir.fd, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat st;
    if (file.fd < 0)
        return unsupported("the lock file " + quoted(place / name) + " cannot be made: " + std::strerror(errno));
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return unsupported(quoted(place / name) + " is not a lock file of this account");
    const Try first = attempt(file.fd);
    if (first == Try::Failed)
        return unsupported("the disk of " + quoted(place) + " takes no locks: " + std::strerror(errno));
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
        return unsupported("the folder " + quoted(place) + " cannot be watched: " + std::strerror(errno));
    return tryAgain();
}

FolderLock::Outcome FolderLock::tryAgain() {
    if (locked_) return Outcome::Locked;
    if (fd_ < 0) return problem_.empty() ? unsupported("no lock was tried") : Outcome::Unsupported;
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
    return unsupported(std::string("the lock could not be taken: ") + std::strerror(errno));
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
            return unsupported(std::string("the wait for the lock failed: ") + std::strerror(errno));
        outcome = tryAgain();
    }
    return outcome;
}

}  // namespace vesk::feeddb
