// The lock by which starts of the program take turns at a folder: held across threads and
// processes, waited for without a time being measured, and let go however its holder ends.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "LibraryTestSupport.h"
#include "feeddb/FolderLock.h"

using namespace vesk::feeddb;
using namespace vesk::feeddb::testing;
using namespace std::chrono_literals;

namespace {

// A holder of the folder's lock that lets go when told to, in the way it was made for.
class Holder {
public:
    virtual ~Holder() = default;
    virtual void letGo() = 0;
};

class ThreadHolder : public Holder {
public:
    explicit ThreadHolder(const fs::path& folder) { EXPECT_EQ(lock_.lock(folder, 0ms), FolderLock::Outcome::Locked); }
    void letGo() override { lock_.unlock(); }

private:
    FolderLock lock_;
};

// Another process: it takes the lock, says so through a pipe, and then ends or is killed.
class ProcessHolder : public Holder {
public:
    ProcessHolder(const fs::path& folder, bool killed) : killed_(killed) {
        int taken[2], end[2];
        EXPECT_EQ(pipe(taken), 0);
        EXPECT_EQ(pipe(end), 0);
        pid_ = spawn([&] {
            FolderLock lock;
            if (lock.lock(folder, 0ms) != FolderLock::Outcome::Locked) return 1;
            if (write(taken[1], "t", 1) != 1) return 2;
            char byte = 0;
            return read(end[0], &byte, 1) == 1 ? 0 : 3;
        });
        char byte = 0;
        EXPECT_EQ(read(taken[0], &byte, 1), 1) << "the other process holds the lock";
        close(taken[0]);
        close(taken[1]);
        close(end[0]);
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

}  // namespace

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
