#include "feeddb/FolderLock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace vesk::feeddb {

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

Try tryLock(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? Try::Held : Try::Failed;
    }
    return Try::Taken;
}

}  // namespace

FolderLock::~FolderLock() { unlock(); }

void FolderLock::unlock() {
    if (fd_ >= 0) ::close(fd_);  // closing the folder lets the lock go
    fd_ = -1;
}

FolderLock::Outcome FolderLock::lock(const std::filesystem::path& folder, std::chrono::milliseconds limit) {
    unlock();
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) return Outcome::Unsupported;
    Try attempt = tryLock(dir.fd);
    if (attempt == Try::Held) {
        // The holder lets go by closing the folder (or by ending, which closes it too): wait for a
        // close in the folder, then try again. The watch is set before the next try, so a release
        // between the two cannot be missed.
        Descriptor watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        if (watch.fd < 0 || ::inotify_add_watch(watch.fd, folder.c_str(), IN_CLOSE_NOWRITE | IN_ONLYDIR) < 0)
            return Outcome::Unsupported;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while ((attempt = tryLock(dir.fd)) == Try::Held) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) return Outcome::TimedOut;
            pollfd p{watch.fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(left));
            if (ready < 0 && errno != EINTR) return Outcome::Unsupported;
            // Only the wake-up matters, not which file was closed.
            alignas(inotify_event) char events[4096];
            while (::read(watch.fd, events, sizeof events) > 0) {
            }
        }
    }
    if (attempt == Try::Failed) return Outcome::Unsupported;
    fd_ = dir.release();
    return Outcome::Locked;
}

}  // namespace vesk::feeddb
