#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "feeddb/FolderLock.h"
#include "feeddb/LibraryError.h"
#include "feeddb/LibraryTable.h"
#include "simulation/FeedClass.h"

struct sqlite3;

namespace vesk::feeddb {

// What a caller found at a library path in the one look it judged it by (lstat): the file, and
// where it is, the path itself or, where the caller judged a link there fit to follow, the file
// that link leads to.
struct JudgedFile {
    std::filesystem::path place;
    struct stat file {};
};

// One feed library in an SQLite file with the table "Feed Library". Every operation returns
// false with error() set on failure; the file is closed when the object goes. Values are always
// bound as parameters; the SQL text holds only the constant table and column names.
class FeedLibrary {
public:
    // AsHeld reads the file as it holds it: no journal or write-ahead log beside it is read or
    // rolled back into it, whoever put it there, and nothing is locked or written.
    enum class Access { ReadOnly, ReadWrite, AsHeld };
    // What an operation does while another program holds the file: wait a couple of seconds for
    // it to let go, or fail at once (kInUse).
    enum class IfBusy { Wait, Fail };

    FeedLibrary() = default;
    ~FeedLibrary();
    FeedLibrary(const FeedLibrary&) = delete;
    FeedLibrary& operator=(const FeedLibrary&) = delete;

    // Makes a new library file with the full table and no record: the file is made here, new
    // (never through a link, never over anything already there, 3204), and the file SQLite then
    // opens is checked to be that one. made: what was made, for a caller that moves it into place.
    bool create(const std::filesystem::path& path, struct stat* made = nullptr);
    // Makes a new library with the full table and no record in memory, for a library the program
    // reads from its own data: nothing is read from or written to a file.
    bool createInMemory();
    // Opens an existing library and makes sure it holds the table. A file the user may not write,
    // or one in a folder the user may not write in (where a write keeps its journal), is refused
    // for writing (kReadOnlyDatabase, saying why and how to set it right). Given what a caller
    // judged there, it opens that place without following a link in its last part and refuses,
    // as not found (kFileNotFound), whatever it finds open that is not the file judged (another
    // file, or one whose owner changed): nothing is read or written in a file that was not judged.
    // Nor is anything read from beside it that another account put there (strangersBeside:
    // kCannotOpen, naming it), which SQLite would take for the library's journal; read as held,
    // nothing beside it is read at all.
    bool open(const std::filesystem::path& path, Access access, IfBusy ifBusy = IfBusy::Wait,
              const JudgedFile* judged = nullptr);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // The table's columns and every record, in stored order.
    bool readAll(LibraryTable& table);
    // The first record in stored order whose "Feed Name" is exactly name: its id, or 0.
    bool findRecord(std::string_view name, int64_t& recordId);
    // Whether the record counts as read-only ("Read Only" anything but false, empty included).
    bool isReadOnly(int64_t recordId, bool& readOnly);

    // Stores a feed: as a new record (recordId 0) or over the record given, every column from
    // its field, "Read Only" false; the feed's own ReadOnly is cleared once the record is stored.
    // A new record whose name the library holds by now (another instance saved it meanwhile) is
    // refused with kDuplicateName: the caller asks before that record is replaced. A record given
    // that no longer holds the feed's name (another instance deleted it, and perhaps saved another
    // feed under its number) is refused with kNoCurrentRecord and left as it is. A library
    // whose records do not read, as the lists read them, is refused with their error. All in one
    // transaction: on failure the library is as it was.
    bool WriteFeedRecord(FeedClass& feed, int64_t recordId = 0);
    // Deletes one record, in one transaction, if it still holds the feed named name; otherwise
    // (deleted or now another feed's) nothing is deleted and the error is kNoCurrentRecord.
    bool deleteRecord(int64_t recordId, std::string_view name);
    // Adds records as they stand (the flag included), in one transaction.
    bool insertFeeds(std::span<const FeedClass> feeds);
    // Adds every record of a table read elsewhere (a legacy library), column by column of the
    // same name; columns this library lacks are dropped. One transaction.
    bool importTable(const LibraryTable& table);

