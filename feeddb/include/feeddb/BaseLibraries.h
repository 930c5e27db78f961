#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "feeddb/FeedLibrary.h"
#include "feeddb/FolderLock.h"
#include "feeddb/LibraryError.h"
#include "simulation/FeedClass.h"
#include "simulation/ProgramSettings.h"

namespace vesk::feeddb {

inline constexpr const char* kPersonalLibraryName = "User-Created Feeds Library";
inline constexpr const char* kPersonalLibraryFile = "Pelto User-Created Feeds Library.sqlite";
inline constexpr const char* kStandardLibraryFile = "Pelto Feed Library.sqlite";

// The file of a library row: its folder joined with its file name.
std::filesystem::path libraryPath(const FeedLibraryEntry& row);

// The personal library's row, found by its name and file name wherever it stands; nullptr when
// the list has lost it.
const FeedLibraryEntry* personalLibrary(const ProgramSettings& settings);
// Whether a row is one of the four libraries a start keeps (by its name and file name), rather
// than one the user added.
bool isBaseLibrary(const FeedLibraryEntry& row);

// What the user is told of a library path that holds something other than a library file (a
// folder, a link to nothing), which a start leaves alone; empty when it holds a file or nothing.
std::string notAFileText(const std::filesystem::path& path);

// Why no library can be made in folder (or in the nearest folder above it that is there, where
// it is missing), in words for the user; empty when one can.
std::string cannotMakeCause(const std::filesystem::path& folder);

// Why a start could not lock the libraries folder to make or mend a library there, and how the
// user sets it right, as the start says it; empty when a start can. lockHome as for
// ensureBaseLibraries.
LockProblem cannotLockProblem(const std::filesystem::path& folder,
                              const std::filesystem::path& lockHome = {});

// Renames a spoiled library aside beside it under a dated name ("<stem> (set aside <date> <time>
// [n]).<ext>"), never over an existing file, with any journal it has. Only the file judged (whose
// lstat() identity is judged) is moved: another file in its place is left there (Changed), as is
// a library gone meanwhile. Failed, with ec, when it cannot be moved.
enum class SetAside { Moved, Changed, Failed };
SetAside setLibraryAside(const std::filesystem::path& path, const struct stat& judged, std::filesystem::path& aside,
                         std::error_code& ec);

// Why the personal library at path is neither read nor written (nor made by a start): another
// account may add, remove or replace a file in its folder or on the way to it, judged as the lock
// path is (FolderLock::judgeFolder, home empty for the user's own). A journal, a write-ahead log
// or a temporary file planted beside a library is as dangerous as the library replaced. Empty
// where the folder is closed to them, or is not there. Only the folder of path is judged: where a
// look finds a link of the user's in its place, the caller judges the place it leads to with this
// too, before reading or writing there.
LockProblem personalFolderProblem(const std::filesystem::path& path, const std::filesystem::path& home = {});
// What the user is told of it: the folder named, the user's own command where there is one, and
// the way out of a documents folder of the user's own; next: "try again", "start Vesk again".
// Where the file in the library's place is not the user's, it is named with its owner, with where
// the feeds it may hold stay and how the user takes them up again (yourFeedsText).
std::string personalFolderText(const std::filesystem::path& path, const LockProblem& problem,
                               std::string_view next);
// Reads the personal library for the lists, as Save Feed opens it: only where its folder is
// closed to other accounts (else kCannotOpen with personalFolderText), and only the file judged
// in its place, never following a link there that appears after the look, nor one of another
// account's (kCannotOpen with notYoursText).
bool readPersonalLibrary(const std::filesystem::path& path, LibraryTable& table, LibraryError& error,
                         const std::filesystem::path& home = {});
// Reads another of the libraries a start keeps, as a start reads it: only the file judged in its
// place, never one of another account's (kCannotOpen with notYoursText), and as its file holds it
// (FeedLibrary::Access::AsHeld), so no journal or write-ahead log beside it, put there whenever by
// whoever, is ever read: a start makes these libraries new and moves them into place, and nothing
// writes them where they stand. Where another account's file stands in its place and no command
// of the user's can set it aside (its folder not the user's to set right), the library a start
// makes there is read instead, made afresh in memory from the program's own data: the standard
// feeds (standardFeeds, read-only) for the standard library, none for the others.
bool readBaseLibrary(const std::filesystem::path& path, std::span<const FeedClass> standardFeeds, LibraryTable& table,
                     LibraryError& error, const std::filesystem::path& home = {});
// Whether file lies in the folder of the base libraries (however its path is spelt), where every
// library file is one the program made: the base libraries and the copies of the libraries the
// user added.
bool inFeedLibrariesFolder(const ProgramSettings& settings, const std::filesystem::path& file);
// Reads a copy the user added, made by the program in the folder of the base libraries, as
// readBaseLibrary reads a base library but for the program's own data: another account's file in
// its place is never read, and is told as role says (notYoursText).
bool readOwnedLibrary(const std::filesystem::path& path, LibraryTable& table, LibraryError& error, LibraryRole role);
// What the user is told of the file at path (where a link of the user's there leads) where it is
// another account's (notYoursText, as role says); empty where it is the user's, the superuser's,
// or no file.
std::string notYoursAt(const std::filesystem::path& path, LibraryRole role);
// Reads a library file the user chose to take a copy of, whoever's it is: only the file judged at
// path, as that file holds it (a legacy Access library as that reader reads it).
bool readLibraryAsHeld(const std::filesystem::path& path, LibraryTable& table, LibraryError& error);
// Reads the library of a row of the list as its kind is read: the personal library as
// readPersonalLibrary, the other base libraries as readBaseLibrary, a copy the user added in the
// folder of the base libraries as a base library but for the program's own data, and one the user
// added from elsewhere (a colleague's shared on purpose, say) as any library file.
bool readListedLibrary(const ProgramSettings& settings, const FeedLibraryEntry& row,
                       std::span<const FeedClass> standardFeeds, LibraryTable& table, LibraryError& error);

// A link in the personal library's place that a save does not write through, and what became
// of it: one of another account's, or one to a file this account may not write. Such a link is
// set aside as a spoiled library is (setLibraryAside), never followed and never handed over; the
// file it leads to stays as it is. Asked only once the folder is judged closed to other accounts
// (personalFolderProblem): a link of the user's (or the superuser's) there, to a file the user may
// write, is the user's own way of keeping the library and is used. A link to nothing,
// or to what is not a file, is told as a start tells it (notAFileText). The place is looked at
// once: a library there (a file, or where a link that is used leads) is the file judged, which
// a save opens (FeedLibrary::open) and finds there, or refuses.
struct LinkInPlace {
    std::string what;  // "a link to '<target>' that belongs to the account '<name>'", ...; empty: none
    SetAside outcome = SetAside::Failed;
    std::filesystem::path aside;
    std::error_code ec;  // why it could not be set aside
    std::optional<JudgedFile> judged;  // the library found, where nothing is set aside
};
LinkInPlace setAsideLinkInPlace(const std::filesystem::path& path);

// Receives a line for the program's log.
using LibraryLog = std::function<void(const std::string&)>;

// What a start that must mend the libraries is told while another program holds their folder,
// or a library it must look at.
struct FolderWait {
    std::string text;            // for the user: whom the start waits for, and where
    int descriptor = -1;         // becomes readable whenever the other program may have let go
    std::function<bool()> over;  // true once the wait is over (the folder is this start's, the
                                 // library let go, or the time for it is up)
};
// Shows such a wait and keeps the window alive meanwhile: true once over() says so, false when
// the user stops waiting.
using FolderWaiter = std::function<bool(const FolderWait&)>;

// Makes each base library file in the folder of the base rows that is missing or spoiled: the
// standard library with the given feeds as read-only records, the others empty, each built whole
// before it takes its name. A file that is not a feed library of the full layout, or a standard
// library that lacks one of the feeds, is first set aside (setLibraryAside), with a line for the
// log and a text for the user (tell) naming the file it became and its folder; good files are
// left as they are. A library path that is a folder (or anything but a file) is left alone and
// told the same way. The personal library is neither read nor made where its folder is open to
// other accounts (personalFolderProblem): that is told, and the others are made all the same. A
// library beside which stands what it must not take for its own journal (strangersBeside) is left
// as it is and told, as is a file of another account's in a library's place (notYours), which is
// neither read nor written; where no command of the user's can set such a file aside in a base
// library's place, the start says once, for all such libraries, that the program reads what it
// would make in their place instead (as readBaseLibrary does). Every library but the personal one
// is read as readBaseLibrary reads it. Missing folders are made writable by the user alone,
// whatever the umask.
// Each library is judged from one lstat of its path. False with error at the
// first file that cannot be made, its description headed by the libraries left unmade,
// unmended or unchecked. A start that reads the four whole changes nothing, takes no lock and
// waits for no one; any other finding (a library missing, spoiled, unreadable, in use or gone
// while judged) is looked at again under the folder's lock (FolderLock, kept below lockHome,
// empty for the user's own home). Starts that must mend take turns: one that finds another
// program holding the folder waits for it through wait (without one: 30 s at most), then uses
// what the other made; when the user stops waiting (or the 30 s pass) it fails with kInUse,
// saying that another program holds the folder, and nothing is touched. A personal library that
// another program holds is waited for once, a couple of seconds at most, through wait (without
// one, in silence); one still held then is left as it is (the others, read as their files hold
// them, are never waited for). A start
// that cannot take the lock at all touches nothing either: it fails with 3043 saying why and
// how to set it right, with a line for the log.
bool ensureBaseLibraries(const std::filesystem::path& folder, std::span<const FeedClass> standardFeeds,
                         LibraryError& error, const LibraryLog& log = {}, const LibraryLog& tell = {},
                         const FolderWaiter& wait = {}, const std::filesystem::path& lockHome = {});

}  // namespace vesk::feeddb
