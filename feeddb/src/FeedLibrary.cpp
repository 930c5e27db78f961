#include "feeddb/FeedLibrary.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>

#include "Posix.h"
#include "feeddb/FolderLock.h"
#include "feeddb/LibraryColumns.h"

namespace vesk::feeddb {

namespace {

// Another program holding the file gets a couple of seconds to let go, then the user is told.
constexpr int kBusyRetries = 40;
constexpr auto kBusyPause = std::chrono::milliseconds(50);

const std::string& tableName() {
    static const std::string name = quotedIdentifier(kFeedLibraryTable);
    return name;
}

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) { rc_ = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int prepared() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

    int bind(int index, const LibraryValue& v) {
        if (const auto* t = std::get_if<std::string>(&v))
            return sqlite3_bind_text(stmt_, index, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
        if (const auto* d = std::get_if<double>(&v)) {
            // SQLite stores NaN as null; as text it reads back as NaN.
            if (std::isnan(*d)) return sqlite3_bind_text(stmt_, index, std::signbit(*d) ? "-NaN" : "NaN", -1, SQLITE_STATIC);
            return sqlite3_bind_double(stmt_, index, *d);
        }
        return sqlite3_bind_null(stmt_, index);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

LibraryValue columnValue(sqlite3_stmt* stmt, int c) {
    switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
            return static_cast<double>(sqlite3_column_int64(stmt, c));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, c);
        case SQLITE_TEXT: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            return std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, c)));
        }
        default:
            return std::monostate{};
    }
}

std::string createTableSql() {
    std::string sql = "CREATE TABLE " + tableName() + " (";
    bool first = true;
    for (const auto& col : libraryColumns()) {
        if (!first) sql += ", ";
        first = false;
        sql += quotedIdentifier(col.name);
        // Numbers get no declared type: a REAL column would store -0 as 0.
        sql += col.isText() ? " TEXT" : col.isFlag() ? " INTEGER" : "";
    }
    return sql + ")";
}

}  // namespace

int FeedLibrary::busyHandler(void* library, int attempts) {
    if (attempts == 0) ++static_cast<FeedLibrary*>(library)->busyWaits_;
    if (attempts >= kBusyRetries) return 0;
    std::this_thread::sleep_for(kBusyPause);
    return 1;
}

FeedLibrary::~FeedLibrary() { close(); }

void FeedLibrary::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool FeedLibrary::fail(int number, std::string description) {
    error_ = {number, std::move(description), {}, {}};
    return false;
}

std::string diskFaultCause(int sqliteCode, int systemError) {
    switch (systemError) {
        case ENOSPC:
            return "there is no space left on the disk";
        case EDQUOT:
            return "the account's disk quota is used up";
        case EACCES:
        case EPERM:
            return "there is no permission to write there";
        case EROFS:
            return "the disk is read-only";
        case EIO:
            return "the disk reported a read or write error";
        default:
            break;
    }
    switch (sqliteCode & 0xFF) {
        case SQLITE_FULL:
            return "there is no space left on the disk";
        case SQLITE_PERM:
            return "there is no permission to write there";
        case SQLITE_IOERR:
            return "the disk reported a read or write error";
        default:
            return {};
    }
}

namespace {

// The error number and the user's text of an SQLite failure.
LibraryError describeSqliteFailure(int rc, std::string_view what, const std::filesystem::path& path,
                                   const std::string& message, const std::string& cause) {
    const auto make = [](int number, std::string description) {
        return LibraryError{number, std::move(description)};
    };
    const int primary = rc & 0xFF;
    switch (primary) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return make(liberr::kInUse, "The feed library '" + path.string() +
                                            "' is in use by another program.  Please try again later.");
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return make(liberr::kUnrecognizedFormat, "Unrecognized database format '" + path.string() + "'.");
        case SQLITE_READONLY:
            return make(liberr::kReadOnlyDatabase, "The feed library '" + path.string() +
                                                       "' cannot be written" +
                                                       (cause.empty() ? "." : ": " + cause + "."));
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return make(liberr::kDiskError, "Disk or network error while " + std::string(what) + " '" +
                                                path.string() + "': " + (cause.empty() ? message : cause) +
                                                ".");
        default:
            break;
    }
    if (message.rfind("no such column", 0) == 0 || message.find("has no column named") != std::string::npos)
        return make(liberr::kColumnNotFound, "Item not found in this collection (" + message + ").");
    return make(3000 + primary, "Feed library error while " + std::string(what) + ": " + message);
}

// Why this account may not write a library file, and what the user does about it; an empty
// cause when it may.
struct Unwritable {
    std::string cause;
    std::string remedy;
};

// The file that names the user's documents folder, where the program keeps its feed libraries:
// the desktop's list of the user's folders, found as the program finds it ($XDG_CONFIG_HOME, else
// ~/.config).
std::filesystem::path userDirsFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return std::filesystem::path(config) / "user-dirs.dirs";
    const char* home = std::getenv("HOME");
    const std::filesystem::path base = home != nullptr && home[0] == '/' ? home : FolderLock::userHome();
    return base / ".config" / "user-dirs.dirs";
}

