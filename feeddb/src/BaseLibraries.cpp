#include "feeddb/BaseLibraries.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "Posix.h"
#include "feeddb/AccessLibrary.h"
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

bool isBaseLibrary(const FeedLibraryEntry& row) {
    for (const auto& base : standardFeedLibraries(std::string()))
        if (row.LibraryName == base.LibraryName && row.LibraryFileName == base.LibraryFileName) return true;
    return false;
}

namespace {

// Another start checking and making the libraries takes well under a second; one that waits for a
// library held by a running instance may take a few seconds.
constexpr std::chrono::seconds kOtherStartWait{30};
// How long a start waits for other programs to let go of the libraries they hold, all together,
// and how often it tries them meanwhile (SQLite tells no one when a file is let go).
constexpr std::chrono::milliseconds kInUseWait{2000};
constexpr std::chrono::milliseconds kInUseRetry{50};
// How often a library that changes while it is judged is looked at again under the lock.
constexpr int kLooks = 3;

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

// What is at a library path, judged from one lstat (and, for a link, from what it points to).
struct Judged {
    enum class Kind { Missing, File, Folder, DanglingLink, Other, Changed };
    Kind kind = Kind::Missing;
    struct stat st {};       // the lstat judged: the identity that setting aside moves
    std::string linkTarget;  // of a dangling link
    JudgedFile file;         // of a file: the one found (for a link, where it leads), for opening
};

Judged judge(const fs::path& path) {
    using Kind = Judged::Kind;
    Judged j;
    // Anything but a path there (no entry, or a folder that may not be searched) is for making
    // to tell.
    if (::lstat(path.c_str(), &j.st) != 0) return j;
    if (S_ISREG(j.st.st_mode)) {
        j.kind = Kind::File;
        j.file = {path, j.st};
    } else if (S_ISDIR(j.st.st_mode)) {
        j.kind = Kind::Folder;
    } else if (!S_ISLNK(j.st.st_mode)) {
        j.kind = Kind::Other;
    } else if (struct stat to; ::stat(path.c_str(), &to) == 0) {
        j.kind = S_ISREG(to.st_mode) ? Kind::File : S_ISDIR(to.st_mode) ? Kind::Folder : Kind::Other;
        // Where the link leads now; an open finds there the file judged, or refuses it.
        char real[PATH_MAX];
        j.file = {::realpath(path.c_str(), real) != nullptr ? fs::path(real) : path, to};
    } else {
        // A link that no longer reads was gone or replaced while it was judged.
        std::error_code ec;
        j.linkTarget = fs::read_symlink(path, ec).string();
        j.kind = ec ? Kind::Changed : Kind::DanglingLink;
    }
    return j;
}

// Why a library path that holds something other than a file cannot serve; empty when it holds a
// file or nothing.
std::string notAFileReason(const Judged& j) {
    std::string what;
    switch (j.kind) {
        case Judged::Kind::Folder:
            what = "a folder";
            break;
        case Judged::Kind::DanglingLink:
            what = "a link to the missing file '" + j.linkTarget + "'";
            break;
        case Judged::Kind::Other:
            what = "not an ordinary file";
            break;
        default:
            return {};
    }
    return " is " + what +
           ", not a library file, so its feeds cannot be listed and no feed can be saved to it.";
}

std::string notAFileText(const fs::path& path, const Judged& j) {
    const std::string why = notAFileReason(j);
    if (why.empty()) return {};
    return "The feed library '" + path.string() + "'" + why + " Move or rename it, then start Vesk again.";
}

// What a base library was found to be.
struct Finding {
    enum class State { Whole, Missing, NotAFile, FolderOpen, NotYours, Blocked, Spoiled, InUse, Unreadable, Gone };
    State state = State::Missing;
    Judged judged;
    std::string reason;  // of a spoiled library
    LockProblem beside;  // of a blocked one: what stands beside it that it must not take for its own;
                         // of one not the user's: the file and what stands beside it
    LockProblem open;    // of one in a folder others may change, where a link in its place leads
};

// How a library of the user's folder is read. The personal library as it is written, so a journal
// that a crash of the user's own left is rolled back. Any other as its file holds it, in a folder
// closed to others too: those are only ever made new and moved into place, never written where
// they stand, so no journal of theirs is ever to be rolled back, and none put beside them (by a
// colleague whose processes kept a group it has since left, say) is ever read.
FeedLibrary::Access readingOf(bool personal) {
    return personal ? FeedLibrary::Access::ReadOnly : FeedLibrary::Access::AsHeld;
}

// Judges a library of the folder and reads it, never waiting for another program: one in use is
// told as such. A library gone or replaced while it was judged and read is Gone; one that does not
// read for any other cause than its being no feed library is Unreadable. Where a link in its place
// leads, that folder is judged as its own was (below home): the personal library is kept only
// where it is closed.
Finding examine(const fs::path& path, bool standard, std::span<const FeedClass> feeds, bool personal,
                const fs::path& home) {
    using State = Finding::State;
    Finding f;
    f.judged = judge(path);
    switch (f.judged.kind) {
        case Judged::Kind::Missing:
            f.state = State::Missing;
            return f;
        case Judged::Kind::Changed:
            f.state = State::Gone;
            return f;
        case Judged::Kind::File:
            break;
        default:
            f.state = State::NotAFile;
            return f;
    }
    if (personal && f.judged.file.place != path) {
        f.open = personalFolderProblem(f.judged.file.place, home);
        if (!f.open.empty()) {
            f.state = State::FolderOpen;
            return f;
        }
    }
    f.beside = notYours(path, f.judged.file);
    if (!f.beside.empty()) {
        f.state = State::NotYours;
        return f;
    }
    // A journal that another account put beside it is never rolled back into it.
    f.beside = strangersBeside(f.judged.file.place);
    if (!f.beside.empty()) {
        f.state = State::Blocked;
        return f;
    }
    LibraryTable table;
    LibraryError error;
    if (readLibraryFile(path, table, error, FeedLibrary::IfBusy::Fail, &f.judged.file, readingOf(personal))) {
        f.reason = tableFault(table, standard, feeds);
        f.state = f.reason.empty() ? State::Whole : State::Spoiled;
        return f;
    }
    // A read that failed on a file no longer there as judged is of a library gone meanwhile.
    if (struct stat now; ::lstat(path.c_str(), &now) != 0 || !sameFile(now, f.judged.st)) {
        f.state = State::Gone;
        return f;
    }
    f.state = State::Spoiled;
    switch (error.number) {
        case liberr::kUnrecognizedFormat:
            f.reason = "is not a feed library (it is not a database that Vesk reads)";
            break;
        case liberr::kTableNotFound:
            f.reason = "is not a feed library (it has no table '" + std::string(kFeedLibraryTable) + "')";
            break;
        case liberr::kColumnNotFound:
            f.reason = "is not a feed library (it lacks columns of the feed library)";
            break;
        case liberr::kFileNotFound:
            f.state = State::Gone;
            break;
        case liberr::kInUse:
            f.state = State::InUse;
            break;
        default:
            f.state = State::Unreadable;
            break;
    }
    return f;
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

// Says that a library path holds something other than a file, as it was judged.
void tellNotAFile(const fs::path& path, const Judged& judged, const LibraryLog& log, const LibraryLog& tell) {
    if (log) log("The base feed library " + logQuoted(path.string()) + notAFileReason(judged));
    if (tell) tell(notAFileText(path, judged));
}

// Says that a library is left as it is for what stands beside it.
void tellBlocked(const fs::path& path, const LockProblem& beside, const LibraryLog& log, const LibraryLog& tell) {
    if (log)
        log("The base feed library " + logQuoted(path.string()) + " was left as it is: " + beside.why +
            ", which Vesk would take for the library's own journal.");
    if (tell) tell(besideText(path, "was left as it is", beside, "start Vesk again"));
}

// Says that a library is left as it is, neither read nor written, for it is not the user's.
void tellNotYours(const fs::path& path, const JudgedFile& judged, const LockProblem& theirs, bool personal,
                  const LibraryLog& log, const LibraryLog& tell) {
    if (log) log("The feed library " + logQuoted(path.string()) + " was left as it is: " + theirs.why + ".");
    if (tell) tell(notYoursText(path, judged, theirs, personal ? LibraryRole::Personal : LibraryRole::Base));
}

// Whether no command of the user's can set aside a file of another account's in a base library's
// place (theirs, judged by notYours), its folder judged as it stands (open: why others may change
// it, empty where none may). The file's own command is given only once no other account can
// change the folder; where the folder is the user's to close, its command comes first and the
// file's follows, but a folder that is not the user's to set right (another account's, say) never
// lets the file be moved.
bool cannotSetAside(const LockProblem& theirs, const LockProblem& open) {
    if (!theirs.command.empty()) return false;
    return open.empty() || open.command.empty() || open.yoursOnly;
}

// Fills a base library as a start makes it: the standard library with the standard feeds, each
// read-only; the others empty.
bool fillBaseLibrary(FeedLibrary& library, bool standard, std::span<const FeedClass> feeds) {
    if (!standard) return true;
    std::vector<FeedClass> readOnly(feeds.begin(), feeds.end());
    for (auto& f : readOnly) f.ReadOnly = true;
    return library.insertFeeds(readOnly);
}

// Reads the library a start makes in a base library's place, made afresh in memory, from the
// program's own data alone.
bool readOwnLibrary(bool standard, std::span<const FeedClass> feeds, LibraryTable& table, LibraryError& error) {
    FeedLibrary library;
    if (!library.createInMemory() || !fillBaseLibrary(library, standard, feeds) || !library.readAll(table)) {
        error = library.error();
        return false;
    }
    error.clear();
    return true;
}

// A base library of another account's that no command of the user's sets aside.
struct OwnInstead {
    fs::path path;
    JudgedFile judged;
    LockProblem theirs;
};

// Says once, of the base libraries given, that they are not the user's and cannot be set aside, so
// the program reads what it would make in their place instead.
void tellOwnInstead(const fs::path& folder, const std::vector<OwnInstead>& libraries, const LibraryLog& log,
                    const LibraryLog& tell) {
    if (libraries.empty()) return;
    const bool one = libraries.size() == 1;
    bool standard = false, sameOwner = true;
    std::vector<std::string> files;
    std::string whys;
    for (const auto& l : libraries) {
        standard = standard || l.path.filename() == kStandardLibraryFile;
        sameOwner = sameOwner && l.judged.place == l.path && l.judged.file.st_uid == libraries[0].judged.file.st_uid;
        files.push_back(l.path.filename().string());
        whys += (whys.empty() ? "" : "; ") + l.theirs.why;
        if (log)
            log("The feed library " + logQuoted(l.path.string()) + " was left as it is: " + l.theirs.why +
                "; no command of the user's can set it aside, so the program's own was read instead.");
    }
    if (!tell) return;
    const std::string why = !one && sameOwner ? "they belong to " + ownerNamed(libraries[0].judged.file.st_uid) : whys;
    tell((one ? "The feed library '" + libraries[0].path.string() + "' is"
              : "The feed libraries " + namesListed(files) + " in the folder '" + folder.string() + "' are") +
         " not yours, and no command of yours can set " + (one ? "it" : "them") + " aside there: " + why +
         ".  Vesk neither reads nor writes " + (one ? "it" : "them") + ", and reads the " +
         (one ? "library" : "libraries") + " it would make in " + (one ? "its place" : "their place") +
         " instead" + (standard ? ", so Add Feeds offers the standard feeds." : "."));
}

// Makes folder and any folder missing above it, none writable by other accounts whatever the
// umask: the personal library is kept only where no other account may write.
void makeFolders(const fs::path& folder, std::error_code& ec) {
    ec.clear();
    fs::path at;
    for (const auto& part : folder) {
        at /= part;
        if (::mkdir(at.c_str(), 0755) != 0 && errno != EEXIST) {
            ec = std::error_code(errno, std::generic_category());
            return;
        }
    }
    if (!fs::is_directory(folder, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
}

// Takes the folder's lock for a start that must make libraries; false with error when another
// program kept it or no lock can be taken: without the lock a start could set aside a library
// another start has just made. spoiled: whether a library was found to mend, which a start that
// cannot lock leaves as it is.
bool takeTurn(FolderLock& lock, const fs::path& folder, const FolderWaiter& wait, bool spoiled,
              LibraryError& error, const LibraryLog& log) {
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
                                             "' against its other starts: " + lock.problem().why + ".  " +
                                             (spoiled ? "Nothing there was mended.  " : "") +
                                             lock.problem().advice("start Vesk again")};
            if (log)
                log("The feed library folder " + logQuoted(folder.string()) + " could not be locked: " +
                    lock.problem().why + (spoiled ? "; nothing there was mended." : "."));
            return false;
        default:
            error = {liberr::kInUse, "Another program holds the feed library folder '" + folder.string() +
                                         "'.  Close that program or let it finish, then start Vesk again."};
            return false;
    }
}

// Waits once, at most kInUseWait for them all, for other programs to let go of the libraries at
// paths, saying so through wait (without one, in silence). Only time and the user end it early:
// a library let go is found by trying it.
void waitForLibraries(const fs::path& folder, const std::vector<fs::path>& paths, const FolderWaiter& wait) {
    Descriptor timer(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
    if (timer.fd < 0) return;
    itimerspec every{};
    every.it_value.tv_nsec = every.it_interval.tv_nsec =
        std::chrono::duration_cast<std::chrono::nanoseconds>(kInUseRetry).count();
    if (::timerfd_settime(timer.fd, 0, &every, nullptr) != 0) return;
    const auto deadline = std::chrono::steady_clock::now() + kInUseWait;
    const auto over = [&] {
        uint64_t ticks = 0;
        while (::read(timer.fd, &ticks, sizeof ticks) > 0) {
        }
        if (std::chrono::steady_clock::now() >= deadline) return true;
        for (const auto& path : paths) {
            FeedLibrary probe;
            const Judged judged = judge(path);
            // Only a file judged is opened, and read as the start reads it.
            if (judged.kind == Judged::Kind::File && notYours(path, judged.file).empty() &&
                !probe.open(path, readingOf(path.filename() == kPersonalLibraryFile), FeedLibrary::IfBusy::Fail,
                            &judged.file) &&
                probe.error().number == liberr::kInUse)
                return false;
        }
        return true;
    };
    if (wait) {
        std::vector<std::string> files;
        for (const auto& path : paths) files.push_back(path.filename().string());
        const bool one = files.size() == 1;
        const std::string seconds =
            std::to_string(std::chrono::ceil<std::chrono::seconds>(kInUseWait).count());
        wait({"Another program is using the feed " + std::string(one ? "library " : "libraries ") +
                  namesListed(files) + " in the folder '" + folder.string() + "'.  Vesk waits up to " +
                  seconds + " seconds for it to let go, then checks " + (one ? "the library" : "them") +
                  "; " + (one ? "if it is still in use then, it is" : "any still in use then are") +
                  " left as " + (one ? "it is" : "they are") +
                  ", unchecked.\r\n\r\nStop waiting to go on without checking " + (one ? "it." : "them."),
              timer.fd, over});
        return;
    }
    while (!over()) {
        pollfd p{timer.fd, POLLIN, 0};
        ::poll(&p, 1, -1);
    }
}

// What a failed start left undone with a library, from what it found there: a missing library
// left unmade, a spoiled one unmended, and any other (in use, unreadable, gone while judged) left
// unchecked.
enum class Undone { Unmade, Unmended, Unchecked };

Undone undoneOf(Finding::State state) {
    switch (state) {
        case Finding::State::Missing:
            return Undone::Unmade;
        case Finding::State::Spoiled:
            return Undone::Unmended;
        default:
            return Undone::Unchecked;
    }
}

// What a failed start left undone: every base library unmade, or the ones named by what was
// left undone with each.
std::string notDoneHeading(const std::vector<std::pair<std::string, Undone>>& left, size_t all) {
    const bool allUnmade = left.size() >= all && std::all_of(left.begin(), left.end(), [](const auto& l) {
                               return l.second == Undone::Unmade;
                           });
    if (allUnmade) return "The base feed libraries could not be made.";
    std::string heading;
    for (const auto& [undone, verb] :
         {std::pair{Undone::Unmade, "made"}, std::pair{Undone::Unmended, "mended"},
          std::pair{Undone::Unchecked, "checked"}}) {
        std::vector<std::string> files;
        for (const auto& [file, how] : left)
            if (how == undone) files.push_back(file);
        if (files.empty()) continue;
        heading += (heading.empty() ? "" : "  ") + std::string("The feed ") +
                   (files.size() == 1 ? "library " : "libraries ") + namesListed(files) + " could not be " +
                   verb + ".";
    }
    return heading;
}

}  // namespace

std::string notAFileText(const std::filesystem::path& path) {
    return notAFileText(path, judge(path));
}

LockProblem personalFolderProblem(const std::filesystem::path& path, const std::filesystem::path& home) {
    LockProblem problem;
    FolderLock::judgeFolder(home.empty() ? FolderLock::userHome() : home, path.parent_path(), problem);
    return problem;
}

std::string personalFolderText(const std::filesystem::path& path, const LockProblem& problem,
                               std::string_view next) {
    std::string text = "Vesk reads and writes the personal feed library '" + path.string() +
                       "' only where no other account may add, remove or replace a file in its folder or on "
                       "the way to it, and " +
                       problem.why + ".  " + (problem.remedy.empty() ? std::string("Set that right") : problem.remedy) +
                       ", then " + std::string(next) + "; or " + ownDocumentsFolderWayOut();
    // A file in its place that is not the user's (a home copied from another computer keeps the
    // owner it had there) may hold the user's feeds: the box says where they are, and how to take
    // them up again. A link there is told once the folder is closed.
    if (const Judged judged = judge(path); judged.kind == Judged::Kind::File && S_ISREG(judged.st.st_mode))
        if (const LockProblem theirs = notYours(path, judged.file); !theirs.empty())
            text += "  " + theirs.why + ".  " + yourFeedsText({});
    if (!problem.command.empty())
        text += (problem.partial ? "  This command does the first part, and Vesk gives the rest when you " +
                                       std::string(next) + ":"
                 : problem.yoursOnly ? std::string("  This command does your part of it:")
                                     : std::string("  This command does it:")) +
                "\r\n\r\n" + problem.command;
    return text;
}

bool readPersonalLibrary(const std::filesystem::path& path, LibraryTable& table, LibraryError& error,
                         const std::filesystem::path& home) {
    if (const LockProblem open = personalFolderProblem(path, home); !open.empty()) {
        error = {liberr::kCannotOpen, personalFolderText(path, open, "try again")};
        return false;
    }
    const Judged judged = judge(path);
    if (judged.kind != Judged::Kind::File) {
        error = {liberr::kFileNotFound, "Could not find file '" + path.string() + "'."};
        return false;
    }
    // A link of the user's there keeps the library in the folder it leads to.
    if (const LockProblem open = personalFolderProblem(judged.file.place, home); !open.empty()) {
        error = {liberr::kCannotOpen, personalFolderText(path, open, "try again")};
        return false;
    }
    if (const LockProblem theirs = notYours(path, judged.file); !theirs.empty()) {
        error = {liberr::kCannotOpen, notYoursText(path, judged.file, theirs, LibraryRole::Personal)};
        return false;
    }
    return readLibraryFile(path, table, error, FeedLibrary::IfBusy::Wait, &judged.file);
}

namespace {

// Reads a library of the Feed Libraries folder other than the personal one (a base library, or a
// copy the user added) as a start reads the base libraries: only the file judged in its place, as
// that file holds it, never one of another account's. Where such a file stands in a base library's
// place and no command of the user's can set it aside, the library a start makes there, own (the
// standard feeds for the standard library), is read instead.
bool readOwned(const fs::path& path, LibraryTable& table, LibraryError& error, LibraryRole role,
               const fs::path& home, const std::span<const FeedClass>* own) {
    const Judged judged = judge(path);
    if (judged.kind != Judged::Kind::File) {
        error = {liberr::kFileNotFound, "Could not find file '" + path.string() + "'."};
        return false;
    }
    if (const LockProblem theirs = notYours(path, judged.file); !theirs.empty()) {
        if (own != nullptr && cannotSetAside(theirs, personalFolderProblem(path, home)))
            return readOwnLibrary(path.filename() == kStandardLibraryFile, *own, table, error);
        error = {liberr::kCannotOpen, notYoursText(path, judged.file, theirs, role)};
        return false;
    }
    return readLibraryFile(path, table, error, FeedLibrary::IfBusy::Wait, &judged.file, readingOf(false));
}

// Whether two folders are one, however their paths are spelt.
bool sameFolder(const fs::path& a, const fs::path& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && S_ISDIR(sa.st_mode) && sameFile(sa, sb);
}

}  // namespace

bool readOwnedLibrary(const std::filesystem::path& path, LibraryTable& table, LibraryError& error, LibraryRole role) {
    return readOwned(path, table, error, role, {}, nullptr);
}

std::string notYoursAt(const std::filesystem::path& path, LibraryRole role) {
    const Judged judged = judge(path);
    if (judged.kind != Judged::Kind::File) return {};
    const LockProblem theirs = notYours(path, judged.file);
    return theirs.empty() ? std::string() : notYoursText(path, judged.file, theirs, role);
}

bool readLibraryAsHeld(const std::filesystem::path& path, LibraryTable& table, LibraryError& error) {
    if (path.extension() == ".mdb") return readAccessLibrary(path, table, error);
    const Judged judged = judge(path);
    if (judged.kind != Judged::Kind::File) {
        error = {liberr::kFileNotFound, "Could not find file '" + path.string() + "'."};
        return false;
    }
    return readLibraryFile(path, table, error, FeedLibrary::IfBusy::Wait, &judged.file, FeedLibrary::Access::AsHeld);
}

bool inFeedLibrariesFolder(const ProgramSettings& settings, const std::filesystem::path& file) {
    for (const auto& row : settings.FeedLibraries)
        if (isBaseLibrary(row)) return sameFolder(row.LibraryFilePath, file.parent_path());
    return false;
}

bool readBaseLibrary(const std::filesystem::path& path, std::span<const FeedClass> standardFeeds, LibraryTable& table,
                     LibraryError& error, const std::filesystem::path& home) {
    return readOwned(path, table, error, LibraryRole::Base, home, &standardFeeds);
}

bool readListedLibrary(const ProgramSettings& settings, const FeedLibraryEntry& row,
                       std::span<const FeedClass> standardFeeds, LibraryTable& table, LibraryError& error) {
    const fs::path path = libraryPath(row);
    const FeedLibraryEntry* personal = personalLibrary(settings);
    if (personal && libraryPath(*personal) == path) return readPersonalLibrary(path, table, error);
    if (isBaseLibrary(row)) return readBaseLibrary(path, standardFeeds, table, error);
    if (inFeedLibrariesFolder(settings, path)) return readOwned(path, table, error, LibraryRole::Listed, {}, nullptr);
    return readAnyLibrary(path, table, error);
}

LinkInPlace setAsideLinkInPlace(const std::filesystem::path& path) {
    LinkInPlace out;
    const Judged judged = judge(path);
    if (judged.kind != Judged::Kind::File) return out;
    const struct stat& link = judged.st;
    if (!S_ISLNK(link.st_mode)) {
        out.judged = judged.file;
        return out;
    }
    std::error_code ec;
    const std::string toWhat = "a link to '" + fs::read_symlink(path, ec).string() + "'";
    const uid_t me = ::geteuid();
    if (link.st_uid != me && link.st_uid != 0) {
        out.what = toWhat + " that belongs to " + ownerNamed(link.st_uid);
    } else if (::access(path.c_str(), W_OK) != 0) {
        out.what = toWhat + ", a file this account may not write";
    } else {
        out.judged = judged.file;
        return out;
    }
    out.outcome = setLibraryAside(path, link, out.aside, out.ec);
    return out;
}

LockProblem cannotLockProblem(const std::filesystem::path& folder, const std::filesystem::path& lockHome) {
    std::error_code ec;
    LockProblem problem;
    // A start makes a missing folder of libraries, which it then locks.
    if (!fs::is_directory(folder, ec)) {
        FolderLock::lockFolder(lockHome.empty() ? FolderLock::userHome() : lockHome, problem);
        return problem;
    }
    FolderLock lock(lockHome);
    if (lock.tryLock(folder) == FolderLock::Outcome::Unsupported) problem = lock.problem();
    return problem;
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
    using State = Finding::State;
    error.clear();
    // Only the file names of the base rows matter here; their folder is the one given.
    const auto rows = standardFeedLibraries(std::string());
    std::vector<std::string> files;
    for (const auto& row : rows) files.push_back(row.LibraryFileName);
    // What is left undone when the start fails: each library not yet dealt with, as it was found.
    std::vector<bool> outstanding(rows.size(), false);
    std::vector<Undone> undone(rows.size(), Undone::Unmade);
    const auto fail = [&] {
        std::vector<std::pair<std::string, Undone>> left;
        for (size_t r = 0; r < rows.size(); ++r)
            if (outstanding[r]) left.emplace_back(files[r], undone[r]);
        error.description = notDoneHeading(left, rows.size()) + "\r\n\r\n" + error.description;
        return false;
    };
    std::error_code ec;
    makeFolders(folder, ec);
    if (ec) {
        const std::string cause = diskFaultCause(0, ec.value());
        error = {liberr::kDiskError, "The folder '" + folder.string() +
                                         "' of the feed libraries could not be made: " +
                                         (cause.empty() ? ec.message() : cause) + "."};
        if (log)
            log("The folder of the feed libraries " + logQuoted(folder.string()) +
                " could not be made: " + ec.message());
        std::fill(outstanding.begin(), outstanding.end(), true);
        return fail();
    }
    const auto pathOf = [&](size_t r) { return folder / files[r]; };
    const auto standardAt = [&](size_t r) { return files[r] == kStandardLibraryFile; };
    // Reading changes nothing, so a start that finds every library whole needs no turn: another
    // program holding the folder never holds it up, and a library in use is not waited for here.
    // Anything short of a whole library (missing, spoiled, unreadable, in use, gone while judged:
    // another start may be mending it) is looked at again under the lock. Parts a crash left are
    // removed either way: those of a maker still at work are kept.
    // The personal library is neither read nor made, nor anything removed beside it, where another
    // account could put files beside it: SQLite would roll a journal planted there into it at the
    // first read.
    const auto tellFolderOpen = [&](size_t r, const LockProblem& open) {
        if (log)
            log("The personal feed library " + logQuoted(pathOf(r).string()) + " was left alone: " + open.why + ".");
        if (tell) tell(personalFolderText(pathOf(r), open, "start Vesk again"));
    };
    // The folder is judged once for the first look at them all; a look again judges it again.
    const LockProblem folderOpen = personalFolderProblem(folder / kPersonalLibraryFile, lockHome);
    const auto personalFolderOpen = [&](size_t r) {
        if (files[r] != kPersonalLibraryFile) return false;
        if (!folderOpen.empty()) tellFolderOpen(r, folderOpen);
        return !folderOpen.empty();
    };
    const auto examineAt = [&](size_t r) {
        return examine(pathOf(r), standardAt(r), standardFeeds, files[r] == kPersonalLibraryFile, lockHome);
    };
    // A base library of another account's that no command of the user's sets aside never keeps the
    // standard feeds from the user: the program reads its own instead, and says so once for them all.
    std::vector<OwnInstead> ownInstead;
    const auto tellOwn = [&] {
        tellOwnInstead(folder, ownInstead, log, tell);
        ownInstead.clear();
    };
    const auto notYoursFound = [&](size_t r, const Finding& found, const LockProblem& open) {
        const bool personal = files[r] == kPersonalLibraryFile;
        if (!personal && cannotSetAside(found.beside, open))
            ownInstead.push_back({pathOf(r), found.judged.file, found.beside});
        else
            tellNotYours(pathOf(r), found.judged.file, found.beside, personal, log, tell);
    };
    bool anyOutstanding = false;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (files[r] == kPersonalLibraryFile) tellOwn();  // the base libraries are told first
        if (personalFolderOpen(r)) continue;
        removeStaleParts(pathOf(r));
        const Finding found = examineAt(r);
        if (found.state == State::Whole) continue;
        if (found.state == State::NotAFile) {
            tellNotAFile(pathOf(r), found.judged, log, tell);
            continue;
        }
        if (found.state == State::FolderOpen) {
            tellFolderOpen(r, found.open);
            continue;
        }
        if (found.state == State::NotYours) {
            notYoursFound(r, found, folderOpen);
            continue;
        }
        if (found.state == State::Blocked) {
            tellBlocked(found.judged.file.place, found.beside, log, tell);
            continue;
        }
        outstanding[r] = anyOutstanding = true;
        undone[r] = undoneOf(found.state);
    }
    tellOwn();
    if (!anyOutstanding) return true;
    // One start at a time looks again, sets aside and makes: a start that comes while another
    // is at work waits for it and then finds its libraries made, so it never takes a library just
    // made for a spoiled one.
    FolderLock lock(lockHome);
    const bool spoiled = std::find(undone.begin(), undone.end(), Undone::Unmended) != undone.end();
    if (!takeTurn(lock, folder, wait, spoiled, error, log)) return fail();
    const auto make = [&](size_t r) {
        LibraryError made;
        const bool ok = buildLibraryFile(
            pathOf(r), [&](FeedLibrary& library) { return fillBaseLibrary(library, standardAt(r), standardFeeds); },
            false, made);
        // 3204: another instance starting at the same moment made it first.
        if (ok || made.number == 3204) return true;
        if (log && !made.detail.empty())
            log("The base feed library " + logQuoted(pathOf(r).string()) +
                " could not be made: " + made.detail);
        error = made;
        undone[r] = Undone::Unmade;
        return false;
    };
    // Looks at a library again under the lock and mends it: false with error when it could not be
    // set aside or made. One in use is left for the wait after the others (after it, as it is);
    // one that changes while it is judged is looked at again.
    std::vector<size_t> inUse;
    const auto recheckAndMend = [&](size_t r, bool waited) {
        const fs::path path = pathOf(r);
        removeStaleParts(path);
        for (int look = 0; look < kLooks; ++look) {
            const Finding found = examineAt(r);
            switch (found.state) {
                case State::Whole:
                case State::Unreadable:  // not the start's to mend: left as it is
                    return true;
                case State::NotAFile:
                    tellNotAFile(path, found.judged, log, tell);
                    return true;
                case State::NotYours:
                    notYoursFound(r, found, personalFolderProblem(path, lockHome));
                    tellOwn();
                    return true;
                case State::Blocked:
                    tellBlocked(found.judged.file.place, found.beside, log, tell);
                    return true;
                case State::FolderOpen:
                    tellFolderOpen(r, found.open);
                    return true;
                case State::InUse:
                    if (!waited) inUse.push_back(r);
                    return true;
                case State::Gone:
                    continue;
                case State::Missing:
                    return make(r);
                case State::Spoiled:
                    break;
            }
            // Only the file judged is moved: one that took its place meanwhile is looked at anew.
            fs::path aside;
            switch (setLibraryAside(path, found.judged.st, aside, ec)) {
                case SetAside::Moved:
                    if (log)
                        log("The base feed library " + logQuoted(path.string()) + " " + found.reason +
                            "; it was set aside as " + logQuoted(aside.filename().string()) +
                            " and made anew.");
                    if (tell)
                        tell("The feed library file '" + path.filename().string() + "' " + found.reason +
                             ". It was set aside as '" + aside.filename().string() + "' in the folder '" +
                             folder.string() + "', and a new" + (standardAt(r) ? "" : ", empty") +
                             " library took its place.");
                    return make(r);
                case SetAside::Changed:
                    continue;
                case SetAside::Failed: {
                    const std::string cause = diskFaultCause(0, ec.value());
                    error = {liberr::kDiskError, "The feed library '" + path.string() + "' could not be set aside: " +
                                                     (cause.empty() ? ec.message() : cause) + "."};
                    if (log)
                        log("The base feed library " + logQuoted(path.string()) +
                            " could not be set aside: " + ec.message());
                    undone[r] = Undone::Unmended;
                    return false;
                }
            }
        }
        // Still changing after every look: a library gone is made, anything else waits for the
        // next start.
        return judge(path).kind != Judged::Kind::Missing || make(r);
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!outstanding[r]) continue;
        if (!recheckAndMend(r, false)) return fail();
        outstanding[r] = std::find(inUse.begin(), inUse.end(), r) != inUse.end();
    }
    if (inUse.empty()) return true;
    std::vector<fs::path> held;
    for (size_t r : inUse) held.push_back(pathOf(r));
    waitForLibraries(folder, held, wait);
    for (size_t r : inUse) {
        if (!recheckAndMend(r, true)) return fail();
        outstanding[r] = false;
    }
    return true;
}

}  // namespace vesk::feeddb
