#pragma once
// Small fixtures shared by the feed-library tests.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ForgetLocks.h"
#include "feeddb/LibraryTable.h"
#include "simulation/FeedClass.h"

namespace vesk::feeddb::testing {

namespace fs = std::filesystem;

// A folder of its own for one test, in memory where the system offers it: the crash tests kill
// writers by the hundred, and a disk's syncs would only slow them down. A test that needs the
// syncs' timing asks for the disk.
enum class Storage { Memory, Disk };

class TempFolder {
public:
    explicit TempFolder(Storage storage = Storage::Memory) {
        std::error_code ec;
        const fs::path shm = "/dev/shm";
        const bool memory = storage == Storage::Memory && fs::is_directory(shm, ec) && access(shm.c_str(), W_OK) == 0;
        const fs::path base = memory ? shm : fs::temp_directory_path();
        path_ = base /
                ("vesk_feeddb_" + std::to_string(std::random_device{}()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(path_);
    }
    ~TempFolder() {
        forgetLocksBelow(path_);
        fs::remove_all(path_);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    fs::path operator/(const std::string& leaf) const { return path_ / leaf; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline FeedClass feedNamed(std::string name, float cost = 100) {
    FeedClass f;
    f.FeedName = std::move(name);
    f.Category = "Grass Forage";
    f.IntRefNum = "1-02-345";
    f.Cost = cost;
    f.DM = 88;
    f.CaBio = 0.5f;
    return f;
}

inline void execSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    const std::string text = msg ? msg : "";
    sqlite3_free(msg);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

inline std::vector<std::string> names(const LibraryTable& t) {
    std::vector<std::string> out;
    for (size_t r = 0; r < t.rows.size(); ++r) out.push_back(valueText(*t.value(r, "Feed Name")));
    return out;
}

inline std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs work in a child process; the child leaves with work's status and never returns here.
template <class Work>
pid_t spawn(Work work) {
    const pid_t pid = fork();
    if (pid == 0) _exit(work());
    return pid;
}

// Kills a child at once, as a crash or a power cut would end it, and reaps it.
inline void killNow(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

inline int exitStatus(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The files SQLite keeps beside a database while it writes.
inline std::vector<fs::path> sideFiles(const fs::path& file) {
    std::vector<fs::path> out;
    for (const char* tail : {"-journal", "-wal", "-shm"}) {
        fs::path side = file;
        side += tail;
        if (fs::exists(side)) out.push_back(side);
    }
    return out;
}

// What another program leaves of a library when it ends mid-write, called in a process of its
// own that it ends: a hot journal holding the pages as they were, or a write-ahead log (with its
// index) in which every feed is deleted. Put beside another library, either is read as that
// library's own: the journal rolled back into it, the log read over it.
inline void leaveHotJournal(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN; DELETE FROM \"Feed Library\"", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
        _exit(1);
    _exit(0);  // mid-write: the journal stays, hot
}
inline void leaveWriteAheadLog(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; DELETE FROM \"Feed Library\"",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        _exit(1);
    _exit(0);  // never checkpointed: the log and its index stay
}

// One turn of a library's place by another program that turns it, as fast as it can, between
// the library and a link of its own to linkTo, kept at other when not in place: the two swap
// places; where the link was set aside, the library goes back in place and a new link is made.
inline void turnPlace(const fs::path& place, const fs::path& other, const fs::path& linkTo,
                      const struct stat& library) {
    struct stat st {};
    if (::lstat(other.c_str(), &st) != 0)
        ::symlink(linkTo.c_str(), other.c_str());
    else if (st.st_dev == library.st_dev && st.st_ino == library.st_ino && ::lstat(place.c_str(), &st) != 0)
        ::rename(other.c_str(), place.c_str());
    else
        ::renameat2(AT_FDCWD, other.c_str(), AT_FDCWD, place.c_str(), RENAME_EXCHANGE);
}

}  // namespace vesk::feeddb::testing