// A real file or folder of another account in the way of a write (a link never comes here),
// named with its owner. The superuser's (made by running the program as the superuser) is given
// to the user, by a command only where no account but the superuser can change the way to it
// (holder: the folder it is in); another ordinary account's is never taken from it: its owner
// opens it to a group the two share, or the user keeps the personal library in a documents
// folder of their own.
Unwritable othersOwn(const std::string& named, const std::filesystem::path& path, const struct stat& st,
                     const char* writing, const std::filesystem::path& holder) {
    const std::string owned = named + " belongs to " + ownerNamed(st.st_uid);
    if (st.st_uid == 0) {
        if (!superuserMayActIn(holder, ::geteuid())) return {owned, giveToMeRemedy() + ", then try again."};
        return {owned, giveToMeRemedy() + ", then try again.  This command does it:\r\n\r\n" +
                           giveToMeCommand(path)};
    }
    // An owner that no account here has (a file copied from another computer) can do nothing.
    if (!hasAccount(st.st_uid))
        return {owned, "Have the computer's administrator set that right, then try again; or " +
                           ownDocumentsFolderWayOut()};
    return {owned, "Have that account let a group you both belong to " + std::string(writing) +
                       ", then try again; or " + ownDocumentsFolderWayOut()};
}

// The remedy for a file or folder of the user's own, with the chmod that sets it right where no
// other account can change the way to it (holder: the folder it is in) before it runs.
std::string ownChmod(const std::string& remedy, const std::string& bits, const std::filesystem::path& path,
                     const std::filesystem::path& holder) {
    if (!othersCannotChange(holder, ::geteuid())) return remedy;
    return remedy + "  This command does it:\r\n\r\nchmod " + bits + " " + shellQuoted(path);
}

// The file an open connection holds as its main database, read from the descriptor it reads and
// writes through. SQLite gives the file object but not its descriptor: its unix VFS, the one every
// library is opened with, keeps the descriptor right after the object's methods, its VFS and its
// record of the inode. A file object that does not start so tells nothing: false.
bool openedFile(sqlite3* db, struct stat& st) {
    sqlite3_vfs* vfs = nullptr;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK ||
        sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || vfs == nullptr ||
        file == nullptr || vfs->zName == nullptr || std::strncmp(vfs->zName, "unix", 4) != 0)
        return false;
    struct UnixFileHead {
        const sqlite3_io_methods* methods;
        sqlite3_vfs* vfs;
        void* inode;
        int fd;
    } head;
    std::memcpy(&head, file, sizeof head);
    return head.methods == file->pMethods && head.vfs == vfs && ::fstat(head.fd, &st) == 0;
}

// Removes path if it is still the file made there: whatever took its place since is left as it is.
void removeMade(const std::filesystem::path& path, const struct stat& made) {
    struct stat now;
    if (::lstat(path.c_str(), &now) == 0 && sameFile(now, made)) ::unlink(path.c_str());
}

// What a link leads to, as it is written.
std::string linkTarget(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::read_symlink(path, ec).string();
}

Unwritable unwritableFile(const std::filesystem::path& path) {
    // Looked at without following a link: a link in the file's place is a fault of its own, and
    // what it leads to is never handed over.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return {};  // no file yet: its folder tells
    const bool link = S_ISLNK(st.st_mode);
    if (::access(path.c_str(), W_OK) == 0) return {};
    const int e = errno;
    if (e == ENOENT) return {};
    if (link)
        return {"it is a link to '" + linkTarget(path) + "', which this account may not write",
                "Move the link out of the way, then try again."};
    if (e == EACCES || e == EPERM) {
        if (st.st_uid == ::geteuid())
            return {"the file is read-only", ownChmod("Make it writable, then try again.", "u+w", path,
                                                      path.parent_path())};
        return othersOwn("the file", path, st, "write it", path.parent_path());
    }
    const std::string cause = diskFaultCause(0, e);
    return {cause.empty() ? std::strerror(e) : cause, {}};
}

// Why this account may not write in a library's folder, where a write keeps its journal; an
// empty cause when it may.
Unwritable unwritableFolder(const std::filesystem::path& folder) {
    if (::access(folder.c_str(), W_OK | X_OK) == 0) return {};
    const int e = errno;
    struct stat st;
    if ((e == EACCES || e == EPERM) && ::lstat(folder.c_str(), &st) == 0) {
        const std::string named = "its folder '" + folder.string() + "'";
        if (S_ISLNK(st.st_mode))
            return {named + " is a link to '" + linkTarget(folder) + "', where this account may not write",
                    "Have that set right, then try again."};
        if (st.st_uid == ::geteuid()) {
            const std::string lacking =
                std::string((st.st_mode & S_IWUSR) ? "" : "w") + ((st.st_mode & S_IXUSR) ? "" : "x");
            return {named + " is read-only", ownChmod("Make it writable, then try again.",
                                                      "u+" + (lacking.empty() ? std::string("w") : lacking),
                                                      folder, folder.parent_path())};
        }
        return othersOwn(named, folder, st, "write in it", folder.parent_path());
    }
    const std::string cause = diskFaultCause(0, e);
    return {cause.empty() ? std::strerror(e) : cause, {}};
}

}  // namespace

