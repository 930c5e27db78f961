#pragma once
// Holders of a folder's lock for the tests of starts that must take turns: another thread, or
// another process that ends or is killed when told to let go.

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "LibraryTestSupport.h"
#include "feeddb/FolderLock.h"

namespace vesk::feeddb::testing {

// A holder of the folder's lock that lets go when told to, in the way it was made for.
class Holder {
public:
    virtual ~Holder() = default;
    virtual void letGo() = 0;
};

class ThreadHolder : public Holder {
public:
    explicit ThreadHolder(const fs::path& folder) {
        EXPECT_EQ(lock_.tryLock(folder), FolderLock::Outcome::Locked);
    }
    void letGo() override { lock_.unlock(); }

private:
    FolderLock lock_;
};

// Another process: it takes the lock, says so through a pipe, and then ends or is killed.
class ProcessHolder : public Holder {
public:
    // setUp runs in the other process first (the environment of another session, say).
    ProcessHolder(const fs::path& folder, bool killed, const std::function<void()>& setUp = {}) : killed_(killed) {
        int taken[2], end[2];
        EXPECT_EQ(pipe(taken), 0);
        EXPECT_EQ(pipe(end), 0);
        pid_ = spawn([&] {
            if (setUp) setUp();
            FolderLock lock;
            if (lock.tryLock(folder) != FolderLock::Outcome::Locked) return 1;
            if (write(taken[1], "t", 1) != 1) return 2;
            char byte = 0;
            return read(end[0], &byte, 1) == 1 ? 0 : 3;
        });
        // Closed first, so a child that fails ends the read instead of leaving it waiting.
        close(taken[1]);
        close(end[0]);
        char byte = 0;
        EXPECT_EQ(read(taken[0], &byte, 1), 1) << "the other process holds the lock";
        close(taken[0]);
        end_ = end[1];
    }
    ~ProcessHolder() override {
        if (pid_ > 0) letGo();
    }
    void letGo() override {
        if (killed_) {
            killNow(pid_);
        } else {
            EXPECT_EQ(write(end_, "e", 1), 1);
            EXPECT_EQ(exitStatus(pid_), 0);
        }
        close(end_);
        pid_ = -1;
    }

private:
    bool killed_;
    pid_t pid_ = -1;
    int end_ = -1;
};

}  // namespace vesk::feeddb::testing
