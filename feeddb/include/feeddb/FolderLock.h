#pragma once

#include <chrono>
#include <filesystem>

namespace vesk::feeddb {

// An exclusive lock on a folder among every instance of the program (and every thread that takes
// one of its own), taken on the folder itself so that nothing is left in it. It is let go when the
// object goes, and by the system when the process ends, a crash included.
class FolderLock {
public:
    enum class Outcome {
        Locked,      // this object holds the folder
        TimedOut,    // another holder kept it past the limit
        Unsupported  // the folder cannot be opened or its file system takes no locks
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock, waiting at most limit for another holder to let go. The wait sleeps until
    // something in the folder is closed, so it costs nothing while the holder works.
    Outcome lock(const std::filesystem::path& folder, std::chrono::milliseconds limit);
    void unlock();
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace vesk::feeddb