std::string ownDocumentsFolderWayOut() {
    return "keep your personal library in a documents folder of your own: Vesk keeps its feed libraries in "
           "the documents folder that XDG_DOCUMENTS_DIR names in the file '" +
           userDirsFile().string() + "', so set it there to a folder of yours, then start Vesk again.";
}

namespace {

// What stands at path that a library of the user's must not take for its own, named: a link, anything
// but a file, or a file of another account's (the superuser's aside). Empty when nothing does.
std::string strangerAt(const std::filesystem::path& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return {};
    const std::string named = "'" + path.string() + "'";
    if (S_ISLNK(st.st_mode)) return named + " is a link to '" + linkTarget(path) + "'";
    if (!S_ISREG(st.st_mode)) return named + " is not a file";
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return named + " belongs to " + ownerNamed(st.st_uid);
    return {};
}

// Names what was found and gives the command that moves each of paths under a name nothing has,
// only where no other account can change their folder (and so turn the move).
LockProblem movedOutOfTheWay(const std::vector<std::string>& found, const std::vector<std::filesystem::path>& paths) {
    if (found.empty()) return {};
    std::string why;
    for (size_t i = 0; i < found.size(); ++i)
        why += (i == 0 ? "" : i + 1 == found.size() ? " and " : ", ") + found[i];
    std::string command;
    std::filesystem::path first;
    if (othersCannotChange(paths.front().parent_path(), ::geteuid())) {
        for (const auto& path : paths) {
            const std::filesystem::path aside = freeName(path);
            if (aside.empty()) {
                command.clear();
                break;
            }
            if (first.empty()) first = aside;
            command += (command.empty() ? "" : " && ") + ("mv -n " + shellQuoted(path) + " " + shellQuoted(aside));
        }
    }
    LockProblem out{why, paths.size() == 1 ? "Move it out of the way" : "Move them out of the way", command};
    if (!command.empty()) out.movedTo = first;
    return out;
}

// What stands beside a library where its journal or write-ahead log would be, as strangerAt names it.
void strangersBesideInto(const std::filesystem::path& path, std::vector<std::string>& found,
                         std::vector<std::filesystem::path>& strangers) {
    for (const char* tail : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path side = path;
        side += tail;
        if (std::string named = strangerAt(side); !named.empty()) {
            found.push_back(std::move(named));
            strangers.push_back(side);
        }
    }
}

}  // namespace

LockProblem strangersBeside(const std::filesystem::path& path) {
    std::vector<std::string> found;
    std::vector<std::filesystem::path> strangers;
    strangersBesideInto(path, found, strangers);
    return movedOutOfTheWay(found, strangers);
}

LockProblem notYours(const std::filesystem::path& path, const JudgedFile& judged) {
    const uid_t owner = judged.file.st_uid;
    if (owner == ::geteuid() || owner == 0) return {};
    const std::string theirs = "belongs to " + ownerNamed(owner);
    if (judged.place != path)
        return movedOutOfTheWay({"'" + path.string() + "' is a link to '" + judged.place.string() + "', which " + theirs},
                                {path});
    // What the other account put beside it goes with it: a library made in its place would take
    // that for its own.
    std::vector<std::string> found{"'" + path.string() + "' " + theirs};
    std::vector<std::filesystem::path> moved{path};
    strangersBesideInto(path, found, moved);
    return movedOutOfTheWay(found, moved);
}

std::string yourFeedsText(const std::filesystem::path& movedTo) {
    const std::string use = ": to use them again, add ";
    const std::string copied = " in Options > Feed Libraries, which lists a copy of it that is yours.";
    if (movedTo.empty()) return "If that file holds your feeds, they stay in it" + use + "it" + copied;
    return "If that file holds your feeds, they stay in it, and once the command below has moved it, in '" +
           movedTo.string() + "'" + use + "that file" + copied;
}

std::string notYoursText(const std::filesystem::path& path, const JudgedFile& judged, const LockProblem& problem,
                         LibraryRole role) {
    std::string text = "The feed library '" + path.string() + "' is not yours, so Vesk neither reads nor writes it: " +
                       problem.why + ".  ";
    // The program's own feeds are all a base library holds: a start makes them afresh.
    if (role != LibraryRole::Base)
        text += yourFeedsText(judged.place == path ? problem.movedTo : std::filesystem::path()) + "  ";
    switch (role) {
        case LibraryRole::Personal:
            return text + problem.advice("start Vesk again: it makes a new, empty library in its place");
        case LibraryRole::Base:
            return text + problem.advice("start Vesk again: it makes a new library in its place");
        case LibraryRole::Listed:
            return text + problem.advice("remove the library from the list in Options > Feed Libraries and add it "
                                         "there again");
        case LibraryRole::Adding:
            break;
    }
    return text + problem.advice("add the library again");
}

