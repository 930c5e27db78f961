#include "feeddb/BaseLibraries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "feeddb/FeedLibrary.h"
#include "feeddb/FolderLock.h"
#include "feeddb/LibraryColumns.h"
#include "simulation/ErrorTrap.h"

namespace vesk::feeddb {

namespace fs = std::filesystem;

std::filesystem::path libraryPath(const FeedLibraryEntry& row) {
    return std::filesystem::path(row.LibraryFilePath) / row.LibraryFileName;
}

const FeedLibraryEntry* personalLibrary(const ProgramSettings& settings) {
    for (const auto& row : settings.FeedLibraries)
        if (row.LibraryName == kPersonalLibraryName && row.LibraryFileName == kPersonalLibraryFile) return &row;
    return nullptr;
}

namespace {

// Another start checking and making the libraries takes well under a second; one that waits for a
// library held by a running instance may take a few seconds per file.
constexpr std::chrono::seconds kOtherStartWait{30};

// What a library's table lacks for its place; empty when it serves.
std::string tableFault(const LibraryTable& table, bool standard, std::span<const FeedClass> feeds) {
    std::string missing = table.firstMissingRequiredColumn();
    if (missing.empty() && !table.hasColumn(kFormatProbeColumn)) missing = kFormatProbeColumn;
    if (!missing.empty()) return "is not a feed library (it has no column '" + missing + "')";
    if (standard)
        for (const auto& feed : feeds)
            if (table.findRecord(feed.FeedName) < 0) return "lacks its feed '" + feed.FeedName + "'";
    return {};
}

// Whether a base library reads whole: the only finding that lets a start go on without the lock.
bool readsWhole(const fs::path& path, bool standard, std::span<const FeedClass> feeds) {
    LibraryTable table;
    LibraryError error;
    return readLibraryFile(path, table, error) && tableFault(table, standard, feeds).empty();
}

// Why an existing base library cannot serve; empty when it can. Only a file that reads and is
// wrong counts: one in use by another instance or behind a disk error is left for later.
std::string spoiledReason(const fs::path& path, bool standard, std::span<const FeedClass> feeds) {
    LibraryTable table;
    LibraryError error;
    if (readLibraryFile(path, table, error)) return tableFault(table, standard, feeds);
    switch (error.number) {
        case liberr::kUnrecognizedFormat:
            return "is not a feed library (it is not a database that Vesk reads)";
        case liberr::kTableNotFound:
            return "is not a feed library (it has no table '" + std::string(kFeedLibraryTable) + "')";
        case liberr::kColumnNotFound:
            return "is not a feed library (it lacks columns of the feed library)";
        default:
            return {};
    }
}

std::string setAsideLeaf(const fs::path& path, const std::string& stamp, int n) {
    return path.stem().string() + " (set aside " + stamp + (n > 1 ? " " + std::to_string(n) : std::string()) + ")" +
           path.extension().string();
}

// Renames from to to unless to exists; false with errno set otherwise (EEXIST when it does).
bool renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // A file system that cannot rename without replacing: a link refuses an existing name.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    if (::unlink(from.c_str()) == 0) return true;
    const int e = errno;
    ::unlink(to.c_str());
    errno = e;
    return false;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

SetAside setLibraryAside(const fs::path& path, const struct stat& judged, fs::path& aside, std::error_code& ec) {
    ec.clear();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
    for (int n = 1;; ++n) {
        aside = path.parent_path() / setAsideLeaf(path, stamp, n);
        if (renameNoReplace(path, aside)) break;
        if (errno == EEXIST && n < 10000) continue;
        ec = std::error_code(errno, std::generic_category());
        return errno == ENOENT ? SetAside::Changed : SetAside::Failed;
    }
    struct stat moved;
    if (::lstat(aside.c_str(), &moved) != 0 || !sameFile(moved, judged)) {
        // Another file took the library's place after it was judged: it goes back, unjudged. Where
        // its place is taken again, it stays under the name it has.
        if (renameNoReplace(aside, path)) return SetAside::Changed;
    }
    // A journal left beside the new file would be taken for the new file's own.
    for (const char* tail : {"-journal", "-wal", "-shm"}) {
        fs::path side = path, sideAside = aside;
        side += tail;
        sideAside += tail;
        if (!renameNoReplace(side, sideAside) && errno != ENOENT) ::unlink(side.c_str());
    }
    return SetAside::Moved;
}

namespace {

// Why a library path that holds something other than a file cannot serve; empty when it holds a
// file or nothing.
std::string notAFileReason(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status) || fs::is_regular_file(path, ec)) return {};
    std::string what = "not an ordinary file";
    if (fs::is_directory(path, ec)) {
        what = "a folder";
    } else if (fs::is_symlink(status) && !fs::exists(fs::status(path, ec))) {
        const fs::path to = fs::read_symlink(path, ec);
        what = "a link to the missing file '" + (ec ? std::string("?") : to.string()) + "'";
    }
    return " is " + what + ", not a library file, so its feeds cannot be listed and no feed can be saved to it.";
}

// Says that a library path holds something other than a file; false when it holds a file or
// nothing. Not ours to move: a folder (or the like) may hold the user's own things.
bool tellNotAFile(const fs::path& path, const LibraryLog& log, const LibraryLog& tell) {
    const std::string why = notAFileReason(path);
    if (why.empty()) return false;
    if (log) log("The base feed library " + logQuoted(path.string()) + why);
    if (tell) tell(notAFileText(path));
    return true;
}

// Takes the folder's lock for a start that must make libraries; false with error when another
// program kept it or no lock can be taken: without the lock a start could set aside a library
// another start has just made.
bool takeTurn(FolderLock& lock, const fs::path& folder, const FolderWaiter& wait, LibraryError& error,
              const LibraryLog& log) {
    FolderLock::Outcome outcome;
    if (!wait) {
        outcome = lock.lock(folder, kOtherStartWait);
    } else {
        outcome = lock.tryLock(folder);
        if (outcome == FolderLock::Outcome::Held) {
            const FolderWait waiting{
                "Another program holds the feed library folder '" + folder.string() +
                    "'.  Vesk waits for it to let go, then mends the feed libraries there.\r\n\r\n"
                    "Stop waiting to go on without them.",
                lock.waitDescriptor(), [&lock] { return lock.tryAgain() != FolderLock::Outcome::Held; }};
            if (!wait(waiting))
                outcome = FolderLock::Outcome::TimedOut;
            else
                outcome = lock.locked() ? FolderLock::Outcome::Locked : FolderLock::Outcome::Unsupported;
        }
    }
    switch (outcome) {
        case FolderLock::Outcome::Locked:
            return true;
        case FolderLock::Outcome::Unsupported:
            error = {liberr::kDiskError, "Vesk could not lock the feed library folder '" + folder.string() +
                                             "' against its other starts: " + lock.problem() +
                                             ".  Nothing there was mended.  Set that right, then start Vesk again."};
            if (log)
                log("The feed library folder " + logQuoted(folder.string()) + " could not be locked: " +
                    lock.problem() + "; nothing there was mended.");
            return false;
        default:
            error = {liberr::kDiskError, "Another program holds the feed library folder '" + folder.string() +
                                             "'.  Close that program or let it finish, then start Vesk again."};
            return false;
    }
}

// What a failed start could not make: every base library, or the ones named.
std::string notMadeHeading(const std::vector<std::string>& files, size_t all) {
    if (files.size() >= all) return "The base feed libraries could not be made.";
    if (files.size() == 1) return "The feed library '" + files.front() + "' could not be made.";
    std::string list;
    for (size_t i = 0; i < files.size(); ++i)
        list += (i == 0 ? "" : i + 1 == files.size() ? " and " : ", ") + ("'" + files[i] + "'");
    return "The feed libraries " + list + " could not be made.";
}

}  // namespace