    const LibraryError& error() const { return error_; }
    // How often, since the library was opened, an operation waited for another program to let go
    // of the file: each wait lasts about two seconds before the operation gives up (kInUse).
    int busyWaits() const { return busyWaits_; }

private:
    bool fail(int number, std::string description);
    // The file judged was not the one found when it was opened.
    bool replaced();
    // what says, for the user, what was being done; the statement goes to the log only.
    bool failFromSqlite(int rc, std::string_view what, std::string_view sql = {});
    bool exec(const char* sql, std::string_view what);
    void removeColdJournal();
    static int busyHandler(void* library, int attempts);
    // Runs work in one write transaction: committed when it succeeds, rolled back otherwise.
    bool inTransaction(const std::function<bool()>& work);
    bool insertValues(std::span<const std::string> columns, std::span<const LibraryValue> values);
    // Under a save's write lock: reads every record as far as SQLite checks it and finds the first
    // one named name (0 when none). Also tells whether the record given holds that name.
    bool scanForSave(std::string_view name, int64_t record, int64_t& found, bool& recordHoldsName);

    sqlite3* db_ = nullptr;
    Access access_ = Access::ReadOnly;
    IfBusy ifBusy_ = IfBusy::Wait;
    std::filesystem::path path_;
    LibraryError error_;
    int busyWaits_ = 0;
};

// What stands where a library's journal or write-ahead log would be that the library must not
// take for its own: a link, anything but a file, or a file of another account's (the
// superuser's aside), each named, and the command that moves them out of the way where no other
// account can change the folder. Empty when nothing does.
LockProblem strangersBeside(const std::filesystem::path& path);
// What the user is told of it: "The feed library '<library>' <outcome>: <why>, which Vesk would
// take for the library's own journal.  <advice>".
std::string besideText(const std::filesystem::path& library, std::string_view outcome, const LockProblem& beside,
                       std::string_view next);

// Why the file judged at path, one of the libraries of the user's own folder, is neither read nor
// written: it belongs to another account (the superuser's aside), which may have put it in the
// library's place while the folder was open to it. Named with its owner (a link of the user's
// there, with where it leads), together with anything of another account's beside it, and the
// command that moves them out of the way (mv -n), given only where no other account can change
// the folder. Empty when the file is the user's.
LockProblem notYours(const std::filesystem::path& path, const JudgedFile& judged);
// Which library a message is of, for what becomes of it once it is moved out of the way: a start
// makes the personal library new and empty and a base library afresh; a copy the user added in
// Options > Feed Libraries, listed or being added, is added there again.
enum class LibraryRole { Personal, Base, Listed, Adding };
// What the user is told of it (judged as notYours judged it): whose it is, where the feeds it may
// hold stay and how the user takes them up again (but for a base library, which holds the
// program's own), and what the next start or add does once it is moved.
std::string notYoursText(const std::filesystem::path& path, const JudgedFile& judged, const LockProblem& problem,
                         LibraryRole role);
// Where the feeds of a library file that is not the user's (the file last named) stay, and where
// once the command given has moved it (movedTo, empty where it stays), and how the user takes
// them up again: in a copy of the user's own, made by Options > Feed Libraries.
std::string yourFeedsText(const std::filesystem::path& movedTo);

// The way out for a user whose documents folder others share: "keep your personal library in a
// documents folder of your own: ...", saying where the program reads which folder that is.
std::string ownDocumentsFolderWayOut();

// Why a file could not be made, read or written, in words for the user ("there is no space left
// on the disk"), from SQLite's result code and the system's error number (either 0 when unknown);
// empty when neither tells.
std::string diskFaultCause(int sqliteCode, int systemError);

// Reads a whole library file into memory and closes it at once; judged as for FeedLibrary::open,
// and read as held where access says so.
bool readLibraryFile(const std::filesystem::path& path, LibraryTable& table, LibraryError& error,
                     FeedLibrary::IfBusy ifBusy = FeedLibrary::IfBusy::Wait,
                     const JudgedFile* judged = nullptr,
                     FeedLibrary::Access access = FeedLibrary::Access::ReadOnly);

// Makes a library file at target: a new library in a temporary file beside it, filled by fill,
// then moved into place only when complete, so a crash never leaves a half-made target. An
// existing target is kept and refused (3204) unless replace is set. A disk fault is told naming
// the library, its folder and the cause.
bool buildLibraryFile(const std::filesystem::path& target, const std::function<bool(FeedLibrary&)>& fill,
                      bool replace, LibraryError& error);
// Removes the temporary files that buildLibraryFile left beside target when a crash ended it.
void removeStaleParts(const std::filesystem::path& target);

}  // namespace vesk::feeddb