std::string besideText(const std::filesystem::path& library, std::string_view outcome, const LockProblem& beside,
                       std::string_view next) {
    return "The feed library '" + library.string() + "' " + std::string(outcome) + ": " + beside.why +
           ", which Vesk would take for the library's own journal.  " + beside.advice(next);
}

bool FeedLibrary::failFromSqlite(int rc, std::string_view what, std::string_view sql) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
    int system = db_ ? sqlite3_system_errno(db_) : 0;
    std::string cause = diskFaultCause(code, system);
    std::string remedy;
    // A file or journal that cannot be made for writing: SQLite's own last error is of its retry
    // for reading, so the file and its folder are asked why, and their answer is the one logged.
    const int primary = rc & 0xFF;
    if (cause.empty() && access_ == Access::ReadWrite &&
        (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY)) {
        if (Unwritable file = unwritableFile(path_); !file.cause.empty()) {
            cause = std::move(file.cause);
            remedy = std::move(file.remedy);
        } else if (::access(path_.parent_path().c_str(), W_OK) != 0) {
            system = errno;
            cause = diskFaultCause(0, system);
        }
    }
    error_ = describeSqliteFailure(rc, what, path_, message, cause);
    if (!remedy.empty()) error_.description += "  " + remedy;
    error_.cause = cause;
    error_.detail = "SQLite error " + std::to_string(code) + " (" + message + ")";
    if (system != 0)
        error_.detail += ", system error " + std::to_string(system) + " (" + std::strerror(system) + ")";
    error_.detail += " while " + std::string(what) + " '" + path_.string() + "'";
    if (!sql.empty()) error_.detail += ": " + std::string(sql);
    return false;
}

bool FeedLibrary::inTransaction(const std::function<bool()>& work) {
    if (!exec("BEGIN IMMEDIATE", "writing the library")) return false;
    if (work() && exec("COMMIT", "writing the library")) return true;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool FeedLibrary::exec(const char* sql, std::string_view what) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || failFromSqlite(rc, what, sql);
}

bool FeedLibrary::create(const std::filesystem::path& path, struct stat* made) {
    close();
    error_.clear();
    busyWaits_ = 0;
    path_ = path;
    access_ = Access::ReadWrite;
    // Made here, new: a link or anything else already in its place is never written through.
    struct stat ours {};
    {
        Descriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (file.fd < 0) {
            const int e = errno;
            if (e == EEXIST) return fail(3204, "Database '" + path.string() + "' already exists.");
            const std::string cause = diskFaultCause(0, e);
            fail(liberr::kDiskError, "Disk or network error while making the library '" + path.string() +
                                         "': " + (cause.empty() ? std::strerror(e) : cause) + ".");
            error_.cause = cause;
            error_.detail = "System error " + std::to_string(e) + " (" + std::strerror(e) +
                            ") while making the library '" + path.string() + "'";
            return false;
        }
        if (::fstat(file.fd, &ours) != 0) return fail(liberr::kDiskError, "The feed library '" + path.string() +
                                                                              "' could not be checked once made.");
    }
    const auto removeOurs = [&] { removeMade(path, ours); };
    // A journal beside a file just made would be rolled back into it.
    if (const LockProblem beside = strangersBeside(path); !beside.empty()) {
        removeOurs();
        return fail(liberr::kCannotOpen, besideText(path, "is not made", beside, "try again"));
    }
    // SQLite's no-follow flag refuses a link anywhere on the way: the folder is named as it is.
    char folder[PATH_MAX];
    const std::filesystem::path place = ::realpath(path.parent_path().c_str(), folder) != nullptr
                                            ? std::filesystem::path(folder) / path.filename()
                                            : path;
    const int rc = sqlite3_open_v2(place.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        failFromSqlite(rc, "making the library");
        close();
        removeOurs();
        return false;
    }
    struct stat opened;
    if (!openedFile(db_, opened) || !sameFile(opened, ours)) {
        close();
        removeOurs();
        return fail(liberr::kCannotOpen,
                    "The feed library '" + path.string() + "' was replaced while Vesk made it: try again.");
    }
    sqlite3_busy_handler(db_, busyHandler, this);
    if (!exec(createTableSql().c_str(), "making the library")) {
        close();
        removeOurs();
        return false;
    }
    if (made) *made = ours;
    return true;
}

bool FeedLibrary::createInMemory() {
    close();
    error_.clear();
    busyWaits_ = 0;
    path_ = ":memory:";
    access_ = Access::ReadWrite;
    const int rc = sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY,
                                   nullptr);
    if (rc != SQLITE_OK) {
        failFromSqlite(rc, "making the library");
        close();
        return false;
    }
    if (!exec(createTableSql().c_str(), "making the library")) {
        close();
        return false;
    }
    return true;
}