std::string notAFileText(const std::filesystem::path& path) {
    const std::string why = notAFileReason(path);
    if (why.empty()) return {};
    return "The feed library '" + path.string() + "'" + why + " Move or rename it, then start Vesk again.";
}

std::string cannotMakeCause(const std::filesystem::path& folder) {
    // The nearest folder that is there is where the first missing part would be made.
    std::error_code ec;
    fs::path at = folder;
    while (!at.empty() && !fs::exists(at, ec) && at.has_relative_path()) at = at.parent_path();
    if (at.empty()) at = ".";
    if (::access(at.c_str(), W_OK | X_OK) == 0) return {};
    const int e = errno;
    const std::string cause = diskFaultCause(0, e);
    return cause.empty() ? std::strerror(e) : cause;
}

bool ensureBaseLibraries(const std::filesystem::path& folder, std::span<const FeedClass> standardFeeds,
                         LibraryError& error, const LibraryLog& log, const LibraryLog& tell,
                         const FolderWaiter& wait, const std::filesystem::path& lockHome) {
    error.clear();
    // Only the file names of the base rows matter here; their folder is the one given.
    const auto rows = standardFeedLibraries(std::string());
    const auto fail = [&](const std::vector<std::string>& files) {
        error.description = notMadeHeading(files, rows.size()) + "\r\n\r\n" + error.description;
        return false;
    };
    std::vector<std::string> all;
    for (const auto& row : rows) all.push_back(row.LibraryFileName);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        const std::string cause = diskFaultCause(0, ec.value());
        error = {liberr::kDiskError, "The folder '" + folder.string() +
                                         "' of the feed libraries could not be made: " +
                                         (cause.empty() ? ec.message() : cause) + "."};
        if (log)
            log("The folder of the feed libraries " + logQuoted(folder.string()) +
                " could not be made: " + ec.message());
        return fail(all);
    }
    // Reading changes nothing, so a start that finds every library whole needs no turn: another
    // program holding the folder never holds it up. Anything short of a whole library (missing,
    // spoiled, unreadable, gone while read: another start may be mending it) is looked at again
    // under the lock. Parts a crash left are removed either way: those of a maker still at work
    // are kept.
    std::vector<std::string> pending;
    for (const auto& row : rows) {
        const auto path = folder / row.LibraryFileName;
        removeStaleParts(path);
        if (!readsWhole(path, row.LibraryFileName == kStandardLibraryFile, standardFeeds) &&
            notAFileReason(path).empty())
            pending.push_back(row.LibraryFileName);
    }
    if (pending.empty()) {
        for (const auto& row : rows) tellNotAFile(folder / row.LibraryFileName, log, tell);
        return true;
    }
    // One start at a time checks again, sets aside and makes: a start that comes while another
    // is at work waits for it and then finds its libraries made, so it never takes a library just
    // made for a spoiled one.
    // What is left unmade when row r fails: it, and the rows after it that needed making.
    const auto notMadeFrom = [&](size_t r) {
        std::vector<std::string> left{all[r]};
        for (size_t k = r + 1; k < all.size(); ++k)
            if (std::find(pending.begin(), pending.end(), all[k]) != pending.end()) left.push_back(all[k]);
        return left;
    };
    FolderLock lock(lockHome);
    if (!takeTurn(lock, folder, wait, error, log)) return fail(pending);
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        const auto path = folder / row.LibraryFileName;
        const bool standard = row.LibraryFileName == kStandardLibraryFile;
        removeStaleParts(path);
        if (tellNotAFile(path, log, tell)) continue;
        struct stat judged, after;
        if (::lstat(path.c_str(), &judged) == 0) {
            const std::string reason = spoiledReason(path, standard, standardFeeds);
            if (reason.empty()) continue;
            // Only the file judged is moved: one that took its place meanwhile waits for the next
            // start. One gone meanwhile is made.
            const bool there = ::lstat(path.c_str(), &after) == 0;
            if (there && !sameFile(judged, after)) continue;
            fs::path aside;
            switch (there ? setLibraryAside(path, judged, aside, ec) : SetAside::Changed) {
                case SetAside::Moved:
                    if (log)
                        log("The base feed library " + logQuoted(path.string()) + " " + reason +
                            "; it was set aside as " + logQuoted(aside.filename().string()) + " and made anew.");
                    if (tell)
                        tell("The feed library file '" + path.filename().string() + "' " + reason +
                             ". It was set aside as '" + aside.filename().string() + "' in the folder '" +
                             folder.string() + "', and a new" + (standard ? "" : ", empty") +
                             " library took its place.");
                    break;
                case SetAside::Changed:
                    if (::lstat(path.c_str(), &after) == 0) continue;
                    break;
                case SetAside::Failed: {
                    const std::string cause = diskFaultCause(0, ec.value());
                    error = {liberr::kDiskError, "The feed library '" + path.string() + "' could not be set aside: " +
                                                     (cause.empty() ? ec.message() : cause) + "."};
                    if (log)
                        log("The base feed library " + logQuoted(path.string()) +
                            " could not be set aside: " + ec.message());
                    return fail(notMadeFrom(r));
                }
            }
        }
        LibraryError made;
        const bool ok = buildLibraryFile(
            path,
            [&](FeedLibrary& library) {
                if (!standard) return true;
                std::vector<FeedClass> feeds(standardFeeds.begin(), standardFeeds.end());
                for (auto& f : feeds) f.ReadOnly = true;
                return library.insertFeeds(feeds);
            },
            false, made);
        // 3204: another instance starting at the same moment made it first.
        if (!ok && made.number != 3204) {
            if (log && !made.detail.empty())
                log("The base feed library " + logQuoted(path.string()) + " could not be made: " + made.detail);
            error = made;
            return fail(notMadeFrom(r));
        }
    }
    return true;
}

}  // namespace vesk::feeddb
