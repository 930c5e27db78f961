#include "feeddb/BaseLibraries.h"

#include <chrono>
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

// Why an existing base library cannot serve; empty when it can. Only a file that reads and is
// wrong counts: one in use by another instance or behind a disk error is left for later.
std::string spoiledReason(const fs::path& path, bool standard, std::span<const FeedClass> feeds) {
    LibraryTable table;
    LibraryError error;
    if (!readLibraryFile(path, table, error)) {
        const bool notALibrary = error.number == liberr::kUnrecognizedFormat ||
                                 error.number == liberr::kTableNotFound || error.number == liberr::kColumnNotFound;
        return notALibrary ? "is not a feed library (" + error.description + ")" : std::string();
    }
    std::string missing = table.firstMissingRequiredColumn();
    if (missing.empty() && !table.hasColumn(kFormatProbeColumn)) missing = kFormatProbeColumn;
    if (!missing.empty()) return "is not a feed library (it has no column '" + missing + "')";
    if (standard)
        for (const auto& feed : feeds)
            if (table.findRecord(feed.FeedName) < 0) return "lacks its feed '" + feed.FeedName + "'";
    return {};
}

fs::path setAsidePath(const fs::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
    for (int n = 1;; ++n) {
        const std::string leaf = path.stem().string() + " (set aside " + stamp +
                                 (n > 1 ? " " + std::to_string(n) : std::string()) + ")" + path.extension().string();
        std::error_code ec;
        if (!fs::exists(path.parent_path() / leaf, ec)) return path.parent_path() / leaf;
    }
}

// Moves a library aside with any journal it has: a journal left beside the new file would be
// taken for the new file's own.
bool moveAside(const fs::path& path, const fs::path& aside, std::error_code& ec) {
    fs::rename(path, aside, ec);
    if (ec) return false;
    for (const char* tail : {"-journal", "-wal", "-shm"}) {
        fs::path side = path, sideAside = aside;
        side += tail;
        sideAside += tail;
        std::error_code sideError;
        if (fs::exists(side, sideError)) fs::rename(side, sideAside, sideError);
    }
    return true;
}

// Why a library path that holds something other than a file cannot serve; empty when it holds a
// file or nothing.
std::string notAFileReason(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status) || fs::is_regular_file(path, ec)) return {};
    const std::string what = fs::is_directory(path, ec) ? "a folder" : "not an ordinary file";
    return " is " + what +
           ", not a library file, so its feeds cannot be listed and no feed can be saved to it.";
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

// Whether a library is missing or spoiled, so that the start must make it.
bool needsMaking(const fs::path& path, bool standard, std::span<const FeedClass> feeds) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) return true;
    return fs::is_regular_file(path, ec) && !spoiledReason(path, standard, feeds).empty();
}

// Takes the folder's lock for a start that must make libraries; false with error when another
// program kept it. A folder that takes no lock is worked on without one.
bool takeTurn(FolderLock& lock, const fs::path& folder, const FolderWaiter& wait, LibraryError& error) {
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
            outcome = wait(waiting) ? FolderLock::Outcome::Locked : FolderLock::Outcome::TimedOut;
        }
    }
    if (outcome != FolderLock::Outcome::TimedOut) return true;
    error = {liberr::kDiskError, "Another program holds the feed library folder '" + folder.string() +
                                     "'.  Close that program or let it finish, then start Vesk again."};
    return false;
}

}  // namespace

std::string notAFileText(const std::filesystem::path& path) {
    const std::string why = notAFileReason(path);
    if (why.empty()) return {};
    return "The feed library '" + path.string() + "'" + why + " Move or rename it, then start Vesk again.";
}

bool ensureBaseLibraries(const std::filesystem::path& folder, std::span<const FeedClass> standardFeeds,
                         LibraryError& error, const LibraryLog& log, const LibraryLog& tell,
                         const FolderWaiter& wait) {
    error.clear();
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
        return false;
    }
    // Only the file names of the base rows matter here; their folder is the one given.
    const auto rows = standardFeedLibraries(std::string());
    // Reading changes nothing, so a start that finds every library whole needs no turn: another
    // program holding the folder never holds it up. Parts a crash left are removed either way:
    // those of a maker still at work are kept.
    bool making = false;
    for (const auto& row : rows) {
        const auto path = folder / row.LibraryFileName;
        removeStaleParts(path);
        making = making || needsMaking(path, row.LibraryFileName == kStandardLibraryFile, standardFeeds);
    }
    if (!making) {
        for (const auto& row : rows) tellNotAFile(folder / row.LibraryFileName, log, tell);
        return true;
    }
    // One start at a time checks again, sets aside and makes: a start that comes while another
    // is at work waits for it and then finds its libraries made, so it never takes a library just
    // made for a spoiled one. Where the folder takes no lock, each file is still published whole.
    FolderLock lock;
    if (!takeTurn(lock, folder, wait, error)) return false;
    for (const auto& row : rows) {
        const auto path = folder / row.LibraryFileName;
        const bool standard = row.LibraryFileName == kStandardLibraryFile;
        removeStaleParts(path);
        if (tellNotAFile(path, log, tell)) continue;
        if (fs::exists(fs::symlink_status(path, ec))) {
            const std::string reason = spoiledReason(path, standard, standardFeeds);
            if (reason.empty()) continue;
            const fs::path aside = setAsidePath(path);
            if (moveAside(path, aside, ec)) {
                if (log)
                    log("The base feed library " + logQuoted(path.string()) + " " + reason + "; it was set aside as " +
                        logQuoted(aside.filename().string()) + " and made anew.");
                if (tell)
                    tell("The feed library file '" + path.filename().string() + "' " + reason +
                         ". It was set aside as '" + aside.filename().string() + "' in the folder '" +
                         folder.string() + "', and a new" + (standard ? "" : ", empty") +
                         " library took its place.");
            } else if (fs::exists(path)) {
                const std::string cause = diskFaultCause(0, ec.value());
                error = {liberr::kDiskError,
                         "The feed library '" + path.string() +
                             "' could not be set aside: " + (cause.empty() ? ec.message() : cause) + "."};
                return false;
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
                log("The base feed library " + logQuoted(path.string()) +
                    " could not be made: " + made.detail);
            error = made;
            return false;
        }
    }
    return true;
}

}  // namespace vesk::feeddb