namespace {

// The URI that opens the file at path as it holds it: immutable, so SQLite neither locks it nor
// reads a journal or write-ahead log beside it.
std::string heldUri(const std::filesystem::path& path) {
    static const char* const hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xF];
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

bool FeedLibrary::replaced() {
    return fail(liberr::kFileNotFound,
                "The feed library '" + path_.string() + "' was replaced while Vesk opened it: try again.");
}

bool FeedLibrary::open(const std::filesystem::path& path, Access access, IfBusy ifBusy,
                       const JudgedFile* judged) {
    close();
    error_.clear();
    busyWaits_ = 0;
    path_ = path;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return fail(liberr::kFileNotFound, "Could not find file '" + path.string() + "'.");
    // Readers open the file for writing too where they may: a writer that crashed leaves a journal
    // that only a writing connection can roll back, and a read-only one would refuse the file.
    // Such a reader still never writes (query_only below and the checks of every write).
    const bool asHeld = access == Access::AsHeld;
    const bool writable = !asHeld && ::access(path.c_str(), W_OK) == 0;
    access_ = access;
    ifBusy_ = ifBusy;
    // Refused before the user is asked anything about what a write would store: a file the user
    // may not write, or one in a folder where its journal cannot be made.
    const Unwritable unwritable = access != Access::ReadWrite ? Unwritable{}
                                  : writable                  ? unwritableFolder(path.parent_path())
                                                              : unwritableFile(path);
    if (access == Access::ReadWrite && (!writable || !unwritable.cause.empty())) {
        fail(liberr::kReadOnlyDatabase, "The feed library '" + path.string() + "' cannot be written" +
                                            (unwritable.cause.empty() ? "." : ": " + unwritable.cause + ".") +
                                            (unwritable.remedy.empty() ? "" : "  " + unwritable.remedy));
        error_.cause = unwritable.cause;
        return false;
    }
    int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    std::filesystem::path place = path;
    if (judged) {
        // The place judged, its folder as it is now: SQLite's no-follow flag refuses a link on
        // the way as well as in the last part, and the last part is never followed.
        char folder[PATH_MAX];
        if (::realpath(judged->place.parent_path().c_str(), folder) == nullptr) return replaced();
        place = std::filesystem::path(folder) / judged->place.filename();
        flags |= SQLITE_OPEN_NOFOLLOW;
        if (const LockProblem beside = asHeld ? LockProblem() : strangersBeside(place); !beside.empty())
            return fail(liberr::kCannotOpen, besideText(place, "is not opened", beside, "try again"));
    }
    // Read as held, the file alone is read: nothing beside it, whoever put it there.
    const std::string name = asHeld ? heldUri(place) : place.string();
    if (asHeld) flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | (flags & SQLITE_OPEN_NOFOLLOW);
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        struct stat now;
        const bool moved = judged && (::lstat(place.c_str(), &now) != 0 || !sameFile(now, judged->file));
        if (moved) {
            close();
            return replaced();
        }
        failFromSqlite(rc, "opening the library");
        close();
        return false;
    }
    // Checked before anything is read, a journal rolled back included: what SQLite opened is the
    // file judged, whatever took its place since.
    if (judged) {
        struct stat opened;
        if (!openedFile(db_, opened)) {
            close();
            return fail(liberr::kDiskError,
                        "The feed library '" + path.string() + "' could not be checked once opened.");
        }
        if (!sameFile(opened, judged->file) || !S_ISREG(opened.st_mode) ||
            opened.st_uid != judged->file.st_uid) {
            close();
            return replaced();
        }
    }
    if (ifBusy == IfBusy::Wait) sqlite3_busy_handler(db_, busyHandler, this);
    if (writable) removeColdJournal();
    if (access != Access::ReadWrite) sqlite3_exec(db_, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    // The first read of the schema is where a file that is not a database shows itself.
    Statement st(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
    if (st.prepared() != SQLITE_OK) {
        failFromSqlite(st.prepared(), "opening the library");
        close();
        return false;
    }
    st.bind(1, std::string(kFeedLibraryTable));
    rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) {
        failFromSqlite(rc, "opening the library");
        close();
        return false;
    }
    if (sqlite3_column_int(st.get(), 0) == 0) {
        close();
        return fail(liberr::kTableNotFound, "The database '" + path.string() + "' has no table '" +
                                                std::string(kFeedLibraryTable) + "', so it is not a feed library.");
    }
    // Room for a large library's pages (up to 32 MiB, taken only as pages are read): a save's
    // look-up before its question and its check under the write lock then read the file once.
    // Set only now: the pragma reads the schema, and on a file another program holds it would
    // wait on its own before the read above waits again.
    sqlite3_exec(db_, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    return true;
}

void FeedLibrary::removeColdJournal() {
    std::filesystem::path journal = path_;
    journal += "-journal";
    std::error_code ec;
    if (!std::filesystem::exists(journal, ec)) return;
    // Taking the write lock rolls back a hot journal; one that is still there then was left by a
    // writer killed before its first sync (the database untouched) and belongs to nobody, since
    // no other writer can hold the lock now. Another writer at work keeps its journal: no wait.
    sqlite3_busy_handler(db_, nullptr, nullptr);
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        std::filesystem::remove(journal, ec);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (ifBusy_ == IfBusy::Wait) sqlite3_busy_handler(db_, busyHandler, this);
}

bool FeedLibrary::readAll(LibraryTable& table) {
    error_.clear();
    if (!db_) return fail(liberr::kDiskError, "The feed library is not open.");
    LibraryTable read;
    Statement st(db_, "SELECT * FROM " + tableName() + " ORDER BY rowid");
    if (st.prepared() != SQLITE_OK) return failFromSqlite(st.prepared(), "reading the library");
    const int n = sqlite3_column_count(st.get());
    for (int c = 0; c < n; ++c) read.columns.emplace_back(sqlite3_column_name(st.get(), c));
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        std::vector<LibraryValue> row;
        row.reserve(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) row.push_back(columnValue(st.get(), c));
        read.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) return failFromSqlite(rc, "reading the library");
    table = std::move(read);
    return true;
}

bool FeedLibrary::findRecord(std::string_view name, int64_t& recordId) {
    error_.clear();
    recordId = 0;
    if (!db_) return fail(liberr::kDiskError, "The feed library is not open.");
    Statement st(db_, "SELECT rowid FROM " + tableName() + " WHERE " + quotedIdentifier("Feed Name") +
                          " = ?1 ORDER BY rowid LIMIT 1");
    if (st.prepared() != SQLITE_OK) return failFromSqlite(st.prepared(), "looking up a feed");
    st.bind(1, std::string(name));
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) recordId = sqlite3_column_int64(st.get(), 0);
    else if (rc != SQLITE_DONE) return failFromSqlite(rc, "looking up a feed");
    return true;
}

