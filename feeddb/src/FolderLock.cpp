#include "feeddb/FolderLock.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "Posix.h"

namespace vesk::feeddb {

namespace fs = std::filesystem;

namespace {

enum class Try { Taken, Held, Failed };

Try attempt(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? Try::Held : Try::Failed;
    }
    return Try::Taken;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// An account's entry in the password database, in a buffer of its own: the plain call's record
// is shared by the process. The entry points into the buffer, so it moves with it and is never
// copied.
struct Account {
    Account() = default;
    Account(Account&&) = default;
    Account(const Account&) = delete;
    struct passwd entry {};
    std::vector<char> buffer;
    bool found = false;
};

Account account(uid_t uid) {
    Account a;
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    a.buffer.resize(static_cast<size_t>(size > 0 ? size : 16384));
    struct passwd* found = nullptr;
    while (::getpwuid_r(uid, &a.entry, a.buffer.data(), a.buffer.size(), &found) == ERANGE)
        a.buffer.resize(a.buffer.size() * 2);
    a.found = found != nullptr;
    return a;
}

std::string accountName(uid_t uid) {
    const Account a = account(uid);
    return a.found && a.entry.pw_name != nullptr ? a.entry.pw_name : std::to_string(uid);
}

// Whether an account other than me has the group as its primary group; true also when the
// accounts cannot all be read. The system keeps one walk through the accounts per process, so
// walks take turns.
bool anotherAccountsPrimaryGroup(gid_t gid, uid_t me) {
    static std::mutex walking;
    const std::lock_guard<std::mutex> turn(walking);
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    bool other = false;
    ::setpwent();
    for (;;) {
        const int rc = ::getpwent_r(&entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != 0 || found == nullptr) {
            other = rc != 0 && rc != ENOENT;
            break;
        }
        if (entry.pw_gid == gid && entry.pw_uid != me) {
            other = true;
            break;
        }
    }
    ::endpwent();
    return other;
}

// Whether a group is the user's alone: the user's primary group or one that lists the user,
// which no other account has as its primary group or lists as a member (the private group that
// each account has where the umask 002 is the custom). name is the group's name for the user.
bool usersOwnGroup(gid_t gid, uid_t me, std::string& name) {
    name = std::to_string(gid);
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group* found = nullptr;
    int rc;
    while ((rc = ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (rc != 0 || found == nullptr) return false;
    if (entry.gr_name != nullptr) name = entry.gr_name;
    const Account user = account(me);
    if (!user.found || user.entry.pw_name == nullptr) return false;
    bool mine = gid == user.entry.pw_gid;
    for (char** member = entry.gr_mem; member != nullptr && *member != nullptr; ++member) {
        if (std::strcmp(*member, user.entry.pw_name) != 0) return false;
        mine = true;
    }
    return mine && !anotherAccountsPrimaryGroup(gid, me);
}

// The permissions in bits as a chmod that takes them away ("g-w,o-w").
std::string takenAway(mode_t bits) {
    std::string out;
    for (const auto& [who, r, w, x] :
         {std::tuple{'g', S_IRGRP, S_IWGRP, S_IXGRP}, std::tuple{'o', S_IROTH, S_IWOTH, S_IXOTH}}) {
        std::string letters;
        if (bits & r) letters += 'r';
        if (bits & w) letters += 'w';
        if (bits & x) letters += 'x';
        if (!letters.empty()) out += (out.empty() ? "" : ",") + std::string(1, who) + "-" + letters;
    }
    return out;
}

// "'a'", "'a' and 'b'", "'a', 'b' and 'c'".
std::string listed(const std::vector<fs::path>& paths) {
    std::string out;
    for (size_t i = 0; i < paths.size(); ++i)
        out += (i == 0 ? "" : i + 1 == paths.size() ? " and " : ", ") + quoted(paths[i]);
    return out;
}

// The paths for a command line, one after another.
std::string arguments(const std::vector<fs::path>& paths) {
    std::string out;
    for (const auto& p : paths) out += " " + shellQuoted(p);
    return out;
}

// path with ".old" added, else ".old.2", ".old.3", ...: the first name that nothing has. Empty
// when the names cannot be looked at.
fs::path freeName(const fs::path& path) {
    for (int n = 1; n < 1000; ++n) {
        fs::path name = path;
        name += n == 1 ? std::string(".old") : ".old." + std::to_string(n);
        struct stat st;
        if (::lstat(name.c_str(), &st) == 0) continue;
        return errno == ENOENT ? name : fs::path();
    }
    return {};
}

// What moves path out of the way under a name nothing has.
LockProblem moveAside(std::string why, const fs::path& path, const std::string& remedy) {
    const fs::path aside = freeName(path);
    return {std::move(why), remedy,
            aside.empty() ? std::string() : "mv -n " + shellQuoted(path) + " " + shellQuoted(aside)};
}

// Opens a folder below an open folder, never through a link, so the folder judged is the folder used.
int openBelow(int dir, const char* name) {
    return ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// The link through which a part of the lock path is reached, and the real folder it leads to.
struct Route {
    fs::path link, target;
};

// The lock path below a home, judged part by part: every fault found on it, each folder at fault
// named with what is wrong, and the one command line that sets them all right.
class LockPath {
public:
    LockPath(const fs::path& home, int homeFd) : home_(home), homeFd_(homeFd), me_(::geteuid()) {
        char real[PATH_MAX];
        if (::realpath(home.c_str(), real) != nullptr) realHome_ = real;
    }

    bool sound() const { return faults_.empty(); }

    // Judges an open folder of the path: no other account may make, replace or remove what it
    // holds, and the lock folder itself (last) is closed to them altogether. The user's own
    // group (the user's private group) counts as the user.
    void judge(int fd, const fs::path& path, bool last, const Route& route = {}) {
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            other({"the folder " + quoted(path) + " cannot be read: " + std::strerror(errno)});
            return;
        }
        const bool mine = st.st_uid == me_;
        // The home and the parts above the last may be the superuser's.
        const bool givenToMe = !mine && (last || st.st_uid != 0);
        if (givenToMe) add(Kind::Owner, path, accountName(st.st_uid));
        const mode_t groupBits = last ? mode_t(S_IRWXG) : mode_t(S_IWGRP);
        const mode_t otherBits = last ? mode_t(S_IRWXO) : mode_t(S_IWOTH);
        std::string group;
        const bool ownGroup = (st.st_mode & groupBits) != 0 && usersOwnGroup(st.st_gid, me_, group);
        const mode_t open = st.st_mode & (otherBits | (ownGroup ? mode_t(0) : groupBits));
        if (open == 0) return;
        const std::string who =
            (open & otherBits) != 0 ? "other accounts" : "other accounts of the group '" + group + "'";
        // A folder every account shares on purpose (sticky, as /tmp) is not set right: the link
        // that leads into it is replaced by the folder it leads to.
        if (!route.link.empty() && (st.st_mode & S_ISVTX) != 0 && (open & S_IWOTH) != 0) {
            const bool into = path == route.target;
            other({who + " may write in the folder " + quoted(path) + ", which the link " +
                       quoted(route.link) + " leads " + (into ? "to" : "through"),
                   "Put a folder of your own in the link's place",
                   "rm " + shellQuoted(route.link) +
                       (into ? std::string()
                             : " && mv -n " + shellQuoted(route.target) + " " + shellQuoted(route.link))});
            return;
        }
        add(last ? Kind::Open : Kind::Write, path, who, open, !mine && !givenToMe);
    }

    // A part that could not be made or opened in the folder at, for the error e.
    void cannotReach(int atFd, const fs::path& at, const fs::path& path, int e, const char* done) {
        struct stat st;
        if ((e == EACCES || e == EPERM) && ::fstat(atFd, &st) == 0) {
            noPermission(at, st);
            return;
        }
        other({"the folder " + quoted(path) + " cannot be " + done + ": " + std::strerror(e)});
    }

    // A part that is there but could not be opened in the folder open as atFd.
    void cannotOpen(int atFd, const fs::path& at, const char* name, const fs::path& path, int e) {
        struct stat st;
        if ((e == EACCES || e == EPERM) && ::fstatat(atFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            noPermission(path, st);
            return;
        }
        cannotReach(atFd, at, path, e, "opened");
    }

    void notAFolder(const fs::path& path) {
        other(moveAside(quoted(path) + " is not a folder", path, "Move it out of the way"));
    }

    // Follows a link of the path to the real folder it leads to, as OpenSSH does before it trusts a
    // key file: every part of that folder's path is judged, from the root down (from the home down
    // where it lies below the home: the path to the home is the system's). The folder the link
    // sits in was judged already. Gives the real folder open, with its path, or -1 with a fault.
    int follow(const fs::path& link, const struct stat& st, bool last, fs::path& real) {
        if (st.st_uid != me_) add(Kind::LinkOwner, link, accountName(st.st_uid));
        char resolved[PATH_MAX];
        if (::realpath(link.c_str(), resolved) == nullptr) {
            const int e = errno;
            std::error_code ec;
            const fs::path to = (link.parent_path() / fs::read_symlink(link, ec)).lexically_normal();
            if (e == ELOOP)
                other({"the link " + quoted(link) + " leads round in a loop", "Remove the link",
                       "rm " + shellQuoted(link)});
            else if (e == ENOENT && !ec)
                other({"the link " + quoted(link) + " leads to " + quoted(to) + ", which is not there",
                       "Make the folder it leads to", "mkdir -p -m 700 " + shellQuoted(to)});
            else if (e == ENOTDIR && !ec)
                other({"the link " + quoted(link) + " leads to " + quoted(to) + ", which is not a folder",
                       "Remove the link", "rm " + shellQuoted(link)});
            else
                other({"the folder that the link " + quoted(link) +
                       " leads to cannot be found: " + std::strerror(e)});
            return -1;
        }
        const Route route{link, resolved};
        fs::path at = "/", rest = route.target.relative_path();
        if (!realHome_.empty()) {
            const fs::path below = route.target.lexically_relative(realHome_);
            if (!below.empty() && *below.begin() != "..") at = home_, rest = below;
        }
        Descriptor dir(at == home_ ? ::fcntl(homeFd_, F_DUPFD_CLOEXEC, 0)
                                   : ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.fd < 0) {
            other({"the folder " + quoted(at) + " cannot be opened: " + std::strerror(errno)});
            return -1;
        }
        std::vector<std::string> names;
        for (const auto& name : rest)
            if (!name.empty() && name != ".") names.push_back(name.string());
        // The home was judged on the way here; the root is judged as the first part of the way.
        if (at != home_ || names.empty()) judge(dir.fd, at, last && names.empty(), route);
        for (size_t i = 0; i < names.size(); ++i) {
            const fs::path path = at / names[i];
            Descriptor next(openBelow(dir.fd, names[i].c_str()));
            if (next.fd < 0) {
                const int e = errno;
                if (e == ELOOP || e == ENOTDIR || e == ENOENT)
                    other({"the folder " + quoted(path) + ", which the link " + quoted(link) +
                           " leads to, changed while it was checked"});
                else
                    cannotOpen(dir.fd, at, names[i].c_str(), path, e);
                return -1;
            }
            judge(next.fd, path, last && i + 1 == names.size(), route);
            std::swap(dir.fd, next.fd);
            at = path;
        }
        real = at;
        return dir.release();
    }

    // Every fault as one problem: faults of one kind and one account or group are named together,
    // and the command line gives folders to the user before it takes permissions away.
    LockProblem problem() const {
        std::vector<Fault> clauses;
        std::vector<std::vector<fs::path>> named;
        for (const Fault& f : faults_) {
            size_t c = 0;
            while (c < clauses.size() &&
                   !(f.kind != Kind::Other && clauses[c].kind == f.kind && clauses[c].who == f.who &&
                     clauses[c].administrator == f.administrator))
                ++c;
            if (c == clauses.size()) {
                clauses.push_back(f);
                named.emplace_back();
            }
            named[c].push_back(f.path);
        }
        std::string why, remedy;
        for (size_t c = 0; c < clauses.size(); ++c) {
            const Fault& f = clauses[c];
            const bool many = named[c].size() > 1;
            const std::string paths = listed(named[c]);
            std::string text, fix;
            switch (f.kind) {
                case Kind::Write:
                    text = f.who + " may write in the folder" + (many ? "s " : " ") + paths;
                    fix = f.administrator
                              ? "Have the computer's administrator take their write permission away"
                              : "Take their write permission away";
                    break;
                case Kind::Open:
                    text = f.who + " may open the folder" + (many ? "s " : " ") + paths;
                    fix = "Close it to them";
                    break;
                case Kind::Owner:
                case Kind::LinkOwner:
                    text = std::string(f.kind == Kind::Owner ? "the folder" : "the link") +
                           (many ? "s " : " ") + paths + (many ? " belong" : " belongs") +
                           " to the account '" + f.who + "'";
                    fix = many ? "Have the computer's administrator give them to your account"
                               : giveToMeRemedy();
                    break;
                case Kind::Other:
                    text = f.own.why;
                    fix = f.own.remedy;
                    break;
            }
            why += (why.empty() ? "" : "; ") + text;
            remedy = c == 0 || fix == remedy ? fix : "Set them all right";
        }
        return {why, remedy, commandLine()};
    }

private:
    enum class Kind { Write, Open, Owner, LinkOwner, Other };
    struct Fault {
        Kind kind = Kind::Other;
        fs::path path;
        std::string who;             // the accounts that may write or open; the owner's name
        mode_t bits = 0;             // the permissions taken away
        bool administrator = false;  // a folder of the superuser's: only the administrator sets it right
        LockProblem own;             // of any other fault
    };

    // A fault of a folder or link, named once however often the path passes it.
    void add(Kind kind, const fs::path& path, std::string who, mode_t bits = 0, bool administrator = false) {
        for (const Fault& had : faults_)
            if (had.kind == kind && had.path == path) return;
        faults_.push_back({kind, path, std::move(who), bits, administrator, {}});
    }
    void other(LockProblem p) { faults_.push_back({Kind::Other, {}, {}, 0, false, std::move(p)}); }

    // A part this account may not make or open: its owner gives it to the user, or the user takes
    // the permissions back.
    void noPermission(const fs::path& path, const struct stat& st) {
        if (st.st_uid != me_)
            add(Kind::Owner, path, accountName(st.st_uid));
        else
            other({"this account may not open or write in the folder " + quoted(path),
                   "Give yourself those permissions", "chmod u+rwx " + shellQuoted(path)});
    }

    std::string commandLine() const {
        std::vector<std::string> steps;
        const std::string user = accountName(me_);
        for (const auto& [kind, chown] :
             {std::pair{Kind::LinkOwner, "sudo chown -h "}, std::pair{Kind::Owner, "sudo chown "}}) {
            std::vector<fs::path> paths;
            for (const Fault& f : faults_)
                if (f.kind == kind) paths.push_back(f.path);
            if (!paths.empty()) steps.push_back(chown + user + arguments(paths));
        }
        for (const bool administrator : {false, true}) {
            std::vector<std::pair<mode_t, std::vector<fs::path>>> byBits;
            for (const Fault& f : faults_) {
                if ((f.kind != Kind::Write && f.kind != Kind::Open) || f.administrator != administrator)
                    continue;
                auto same = std::find_if(byBits.begin(), byBits.end(),
                                         [&](const auto& b) { return b.first == f.bits; });
                if (same == byBits.end()) same = byBits.insert(byBits.end(), {f.bits, {}});
                same->second.push_back(f.path);
            }
            for (const auto& [bits, paths] : byBits)
                steps.push_back(std::string(administrator ? "sudo " : "") + "chmod " + takenAway(bits) +
                                arguments(paths));
        }
        for (const Fault& f : faults_)
            if (f.kind == Kind::Other && !f.own.command.empty()) steps.push_back(f.own.command);
        std::string line;
        for (const auto& step : steps) line += (line.empty() ? "" : " && ") + step;
        return line;
    }

    fs::path home_, realHome_;
    int homeFd_;
    uid_t me_;
    std::vector<Fault> faults_;
};

constexpr const char* kLockParts[] = {".local", "state", "vesk"};

// The folder of locks below home, as the path names it.
fs::path lockPlace(const fs::path& home) {
    fs::path place = home;
    for (const char* part : kLockParts) place /= part;
    return place;
}

// Named after the folder's identity, so every path to one folder takes the same lock.
std::string lockFileName(const struct stat& folder) {
    char name[64];
    std::snprintf(name, sizeof name, "folder-%llx-%llx.lock", static_cast<unsigned long long>(folder.st_dev),
                  static_cast<unsigned long long>(folder.st_ino));
    return name;
}

// Opens the folder of locks below home, making missing parts, each part judged as opened so the
// folder judged is the folder used, and a link of the user's followed to the real folder it
// leads to. place: the real folder. -1 with the problem when it cannot serve: every part at
// fault is named at once.
int openLockFolder(const fs::path& home, LockProblem& problem, fs::path& place) {
    if (home.empty() || !home.is_absolute()) {
        problem = {"no home folder is known for this account"};
        return -1;
    }
    // The path to the home is the system's; from the home down it is judged.
    Descriptor homeDir(::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (homeDir.fd < 0) {
        problem = {"the home folder " + quoted(home) + " cannot be opened: " + std::strerror(errno)};
        return -1;
    }
    LockPath path(home, homeDir.fd);
    path.judge(homeDir.fd, home, false);
    Descriptor dir(::fcntl(homeDir.fd, F_DUPFD_CLOEXEC, 0));
    fs::path at = home;
    for (const char* part : kLockParts) {
        const bool last = part == kLockParts[std::size(kLockParts) - 1];
        const fs::path named = at / part;
        // Missing parts are made only below folders that are sound; below one at fault the path
        // is judged as far as it goes.
        bool made = false;
        if (path.sound()) {
            made = ::mkdirat(dir.fd, part, 0700) == 0;
            if (!made && errno != EEXIST) {
                path.cannotReach(dir.fd, at, named, errno, "made");
                break;
            }
        }
        fs::path real = named;
        Descriptor next(openBelow(dir.fd, part));
        if (next.fd < 0) {
            const int e = errno;
            struct stat st;
            if (::fstatat(dir.fd, part, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT || path.sound()) path.cannotOpen(dir.fd, at, part, named, e);
                break;
            }
            if (S_ISLNK(st.st_mode))
                next.fd = path.follow(named, st, last, real);
            else if (e == ENOTDIR)
                path.notAFolder(named);
            else
                path.cannotOpen(dir.fd, at, part, named, e);
            if (next.fd < 0) break;
        } else {
            // What the umask took away is given back, and nothing more.
            if (made && ::fchmod(next.fd, 0700) != 0) {
                problem = {"the folder " + quoted(named) +
                           " cannot be made private: " + std::strerror(errno)};
                return -1;
            }
            path.judge(next.fd, named, last);
        }
        std::swap(dir.fd, next.fd);
        at = real;
    }
    if (!path.sound()) {
        problem = path.problem();
        return -1;
    }
    place = at;
    return dir.release();
}

}  // namespace

std::string shellQuoted(const fs::path& path) {
    std::string out = "'";
    for (const char c : path.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string giveToMeRemedy() {
    return "Have the computer's administrator give it to your account";
}

std::string giveToMeCommand(const fs::path& path) {
    return "sudo chown " + accountName(::geteuid()) + " " + shellQuoted(path);
}

std::string LockProblem::advice(std::string_view next) const {
    std::string out =
        (remedy.empty() ? std::string("Set that right") : remedy) + ", then " + std::string(next) + ".";
    if (!command.empty()) out += "  This command does it:\r\n\r\n" + command;
    return out;
}

fs::path FolderLock::userHome() {
    const Account me = account(::geteuid());
    if (me.found && me.entry.pw_dir != nullptr && me.entry.pw_dir[0] == '/') return me.entry.pw_dir;
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? fs::path(home) : fs::path();
}

fs::path FolderLock::lockFile(const fs::path& home, const fs::path& folder) {
    struct stat target;
    if (::stat(folder.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) return {};
    return lockPlace(home) / lockFileName(target);
}

fs::path FolderLock::lockFolder(const fs::path& home, LockProblem& problem) {
    problem = {};
    fs::path place;
    Descriptor dir(openLockFolder(home, problem, place));
    if (dir.fd < 0) return {};
    return place;
}

FolderLock::Outcome FolderLock::unsupported(LockProblem problem) {
    unlock();
    problem_ = std::move(problem);
    return Outcome::Unsupported;
}

FolderLock::~FolderLock() { unlock(); }

void FolderLock::unlock() {
    if (fd_ >= 0) ::close(fd_);  // closing the file lets the lock go
    if (watch_ >= 0) ::close(watch_);
    fd_ = watch_ = -1;
    locked_ = false;
}

FolderLock::Outcome FolderLock::tryLock(const fs::path& folder) {
    unlock();
    problem_ = {};
    struct stat target;
    if (::stat(folder.c_str(), &target) != 0 || !S_ISDIR(target.st_mode))
        return unsupported({"the folder " + quoted(folder) + " is not there"});
    const fs::path home = home_.empty() ? userHome() : home_;
    LockProblem problem;
    fs::path place;
    Descriptor dir(openLockFolder(home, problem, place));
    if (dir.fd < 0) return unsupported(std::move(problem));
    const std::string name = lockFileName(target);
    Descriptor file(::openat(dir.fd, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat st;
    if (file.fd < 0) {
        const int e = errno;
        if (::fstatat(dir.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            return unsupported({quoted(place / name) + " is a link, not a file", "Remove the link",
                                "rm " + shellQuoted(place / name)});
        if (e == EISDIR)
            return unsupported(moveAside(quoted(place / name) + " is a folder, not a file", place / name,
                                         "Move it out of the way"));
        return unsupported(
            {"the lock file " + quoted(place / name) + " cannot be made: " + std::strerror(e)});
    }
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return unsupported(moveAside(quoted(place / name) + " is not a lock file of this account",
                                     place / name, "Move it out of the way"));
    const Try first = attempt(file.fd);
    if (first == Try::Failed)
        return unsupported({"the disk of " + quoted(place) + " takes no locks: " + std::strerror(errno)});
    fd_ = file.release();
    if (first == Try::Taken) {
        locked_ = true;
        return Outcome::Locked;
    }
    // The holder lets go by closing its lock file (or by ending, which closes it too): a close in
    // the folder of locks wakes the wait. The watch is set before the next try, so a release
    // between the two cannot be missed. The folder is named by its path: no other account can
    // replace any part of it.
    watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ < 0 || ::inotify_add_watch(watch_, place.c_str(), IN_CLOSE | IN_ONLYDIR | IN_DONT_FOLLOW) < 0)
        return unsupported({"the folder " + quoted(place) + " cannot be watched: " + std::strerror(errno)});
    return tryAgain();
}

FolderLock::Outcome FolderLock::tryAgain() {
    if (locked_) return Outcome::Locked;
    if (fd_ < 0) return problem_.empty() ? unsupported({"no lock was tried"}) : Outcome::Unsupported;
    // Only the wake-up matters, not which file was closed.
    alignas(inotify_event) char events[4096];
    while (watch_ >= 0 && ::read(watch_, events, sizeof events) > 0) {
    }
    switch (attempt(fd_)) {
        case Try::Taken:
            ::close(watch_);
            watch_ = -1;
            locked_ = true;
            return Outcome::Locked;
        case Try::Held:
            return Outcome::Held;
        case Try::Failed:
            break;
    }
    return unsupported({std::string("the lock could not be taken: ") + std::strerror(errno)});
}

FolderLock::Outcome FolderLock::lock(const fs::path& folder, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    Outcome outcome = tryLock(folder);
    while (outcome == Outcome::Held) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            unlock();
            return Outcome::TimedOut;
        }
        pollfd p{watch_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR)
            return unsupported({std::string("the wait for the lock failed: ") + std::strerror(errno)});
        outcome = tryAgain();
    }
    return outcome;
}

}  // namespace vesk::feeddb
