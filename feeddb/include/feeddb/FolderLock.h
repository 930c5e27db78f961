#pragma once

#include <chrono>
#include <filesystem>

namespace vesk::feeddb {

// An exclusive lock on a folder among every instance of the program the user runs (and every
// thread that takes one of its own). What is locked is a file named after the folder's identity
// in a folder of the user's own (lockFolder()), never the folder itself: a folder others may
// read could be locked by any account, and one of their processes would hold this user's starts.
// Nothing is left in the folder locked. The lock is let go when the object goes, and by the
// system when the process ends, a crash included.
class FolderLock {
public:
    enum class Outcome {
        Locked,      // this object holds the folder
        Held,        // another holder keeps it (after tryLock and tryAgain)
        TimedOut,    // another holder kept it past the limit (after lock)
        Unsupported  // the folder is not there, no private place for the lock, or no locks there
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock if it is free, never waiting. After Held, waitDescriptor() becomes readable
    // whenever the holder may have let go, and tryAgain() takes the lock if it is free by then;
    // a release between the two calls is never missed.
    Outcome tryLock(const std::filesystem::path& folder);
    Outcome tryAgain();
    int waitDescriptor() const { return watch_; }

    // Takes the lock, waiting at most limit for another holder to let go. The wait sleeps until
    // the holder may have let go, so it costs nothing while the holder works.
    Outcome lock(const std::filesystem::path& folder, std::chrono::milliseconds limit);
    void unlock();
    bool locked() const { return locked_; }

    // The user's own folder of locks: "vesk" in $XDG_RUNTIME_DIR where that folder is the user's
    // alone, else "/tmp/vesk-<uid>". Made with no access for others; refused (empty) when it is a
    // link, belongs to another account or is open to others.
    static std::filesystem::path lockFolder();

private:
    int fd_ = -1;  // the lock file, held or waited for
    int watch_ = -1;
    bool locked_ = false;
};

}  // namespace vesk::feeddb