bool FeedLibrary::isReadOnly(int64_t recordId, bool& readOnly) {
    error_.clear();
    readOnly = true;
    if (!db_) return fail(liberr::kDiskError, "The feed library is not open.");
    Statement st(db_, "SELECT " + quotedIdentifier("Read Only") + " FROM " + tableName() + " WHERE rowid = ?1");
    if (st.prepared() != SQLITE_OK) return failFromSqlite(st.prepared(), "reading a feed");
    sqlite3_bind_int64(st.get(), 1, recordId);
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW) {
        if (rc == SQLITE_DONE) return fail(liberr::kNoCurrentRecord, "No current record.");
        return failFromSqlite(rc, "reading a feed");
    }
    LibraryTable one;
    one.columns = {"Read Only"};
    one.rows = {{columnValue(st.get(), 0)}};
    readOnly = recordIsReadOnly(one, 0);
    return true;
}

bool FeedLibrary::insertValues(std::span<const std::string> columns, std::span<const LibraryValue> values) {
    std::string sql = "INSERT INTO " + tableName() + " (";
    std::string params;
    for (size_t k = 0; k < columns.size(); ++k) {
        if (k) sql += ", ", params += ", ";
        sql += quotedIdentifier(columns[k]);
        params += "?" + std::to_string(k + 1);
    }
    sql += ") VALUES (" + params + ")";
    Statement st(db_, sql);
    if (st.prepared() != SQLITE_OK) return failFromSqlite(st.prepared(), "adding a feed");
    for (size_t k = 0; k < values.size(); ++k) st.bind(static_cast<int>(k + 1), values[k]);
    const int rc = sqlite3_step(st.get());
    return rc == SQLITE_DONE || failFromSqlite(rc, "adding a feed");
}

namespace {

std::vector<std::string> allColumnNames() {
    std::vector<std::string> names;
    for (const auto& col : libraryColumns()) names.emplace_back(col.name);
    return names;
}

}  // namespace

bool FeedLibrary::scanForSave(std::string_view name, int64_t record, int64_t& found, bool& recordHoldsName) {
    found = 0;
    recordHoldsName = false;
    // The table's last column, whatever the file's layout: reading it walks each record's whole
    // header, where SQLite finds a damaged page or record as a full listing does.
    std::string last;
    {
        Statement columns(db_, "SELECT * FROM " + tableName());
        if (columns.prepared() != SQLITE_OK) return failFromSqlite(columns.prepared(), "reading the library");
        const int n = sqlite3_column_count(columns.get());
        last = quotedIdentifier(sqlite3_column_name(columns.get(), n - 1));
    }
    Statement st(db_, "SELECT rowid, " + quotedIdentifier("Feed Name") + " = ?1, " + last + " FROM " + tableName() +
                          " ORDER BY rowid");
    if (st.prepared() != SQLITE_OK) return failFromSqlite(st.prepared(), "reading the library");
    st.bind(1, std::string(name));
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        if (sqlite3_column_int(st.get(), 1) != 1) continue;
        const int64_t id = sqlite3_column_int64(st.get(), 0);
        if (found == 0) found = id;
        if (id == record) recordHoldsName = true;
    }
    return rc == SQLITE_DONE || failFromSqlite(rc, "reading the library");
}

