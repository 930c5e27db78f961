#include "feeddb/FolderLock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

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

// A real folder (not a link to one) of this user that no other account may enter.
bool usersAlone(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool isUsersAlone(const fs::path& folder) {
    struct stat st;
    return ::lstat(folder.c_str(), &st) == 0 && usersAlone(st);
}

// Makes the folder with no access for others where it is missing, and checks it either way: one
// that another account made first, or made open, is refused.
bool makeUsersAlone(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return isUsersAlone(folder);
}

}  // namespace

fs::path FolderLock::lockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && isUsersAlone(runtime)) {
        const fs::path mine = fs::path(runtime) / "vesk";
        if (makeUsersAlone(mine)) return mine;
    }
    std::error_code ec;
    const fs::path temporary = fs::temp_directory_path(ec);
    if (ec) return {};
    const fs::path mine = temporary / ("vesk-" + std::to_string(::geteuid()));
    return makeUsersAlone(mine) ? mine : fs::path();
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
    struct stat target;
    if (::stat(folder.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) return Outcome::Unsupported;
    const fs::path place = lockFolder();
    if (place.empty()) return Outcome::Unsupported;
    // Checked again as opened, so the folder checked is the folder used.
    Descriptor dir(::open(place.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (dir.fd < 0 || ::fstat(dir.fd, &st) != 0 || !usersAlone(st)) return Outcome::Unsupported;
    // Named after the folder's identity, so every path to one folder takes the same lock.
    char name[64];
    std::snprintf(name, sizeof name, "folder-%llx-%llx.lock", static_cast<unsigned long long>(target.st_dev),
                  static_cast<unsigned long long>(target.st_ino));
    Descriptor file(::openat(dir.fd, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return Outcome::Unsupported;
    const Try first = attempt(file.fd);
    if (first == Try::Failed) return Outcome::Unsupported;
    fd_ = file.release();
    if (first == Try::Taken) {
        locked_ = true;
        return Outcome::Locked;
    }
    // The holder lets go by closing its lock file (or by ending, which closes it too): a close in
    // the folder of locks wakes the wait. The watch is set before the next try, so a release
    // between the two cannot be missed.
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ < 0 ||
        ::inotify_add_watch(watch_, place.c_str(), IN_CLOSE | IN_ONLYDIR | IN_DONT_FOLLOW) < 0) {
        unlock();
        return Outcome::Unsupported;
    }
    return tryAgain();
}

FolderLock::Outcome FolderLock::tryAgain() {
    if (locked_) return Outcome::Locked;
    if (fd_ < 0) return Outcome::Unsupported;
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
    unlock();
    return Outcome::Unsupported;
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
        if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) {
            unlock();
            return Outcome::Unsupported;
        }
        outcome = tryAgain();
    }
    return outcome;
}

}  // namespace vesk::feeddb