bool FeedLibrary::WriteFeedRecord(FeedClass& feed, int64_t recordId) {
    error_.clear();
    if (!db_) return fail(liberr::kDiskError, "The feed library is not open.");
    if (access_ != Access::ReadWrite)
        return fail(liberr::kReadOnlyDatabase, "The feed library '" + path_.string() + "' is open for reading only.");
    FeedClass written = feed;
    written.ReadOnly = false;
    const std::vector<LibraryValue> values = recordFromFeed(written);
    const bool stored = inTransaction([&] {
        // A library the lists cannot read would hide the feed: refuse it as they do. The name is
        // looked up again inside the write lock: another instance may have saved it since the
        // user was asked about a new feed, and that record is never replaced unasked; nor is a
        // record it deleted meanwhile and whose number a feed of another name took.
        int64_t existing = 0;
        bool stillAsked = false;
        if (!scanForSave(feed.FeedName, recordId, existing, stillAsked)) return false;
        if (recordId == 0 && existing != 0)
            return fail(liberr::kDuplicateName, "The feed '" + feed.FeedName + "' was saved to the library '" +
                                                    path_.string() + "' by another program meanwhile.");
        if (recordId == 0) return insertValues(allColumnNames(), values);
        if (!stillAsked) return fail(liberr::kNoCurrentRecord, "No current record.");
        std::string sql = "UPDATE " + tableName() + " SET ";
        int k = 0;
        for (const auto& col : libraryColumns()) {
            if (k) sql += ", ";
            sql += quotedIdentifier(col.name) + " = ?" + std::to_string(++k);
        }
        sql += " WHERE rowid = ?" + std::to_string(k + 1);
        Statement st(db_, sql);
        if (st.prepared() != SQLITE_OK) return failFromSqlite(st.prepared(), "replacing a feed");
        for (size_t v = 0; v < values.size(); ++v) st.bind(static_cast<int>(v + 1), values[v]);
        sqlite3_bind_int64(st.get(), k + 1, recordId);
        const int rc = sqlite3_step(st.get());
        if (rc != SQLITE_DONE) return failFromSqlite(rc, "replacing a feed");
        return sqlite3_changes(db_) == 1 || fail(liberr::kNoCurrentRecord, "No current record.");
    });
    if (!stored) return false;
    feed.ReadOnly = false;
    return true;
}

bool FeedLibrary::deleteRecord(int64_t recordId, std::string_view name) {
    error_.clear();
    if (!db_) return fail(liberr::kDiskError, "The feed library is not open.");
    if (access_ != Access::ReadWrite)
        return fail(liberr::kReadOnlyDatabase, "The feed library '" + path_.string() + "' is open for reading only.");
    return inTransaction([&] {
        // The name is part of the match: a feed another instance saved under the number of a
        // record it deleted is not the one the user chose.
        Statement st(db_, "DELETE FROM " + tableName() + " WHERE rowid = ?1 AND " +
                              quotedIdentifier("Feed Name") + " = ?2");
        if (st.prepared() != SQLITE_OK) return failFromSqlite(st.prepared(), "deleting a feed");
        sqlite3_bind_int64(st.get(), 1, recordId);
        st.bind(2, std::string(name));
        const int rc = sqlite3_step(st.get());
        if (rc != SQLITE_DONE) return failFromSqlite(rc, "deleting a feed");
        return sqlite3_changes(db_) == 1 || fail(liberr::kNoCurrentRecord, "No current record.");
    });
}

bool FeedLibrary::insertFeeds(std::span<const FeedClass> feeds) {
    error_.clear();
    if (!db_) return fail(liberr::kDiskError, "The feed library is not open.");
    const std::vector<std::string> names = allColumnNames();
    return inTransaction([&] {
        for (const auto& feed : feeds)
            if (!insertValues(names, recordFromFeed(feed))) return false;
        return true;
    });
}

bool FeedLibrary::importTable(const LibraryTable& table) {
    error_.clear();
    if (!db_) return fail(liberr::kDiskError, "The feed library is not open.");
    // Only the columns of the library layout cross over, and only those the source has.
    std::vector<std::string> names;
    std::vector<size_t> sourceIndex;
    for (const auto& col : libraryColumns()) {
        const int c = table.columnIndex(col.name);
        if (c < 0) continue;
        names.emplace_back(col.name);
        sourceIndex.push_back(static_cast<size_t>(c));
    }
    if (names.empty()) return fail(liberr::kColumnNotFound, "The table holds none of the feed library's columns.");
    std::vector<LibraryValue> values(names.size());
    return inTransaction([&] {
        for (const auto& row : table.rows) {
            for (size_t k = 0; k < names.size(); ++k)
                values[k] = sourceIndex[k] < row.size() ? row[sourceIndex[k]] : LibraryValue{};
            if (!insertValues(names, values)) return false;
        }
        return true;
    });
}

bool readLibraryFile(const std::filesystem::path& path, LibraryTable& table, LibraryError& error,
                     FeedLibrary::IfBusy ifBusy, const JudgedFile* judged, FeedLibrary::Access access) {
    FeedLibrary library;
    if (!library.open(path, access, ifBusy, judged) || !library.readAll(table)) {
        error = library.error();
        return false;
    }
    error.clear();
    return true;
}

namespace {

// Temporary files are named after their target and the process making them, so a start can tell
// which ones a crash left behind, and numbered from 1 in each process, so two makings in one
// process never meet.
std::string partTail() {
    static std::atomic<unsigned> made{0};
    return ".part" + std::to_string(::getpid()) + "." + std::to_string(++made);
}

// What stands at path, for the user: "a link to 'x' that belongs to the account 'a'", ...
std::string whatStandsAt(const std::filesystem::path& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "something that is gone again";
    std::string what = S_ISLNK(st.st_mode)   ? "a link to '" + linkTarget(path) + "'"
                       : S_ISREG(st.st_mode) ? std::string("a file")
                       : S_ISDIR(st.st_mode) ? std::string("a folder")
                                             : std::string("something that is not a file");
    if (st.st_uid != ::geteuid()) what += " that belongs to " + ownerNamed(st.st_uid);
    return what;
}

enum class Published { Done, Exists, Replaced, Failed };

// Moves the file made at part into place. Without replace a target that appeared meanwhile
// (another instance made it) wins: a link refuses to overwrite, where a rename would not. The file
// made is what is published, found by the descriptor opened on it, never whatever took its
// temporary name since.
Published publish(const std::filesystem::path& part, const struct stat& made,
                  const std::filesystem::path& target, bool replace, std::error_code& ec) {
    Descriptor file(::open(part.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !sameFile(st, made)) return Published::Replaced;
    if (!replace) {
        const std::string self = "/proc/self/fd/" + std::to_string(file.fd);
        int rc = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW);
        // Without the process's own view of its files, by the name, the file checked just now.
        if (rc != 0 && errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0)
            rc = ::link(part.c_str(), target.c_str());
        if (rc == 0) {
            removeMade(part, made);
            return Published::Done;
        }
        if (errno == EEXIST) return Published::Exists;
        // A file system without hard links: check, then rename.
        if (std::filesystem::exists(target, ec)) return Published::Exists;
    }
    std::filesystem::rename(part, target, ec);
    return ec ? Published::Failed : Published::Done;
}

}  // namespace

bool buildLibraryFile(const std::filesystem::path& target, const std::function<bool(FeedLibrary&)>& fill,
                      bool replace, LibraryError& error) {
    error.clear();
    std::error_code ec;
    if (!replace && std::filesystem::exists(target, ec)) {
        error = {3204, "Database '" + target.string() + "' already exists."};
        return false;
    }
    // Made new and only here: anything in its place (a link another account keeps there, say)
    // is left as it is, and nothing is made or written through it.
    std::filesystem::path part = target;
    part += partTail();
    // A disk fault is the user's to mend: said of the library and folder, not of the part.
    const auto madeText = [&target](const std::string& cause) {
        return "The feed library '" + target.filename().string() + "' could not be made in the folder '" +
               target.parent_path().string() + "': " + cause + ".";
    };
    FeedLibrary library;
    struct stat made {};
    if (!library.create(part, &made)) {
        error = library.error();
        if (error.number == 3204)
            error = {liberr::kCannotOpen, madeText(whatStandsAt(part) + " stands in the place of its temporary file '" +
                                                   part.filename().string() +
                                                   "', so nothing was made or written through it")};
        else if (!error.cause.empty())
            error.description = madeText(error.cause);
        return false;
    }
    if (!fill(library)) {
        error = library.error();
        if (!error.cause.empty()) error.description = madeText(error.cause);
        library.close();
        removeMade(part, made);
        return false;
    }
    library.close();
    switch (publish(part, made, target, replace, ec)) {
        case Published::Done:
            return true;
        case Published::Exists:
            removeMade(part, made);
            error = {3204, "Database '" + target.string() + "' already exists."};
            return false;
        case Published::Replaced:
            error = {liberr::kCannotOpen,
                     madeText("its temporary file '" + part.filename().string() +
                              "' was replaced while it was made, so it was not put in place")};
            return false;
        case Published::Failed:
            break;
    }
    removeMade(part, made);
    if (const std::string cause = diskFaultCause(0, ec.value()); !cause.empty())
        error = {liberr::kDiskError, madeText(cause), cause, "Publishing '" + target.string() + "': " + ec.message()};
    else
        error = {liberr::kDiskError, "Disk or network error while making '" + target.string() + "': " + ec.message()};
    return false;
}

void removeStaleParts(const std::filesystem::path& target) {
    std::error_code ec;
    const std::string prefix = target.filename().string() + ".part";
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
        const std::string leaf = entry.path().filename().string();
        if (leaf.size() <= prefix.size() || leaf.compare(0, prefix.size(), prefix) != 0) continue;
        std::string digits = leaf.substr(prefix.size());
        for (const char* side : {"-journal", "-wal", "-shm"})
            if (digits.ends_with(side)) digits.resize(digits.size() - std::strlen(side));
        // The making's number after the process's.
        if (const size_t dot = digits.find('.'); dot != std::string::npos && dot + 1 < digits.size() &&
                                                 digits.find_first_not_of("0123456789", dot + 1) == std::string::npos)
            digits.resize(dot);
        if (digits.empty()) continue;
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        const pid_t maker = static_cast<pid_t>(std::stol(digits));
        // Another instance still making its file is left to finish.
        if (maker != ::getpid() && (::kill(maker, 0) == 0 || errno == EPERM)) continue;
        std::error_code removeError;
        std::filesystem::remove(entry.path(), removeError);
    }
}

}  // namespace vesk::feeddb
