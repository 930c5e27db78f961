#include "feeddb/FolderLock.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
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

// The access ACL as the system keeps it (the attribute system.posix_acl_access): a version, then
// entries of a tag, permissions (4 read, 2 write, 1 search) and an id, all little-endian. Read
// from the open folder itself, so the list judged is that of the folder used.
struct AclEntry {
    uint16_t tag = 0;
    uint16_t perm = 0;
    uint32_t id = 0;
};
enum AclTag : uint16_t {
    kUserObj = 0x01,
    kUser = 0x02,
    kGroupObj = 0x04,
    kGroup = 0x08,
    kMask = 0x10,
    kOther = 0x20
};

// The folder's ACL entries, none where it has no list beyond its mode (or its disk keeps none);
// false with errno where the list cannot be read.
bool aclOf(int fd, std::vector<AclEntry>& entries) {
    static constexpr const char* kAttribute = "system.posix_acl_access";
    entries.clear();
    // A folder this account may only pass through is held by a descriptor that only locates it
    // (O_PATH), whose attributes are read through the process's own link to it.
    const std::string located = "/proc/self/fd/" + std::to_string(fd);
    const auto get = [&](void* into, size_t size) {
        const ssize_t n = ::fgetxattr(fd, kAttribute, into, size);
        return n < 0 && errno == EBADF ? ::getxattr(located.c_str(), kAttribute, into, size) : n;
    };
    std::vector<unsigned char> bytes(256);
    for (;;) {
        const ssize_t n = get(bytes.data(), bytes.size());
        if (n >= 0) {
            bytes.resize(static_cast<size_t>(n));
            break;
        }
        if (errno == ENODATA || errno == EOPNOTSUPP) return true;
        if (errno != ERANGE) return false;
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return false;
        bytes.resize(std::max(static_cast<size_t>(size), bytes.size() * 2));
    }
    const auto le16 = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
    const auto le32 = [&](size_t at) {
        return static_cast<uint32_t>(le16(at)) | static_cast<uint32_t>(le16(at + 2)) << 16;
    };
    if (bytes.size() < 4 || (bytes.size() - 4) % 8 != 0 || le32(0) != 2) {
        errno = EINVAL;
        return false;
    }
    for (size_t at = 4; at < bytes.size(); at += 8) entries.push_back({le16(at), le16(at + 2), le32(at + 4)});
    return true;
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

// The paths, quoted, as namesListed gives names.
std::string listed(const std::vector<fs::path>& paths) {
    std::vector<std::string> names;
    for (const auto& p : paths) names.push_back(p.string());
    return namesListed(names);
}

// The paths for a command line, one after another.
std::string arguments(const std::vector<fs::path>& paths) {
    std::string out;
    for (const auto& p : paths) out += " " + shellQuoted(p);
    return out;
}

// What moves path out of the way under a name nothing has.
LockProblem moveAside(std::string why, const fs::path& path, const std::string& remedy) {
    const fs::path aside = freeName(path);
    return {std::move(why), remedy,
            aside.empty() ? std::string() : "mv -n " + shellQuoted(path) + " " + shellQuoted(aside)};
}

// Opens a folder below an open folder, never through a link, so the folder judged is the folder
// used. passing: a folder this account may pass through but not read (0711, as some homes'
// parents are) is held by a descriptor that only locates it.
int openBelow(int dir, const char* name, bool passing = false) {
    const int fd = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES || !passing) return fd;
    const int located = ::openat(dir, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (located < 0) errno = EACCES;
    return located;
}

// Whether the entry name of the folder at (at itself, for "") is the root of a mount: a file
// system of its own, or a folder mounted there from elsewhere, as a bind mount is, which other
// places may share. Where the system does not say, its file system differs from that of holder,
// the folder that holds it.
bool mountRoot(int at, const char* name, int holder) {
    struct statx it {};
    struct statx up {};
    if (::statx(at, name, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS, &it) != 0)
        return false;
    if (it.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return (it.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return ::statx(holder, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &up) == 0 &&
           (it.stx_dev_major != up.stx_dev_major || it.stx_dev_minor != up.stx_dev_minor);
}

constexpr const char* kLockParts[] = {".local", "state", "vesk"};

// The links one walk may pass, as many as the system lets a path pass.
constexpr int kMostLinks = 40;

// The parts of an absolute path below the root, as written ("/a//b/" gives a, b).
std::vector<std::string> partsOf(const fs::path& path) {
    std::vector<std::string> out;
    for (const auto& part : path.relative_path())
        if (!part.empty()) out.push_back(part.string());
    return out;
}

bool startsWith(const std::vector<std::string>& parts, const std::vector<std::string>& base) {
    return !base.empty() && parts.size() >= base.size() &&
           std::equal(base.begin(), base.end(), parts.begin());
}

// A part of the way still to go: a part of the lock path itself (made when missing), or of where
// a link leads (never made by a start).
struct Step {
    std::string name;
    bool lockPart = false;
    bool home = false;  // no part: the way to the home ends here, and the lock path begins
};

// How far the way from the root down to a folder can be trusted: no other account can change it;
// it is set right by the command given (a chmod of the user's own, or what the superuser hands
// over), which another account could still forestall; or only by a command a later start gives,
// or by none.
enum class Trust { Sound, Mended, Later };

// A folder reached on the way, open, with the path that names it.
struct Reached {
    fs::path path;
    int fd = -1;
    bool judged = false;
    Trust trust = Trust::Sound;  // of the way down to it, itself included, once judged
    Keeper keeper{static_cast<uid_t>(-1)};
    bool superuserWay = false;  // no account but the superuser can change a folder above it
    bool mount = false;         // the root of a mount, on the folder that holds it
};

// A link met on the way, and what it names. Where the folder that holds it is the user's own,
// a folder of the user's can be put in its place; the command does it at once where no other
// account can change the way to that folder either.
struct Link {
    fs::path path, target;
    bool replaceable = false;
    bool ready = false;
    bool lockPart = false;  // it stands in a part of the lock path, which a start makes when missing
    size_t after = 0;       // how many faults were found before it: the rest lie beyond it
};

// When the command given sets a fault right: now; after a command given now has set the way to
// it right, so that what another account could have changed is judged again by the next start;
// only by a folder of the user's in the place of a link that leads to it; or never: a sudo line
// would name it on a way that the user or another account can change, so it is only told.
enum class Mend { Now, Later, Away, Never };

// Whatever a command does to a folder waits until no other account can change the way to it, a
// chmod too: it follows a link that another account swaps into the folder's place before it
// runs, and a chmod before it in the line closes the way only once the swap is made.
Mend changeMend(Trust above) {
    return above == Trust::Sound ? Mend::Now : Mend::Later;
}
Trust after(Trust above, Mend mend) {
    return std::max(above, mend == Mend::Now ? Trust::Mended : Trust::Later);
}

// The lock path below a home, walked from the root one part at a time without following a link
// (the home's own way first, the home itself a link or not): each link met is read and judged
// before the walk goes on from where it leads, and each folder is judged as the walk passes it,
// so the folder judged is the folder used. Every fault found on the way is
// kept, each named with what is wrong, with the one command line that sets them all right, or
// the first part of it where the rest could be changed by another account before it runs. A
// command changes only the user's own: outside the home, a folder of another account's or one
// that other accounts may write in is never changed, nor anything reached through one; the way
// out there is a folder of the user's own in place of the link that leads there, and nothing
// else is done through that link.
class LockPath {
public:
    // folder: a folder of the user's files to judge instead (library mode): walked from the root,
    // or through the home where it lies in it, making nothing.
    explicit LockPath(const fs::path& home, const fs::path& folder = {})
        : home_(home), folder_(folder.lexically_normal()), library_(!folder.empty()), me_(::geteuid()) {
        char real[PATH_MAX];
        if (::realpath(home.c_str(), real) != nullptr) realHome_ = real;
        homeParts_ = partsOf(home.lexically_normal());
        realHomeParts_ = partsOf(realHome_);
    }
    ~LockPath() {
        leave();
        if (homeFd_ >= 0) ::close(homeFd_);
    }
    LockPath(const LockPath&) = delete;
    LockPath& operator=(const LockPath&) = delete;

    bool sound() const { return faults_.empty(); }
    // A part of the folder judged is not there, or cannot be reached by this account.
    bool missing() const { return missing_; }

    // Walks the way to the home from the root, then .local/state/vesk from the home, making
    // missing parts of the lock path below sound folders. Gives the lock folder open, and its
    // real path; -1 when the path cannot serve. In library mode the walk goes to the folder judged
    // instead, and stops where a part of it is missing.
    int walk(fs::path& place) {
        std::deque<Step> pending;
        if (library_ && !inside(folder_)) {
            // Out of the home, only the way from the root matters.
            reachingHome_ = false;
            if (!restart(folder_, pending)) return -1;
        } else {
            if (!restart(home_, pending)) return -1;
            pending.push_back({"", false, true});
            if (library_) {
                const auto parts = partsOf(folder_);
                const size_t skip = startsWith(parts, homeParts_) ? homeParts_.size() : realHomeParts_.size();
                for (size_t i = skip; i < parts.size(); ++i) pending.push_back({parts[i], false});
            } else {
                for (const char* part : kLockParts) pending.push_back({part, true});
            }
        }
        int links = 0;
        while (!pending.empty()) {
            const Step step = pending.front();
            pending.pop_front();
            if (step.home) {
                if (!arrive()) return -1;
                continue;
            }
            if (step.name.empty() || step.name == ".") continue;
            if (step.name == "..") {
                if (!up(pending)) return -1;
                continue;
            }
            if (step.lockPart) partLink_ = {};
            Reached& at = way_.back();
            const fs::path named = at.path / step.name;
            const char* name = step.name.c_str();
            // Above the home (and all the way to a folder of files) each folder is judged for the
            // part the way passes through it.
            if (reachingHome_ || !at.judged) {
                struct stat part;
                const bool heldFast = (reachingHome_ || library_) &&
                                      ::fstatat(at.fd, name, &part, AT_SYMLINK_NOFOLLOW) == 0 &&
                                      (part.st_uid == me_ || part.st_uid == 0);
                at.trust = judge(false, above(), heldFast);
                at.judged = true;
            }
            // Missing parts are made only below folders that are sound; below one at fault the
            // path is judged as far as it goes.
            bool made = false;
            if (step.lockPart && sound()) {
                made = ::mkdirat(at.fd, name, 0700) == 0;
                if (!made && errno != EEXIST) {
                    cannotReach(at, named, errno, "made");
                    return -1;
                }
            }
            const int next = openBelow(at.fd, name, reachingHome_ || library_);
            if (next >= 0) {
                const bool mount = mountRoot(next, "", at.fd);
                way_.push_back(below(named, next));
                way_.back().mount = mount;
                // What the umask took away is given back, and nothing more.
                if (made && ::fchmod(next, 0700) != 0) {
                    other(
                        {"the folder " + quoted(named) + " cannot be made private: " + std::strerror(errno)});
                    return -1;
                }
                continue;
            }
            const int e = errno;
            struct stat st;
            const bool there = ::fstatat(at.fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
            const int lookError = errno;
            if (there && S_ISLNK(st.st_mode) && ++links <= kMostLinks) {
                if (!follow(at, step, named, st, pending)) return -1;
                continue;
            }
            // A folder of files that is not there, or not a folder, or out of this account's
            // reach, is for the open that follows to tell.
            if (library_ && (!there || !S_ISLNK(st.st_mode))) {
                const int why = there ? e : lookError;
                if (why == ENOENT || why == ENOTDIR || why == EACCES || why == EPERM) {
                    missing_ = true;
                    return -1;
                }
            }
            if (reachingHome_) {
                other({"the home folder " + quoted(home_) + " cannot be opened: " +
                       std::strerror(!there                ? lookError
                                     : S_ISLNK(st.st_mode) ? ELOOP
                                                           : e)});
                return -1;
            }
            if (!there) {
                if (lookError != ENOENT)
                    cannotOpen(at, name, named, e);
                else if (!step.lockPart)
                    missing(at, named, pending);
                else if (sound())
                    cannotOpen(at, name, named, e);
                return -1;
            }
            if (S_ISLNK(st.st_mode)) {
                const Link& first = partLink_.path.empty() ? current_ : partLink_;
                linkFault("the link " + quoted(first.path) + " leads round in a loop", first);
                return -1;
            }
            if (e == ENOTDIR && step.lockPart)
                notAFolder(at, named);
            else if (e == ENOTDIR)
                linkFault("the link " + quoted(current_.path) + " leads to " + quoted(named) +
                              ", which is not a folder",
                          current_);
            else
                cannotOpen(at, name, named, e);
            return -1;
        }
        Reached& end = way_.back();
        judge(true, above());
        if (!sound()) return -1;
        place = end.path;
        const int fd = end.fd;
        way_.pop_back();
        return fd;
    }

    // Every fault as one problem: faults of one kind and one account or group are named together,
    // those beyond a link whose place takes a folder of the user's with that link, and the
    // command line gives folders to the user before it takes permissions away.
    LockProblem problem() const {
        std::vector<const Fault*> here, past;
        for (size_t i = 0; i < faults_.size(); ++i) (i < beyond() ? here : past).push_back(&faults_[i]);
        std::vector<std::pair<std::string, std::string>> clauses;
        for (const auto& same : grouped(here)) clauses.push_back(said(same));
        if (!past.empty()) {
            // What is wrong beyond the link, each kind and account once.
            const auto pieces = grouped(past);
            std::string where;
            for (size_t p = 0; p < pieces.size(); ++p)
                where += (p == 0 ? "" : p + 1 == pieces.size() ? " and " : ", ") + said(pieces[p]).first;
            clauses.push_back(
                {"the link " + quoted(lostVia_.path) + " leads " +
                     (inside(lostVia_.target) ? "" : "out of your home ") + "to " + quoted(lostVia_.target) +
                     ", where " + where,
                 lostVia_.replaceable
                     ? "Put a folder of your own in the link's place (only the link is removed: the "
                       "files in " +
                           quoted(lostVia_.target) + " stay there, untouched)"
                     : "Have the computer's administrator put a folder of yours in the link's place"});
        }
        std::string why, remedy;
        for (size_t c = 0; c < clauses.size(); ++c) {
            why += (c == 0 ? "" : "; ") + clauses[c].first;
            remedy = c == 0 || clauses[c].second == remedy ? clauses[c].second : "Set them all right";
        }
        bool partial = !past.empty() && lostVia_.replaceable && !lostVia_.ready;
        bool leftOver = false;  // a fault that no command of the user's sets right
        for (const Fault* f : here) {
            partial = partial || f->mend == Mend::Later;
            leftOver = leftOver || f->mend == Mend::Never || f->mend == Mend::Away;
        }
        LockProblem out{why, remedy, commandLine()};
        out.partial = partial && !out.command.empty();
        out.yoursOnly = !out.partial && leftOver && !out.command.empty();
        return out;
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
        Mend mend = Mend::Now;
    };

    static bool sameKind(const Fault& a, const Fault& b) {
        return a.kind != Kind::Other && a.kind == b.kind && a.who == b.who &&
               a.administrator == b.administrator;
    }
    // The faults in groups of one kind and account, each group where its first fault stands.
    static std::vector<std::vector<const Fault*>> grouped(const std::vector<const Fault*>& faults) {
        std::vector<std::vector<const Fault*>> groups;
        for (const Fault* f : faults) {
            auto g = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& group) { return sameKind(*group.front(), *f); });
            if (g == groups.end()) g = groups.insert(groups.end(), std::vector<const Fault*>());
            g->push_back(f);
        }
        return groups;
    }

    // What faults of one kind and account say, and what the user does about them.
    std::pair<std::string, std::string> said(const std::vector<const Fault*>& faults) const {
        const Fault& f = *faults.front();
        std::vector<fs::path> paths;
        for (const Fault* g : faults) paths.push_back(g->path);
        const bool many = paths.size() > 1;
        const std::string named = listed(paths);
        switch (f.kind) {
            case Kind::Write:
                return {f.who + " may write in the folder" + (many ? "s " : " ") + named,
                        f.administrator ? "Have the computer's administrator take their write permission away"
                                        : "Take their write permission away"};
            case Kind::Open:
                return {f.who + " may open the folder" + (many ? "s " : " ") + named, "Close it to them"};
            case Kind::Owner:
            case Kind::LinkOwner:
                return {std::string(f.kind == Kind::Owner ? "the folder" : "the link") + (many ? "s " : " ") +
                            named + (many ? " belong" : " belongs") + " to " + f.who,
                        // Above the home it is not the user's to have: it is the way to the home;
                        // on the way to the user's files, another account's is never handed over.
                        !inside(f.path) || (library_ && (f.mend == Mend::Never || f.mend == Mend::Away))
                            ? "Have the computer's administrator set that right"
                        : many          ? "Have the computer's administrator give them to your account"
                                        : giveToMeRemedy()};
            case Kind::Other:
                break;
        }
        return {f.own.why, f.own.remedy};
    }

    // Whether a path lies in the home, as the home is named or as it really is. Paths on the way
    // are walked part by part, so none passes a link.
    bool inside(const fs::path& path) const {
        const auto parts = partsOf(path);
        return startsWith(parts, homeParts_) || startsWith(parts, realHomeParts_);
    }

    // Whether a command may change a folder of the owner's: the user's own, and outside the home
    // never the superuser's, whose folders there are the system's.
    bool changeable(const fs::path& path, uid_t owner) const {
        return owner == me_ && (me_ != 0 || inside(path));
    }

    // The trust of the way to the last folder reached, and to the folder that holds it. A link
    // followed from a folder that others could change leaves all beyond it no more trusted.
    Trust reached() const { return std::max(floor_, way_.back().trust); }
    Trust above() const {
        return std::max(floor_, way_.size() > 1 ? way_[way_.size() - 2].trust : Trust::Sound);
    }

    // The folder that holds the last one reached, if any.
    const Reached* holder() const { return way_.size() > 1 ? &way_[way_.size() - 2] : nullptr; }

    // When a sudo line may name a part of the folder at (chown -h, which guards that part
    // itself): where no account but the superuser can change a folder on the way down to it, and
    // it is the superuser's alone or the user's and closed to other accounts. A way that the
    // command closes first waits for the next start; one the user can change gets no such line.
    Mend sudoMend(const Reached* at) const {
        if (at == nullptr || !at->superuserWay || (at->keeper.uid != 0 && at->keeper.uid != me_))
            return Mend::Never;
        const Trust trust = std::max(floor_, at->trust);
        if (!at->keeper.rootOnly && at->keeper.uid != me_)
            return trust == Trust::Mended ? Mend::Later : Mend::Never;  // after its own sudo chmod
        return trust == Trust::Sound ? Mend::Now : Mend::Later;
    }

    // Judges the last folder reached: no other account may make, replace or remove what it
    // holds, and the lock folder itself (last) is closed to them altogether; a folder of files
    // (library mode) only to their writing, and it may be the superuser's. Who may write is
    // read from its mode and its access ACL; the user's own group (the user's private group)
    // counts as the user. Above the home, a folder every account shares (sticky, as /tmp is)
    // holds a part of the user's or the superuser's fast (heldFast): no other account may rename
    // or remove it. Gives the trust of the way down to it, from that of the way above it.
    Trust judge(bool last, Trust above, bool heldFast = false) {
        const fs::path& path = way_.back().path;
        const int fd = way_.back().fd;
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            other({"the folder " + quoted(path) + " cannot be read: " + std::strerror(errno)});
            return Trust::Later;
        }
        const bool mine = st.st_uid == me_;
        const bool in = inside(path);
        const bool lockFolder = last && !library_;
        // The home and the parts above the last may be the superuser's.
        const bool givenToMe = !mine && (lockFolder || st.st_uid != 0);
        // Outside the home a command sets right in place only a folder of the user's own: what
        // others could have put in another is not the user's to take over.
        const bool inPlace = in || changeable(path, st.st_uid);
        // What another ordinary account owns on the way to the user's files is never handed over.
        const Mend handOver = !in ? Mend::Away : library_ ? Mend::Never : sudoMend(holder());
        const Others others = othersOf(fd, st, me_, lockFolder ? S_IRWXO : S_IWOTH);
        mode_t open = others.group | others.every;
        if (heldFast && (st.st_mode & S_ISVTX)) open &= ~mode_t(S_IWGRP | S_IWOTH);
        // A command for a mount in the home would reach the folder mounted there, which others
        // may share: it is named for the administrator, and nothing below it is set right now.
        if (way_.back().mount && !mine && in && (givenToMe || open != 0 || !others.unreadable.empty())) {
            mounted(path, st.st_uid, open, others.who());
            return Trust::Later;
        }
        if (givenToMe) add(Kind::Owner, path, ownerNamed(st.st_uid), 0, false, handOver);
        if (!others.unreadable.empty()) {
            other(
                {"the access list of the folder " + quoted(path) + " cannot be read: " + others.unreadable});
            return Trust::Later;
        }
        const Trust own = givenToMe ? after(above, handOver) : above;
        if (open == 0) return own;
        const std::string who = others.who();
        if (!inPlace) {
            const mode_t writing = open & (S_IWGRP | S_IWOTH);
            add(writing != 0 ? Kind::Write : Kind::Open, path, who, writing != 0 ? writing : open, !mine,
                Mend::Away);
            return after(own, Mend::Away);
        }
        Mend mend = Mend::Now;
        bool administrator = false;
        if (mine) {
            mend = changeMend(above);
        } else if (givenToMe) {
            mend = handOver;
        } else {
            // The superuser's folder in the home. A sudo chmod follows a link swapped into the
            // folder's place, so it is given only where the folder that holds it is the
            // superuser's alone too; where that folder is the user's, the folder is handed to
            // the user (chown -h) and closed by the user's own chmod.
            const Reached* up = holder();
            mend = sudoMend(up);
            if (up != nullptr && up->keeper.uid == me_ && me_ != 0 && mend != Mend::Never)
                add(Kind::Owner, path, ownerNamed(st.st_uid), 0, false, mend);
            else
                administrator = true;
        }
        add(lockFolder ? Kind::Open : Kind::Write, path, who, open, administrator, mend);
        return std::max(own, after(above, mend));
    }

    // Reads and judges a link met on the way, and goes on from where it leads: a link is the
    // user's or the superuser's, in a folder that was judged as the walk passed it. Another
    // account's link is not followed.
    bool follow(const Reached& at, const Step& step, const fs::path& named, const struct stat& st,
                std::deque<Step>& pending) {
        struct stat holder;
        // The way to the user's files is not the program's to rebuild: no folder takes a link's
        // place there.
        const bool replaceable =
            !library_ && ::fstat(at.fd, &holder) == 0 && changeable(at.path, holder.st_uid);
        if (st.st_uid != me_ && st.st_uid != 0) {
            add(Kind::LinkOwner, named, ownerNamed(st.st_uid), 0, false,
                library_ ? Mend::Never : inside(named) ? sudoMend(&at) : Mend::Away);
            return false;
        }
        std::vector<char> buffer(PATH_MAX);
        const ssize_t n = ::readlinkat(at.fd, step.name.c_str(), buffer.data(), buffer.size());
        if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) {
            other({"the link " + quoted(named) + " cannot be read" +
                   (n < 0 ? std::string(": ") + std::strerror(errno) : std::string())});
            return false;
        }
        const fs::path target(std::string(buffer.data(), static_cast<size_t>(n)));
        const Trust holderTrust = reached();
        // The links on the way to the home are the system's: none takes a folder in its place,
        // and a sudo line names the home through them.
        if (reachingHome_) {
            homeLinksHeld_ =
                homeLinksHeld_ && at.superuserWay && onlyTheSuperuserPasses(at.keeper, st.st_uid);
        } else {
            current_ = {named,         (at.path / target).lexically_normal(),
                        replaceable,   replaceable && holderTrust == Trust::Sound,
                        step.lockPart, faults_.size()};
            if (replaceable && !lost_) exit_ = current_;
            if (step.lockPart) partLink_ = current_;
        }
        floor_ = holderTrust;
        if (target.is_absolute()) return restart(target, pending);
        std::vector<Step> steps;
        for (const auto& part : target)
            if (!part.empty()) steps.push_back({part.string(), false});
        pending.insert(pending.begin(), steps.begin(), steps.end());
        return true;
    }

    // A part of where a link leads that is not there. It is made by a command only in a folder
    // of the user's own; elsewhere the way out is a folder of the user's in the link's place.
    void missing(const Reached& at, const fs::path& named, const std::deque<Step>& pending) {
        std::vector<fs::path> toMake{named};
        bool makeable = true;
        for (const Step& s : pending) {
            if (s.lockPart) break;
            if (s.name.empty() || s.name == ".") continue;
            if (s.name == "..") {
                makeable = false;
                break;
            }
            toMake.push_back(toMake.back() / s.name);
        }
        struct stat st;
        const bool known = ::fstat(at.fd, &st) == 0;
        if (known && changeable(at.path, st.st_uid)) {
            if (makeable)
                other({"the link " + quoted(current_.path) + " leads to " + quoted(toMake.back()) +
                           ", which is not there",
                       "Make the folder it leads to", "mkdir -m 700" + arguments(toMake)},
                      changeMend(reached()));
            else
                linkFault("the link " + quoted(current_.path) + " leads to " + quoted(named) +
                              ", which is not there",
                          current_);
            return;
        }
        away(quoted(named) + " is missing from the folder " + quoted(at.path) +
             (known ? " of " + ownerNamed(st.st_uid) : std::string()));
    }

    // A part that could not be made or opened in the folder at, for the error e.
    void cannotReach(const Reached& at, const fs::path& path, int e, const char* done) {
        struct stat st;
        if ((e == EACCES || e == EPERM) && ::fstat(at.fd, &st) == 0) {
            noPermission(at.path, st, true, at.mount, above(), holder());
            return;
        }
        other({"the folder " + quoted(path) + " cannot be " + done + ": " + std::strerror(e)});
    }

    // A part that is there but could not be opened in the folder at.
    void cannotOpen(const Reached& at, const char* name, const fs::path& path, int e) {
        struct stat st;
        if ((e == EACCES || e == EPERM) && ::fstatat(at.fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            noPermission(path, st, false, mountRoot(at.fd, name, at.fd), reached(), &at);
            return;
        }
        cannotReach(at, path, e, "opened");
    }

    // A part this account may not make folders in (making) or open: its owner gives it to the
    // user, or the user takes the permissions back; outside the home another account's folder is
    // left to it, and in the home a mount of another account's is left to the administrator.
    // above: the trust of the way to the folder that holds it, at.
    void noPermission(const fs::path& path, const struct stat& st, bool making, bool mount, Trust above,
                      const Reached* at) {
        if (changeable(path, st.st_uid))
            other({"this account may not open or write in the folder " + quoted(path),
                   "Give yourself those permissions", "chmod u+rwx " + shellQuoted(path)},
                  changeMend(above));
        else if (inside(path) && mount)
            mounted(path, st.st_uid, 0, {});
        else if (inside(path))
            add(Kind::Owner, path, ownerNamed(st.st_uid), 0, false, sudoMend(at));
        else if (!making)
            add(Kind::Owner, path, ownerNamed(st.st_uid), 0, false, Mend::Away);
        else
            away("this account may not make folders in " + quoted(path) + ", which belongs to " +
                 ownerNamed(st.st_uid));
    }

    // A part of the lock path that is not a folder: moved aside in a folder of the user's own.
    void notAFolder(const Reached& at, const fs::path& path) {
        struct stat st;
        if (inside(path) || (::fstat(at.fd, &st) == 0 && changeable(at.path, st.st_uid)))
            other(moveAside(quoted(path) + " is not a folder", path, "Move it out of the way"),
                  changeMend(reached()));
        else
            away(quoted(path) + " is not a folder");
    }

    // A fault of a link itself, set right by taking the link away: a part of the lock path is
    // made by the next start, anything else gets a folder of the user's in its place. Nothing
    // where the link's folder is not the user's.
    void linkFault(std::string why, const Link& link) {
        std::string command;
        if (link.replaceable)
            command = "rm " + shellQuoted(link.path) +
                      (link.lockPart ? std::string() : " && mkdir -m 700 " + shellQuoted(link.path));
        other({std::move(why), "Remove the link", command},
              link.replaceable && !link.ready ? Mend::Later : Mend::Now);
    }

    // A mount in the home that is not the user's, at fault: named as a mount, with whose it is
    // and who else may write in or open it (open, by who), for the administrator alone.
    void mounted(const fs::path& path, uid_t owner, mode_t open, const std::string& who) {
        std::string why = "the folder " + quoted(path) + " is a mount of a folder of " + ownerNamed(owner);
        if (open != 0) why += " that " + who + ((open & (S_IWGRP | S_IWOTH)) ? " may write in" : " may open");
        for (const Fault& had : faults_)
            if (had.kind == Kind::Other && had.own.why == why) return;
        other({std::move(why), "Have the computer's administrator set that right"}, Mend::Never);
    }

    // A fault of a folder or link, named once however often the path passes it.
    void add(Kind kind, const fs::path& path, std::string who, mode_t bits, bool administrator, Mend mend) {
        for (const Fault& had : faults_)
            if (had.kind == kind && had.path == path) return;
        if (mend == Mend::Away) loseWay();
        faults_.push_back({kind, path, std::move(who), bits, administrator, {}, mend});
    }
    void other(LockProblem p, Mend mend = Mend::Now) {
        faults_.push_back({Kind::Other, {}, {}, 0, false, std::move(p), mend});
    }
    void away(std::string why) {
        loseWay();
        faults_.push_back({Kind::Other, {}, {}, 0, false, {std::move(why)}, Mend::Away});
    }

    // The way cannot be set right where it stands: the link whose place takes a folder of the
    // user's is the last one met in a folder a command may change, else the last one met, and
    // everything found beyond it is set right by that alone.
    void loseWay() {
        if (lost_ || library_) return;
        lost_ = true;
        lostVia_ = exit_.path.empty() ? current_ : exit_;
    }
    // How many faults lie before the link that a lost way is set right by.
    size_t beyond() const { return lost_ && !lostVia_.path.empty() ? lostVia_.after : faults_.size(); }

    std::string commandLine() const {
        std::vector<std::string> steps;
        const std::string user = accountName(me_);
        const auto given = [&](const Fault& f) {
            return static_cast<size_t>(&f - faults_.data()) < beyond() && f.mend == Mend::Now;
        };
        std::vector<fs::path> handed;
        for (const Fault& f : faults_)
            if ((f.kind == Kind::LinkOwner || f.kind == Kind::Owner) && given(f)) handed.push_back(f.path);
        if (!handed.empty()) steps.push_back("sudo chown -h " + user + arguments(handed));
        for (const bool administrator : {false, true}) {
            std::vector<std::pair<mode_t, std::vector<fs::path>>> byBits;
            for (const Fault& f : faults_) {
                if ((f.kind != Kind::Write && f.kind != Kind::Open) || f.administrator != administrator ||
                    !given(f))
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
            if (f.kind == Kind::Other && given(f) && !f.own.command.empty()) steps.push_back(f.own.command);
        if (beyond() < faults_.size() && lostVia_.ready)
            steps.push_back("rm " + shellQuoted(lostVia_.path) + " && mkdir -m 700 " +
                            shellQuoted(lostVia_.path));
        std::string line;
        for (const auto& step : steps) line += (line.empty() ? "" : " && ") + step;
        return line;
    }

    // The home is reached: it is judged with the way to it, and the walk goes on from it, named
    // as the system names it.
    bool arrive() {
        way_.back().trust = judge(false, above());
        way_.back().judged = true;
        const Reached& at = way_.back();
        homeAt_ = {home_, -1, true, std::max(floor_, at.trust), at.keeper, at.superuserWay && homeLinksHeld_};
        homeAt_.mount = at.mount;
        realHome_ = at.path;
        realHomeParts_ = partsOf(realHome_);
        homeFd_ = ::fcntl(at.fd, F_DUPFD_CLOEXEC, 0);
        reachingHome_ = false;
        floor_ = Trust::Sound;
        leave();
        return enterHome();
    }

    bool enterHome() {
        const int fd = homeFd_ < 0 ? -1 : ::fcntl(homeFd_, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            other({"the home folder " + quoted(home_) + " cannot be opened: " + std::strerror(errno)});
            return false;
        }
        Reached home = homeAt_;
        home.fd = fd;
        way_.push_back(home);
        return true;
    }

    // The folder below the last one reached, open, and how the way to it stands for a command of
    // the superuser's.
    Reached below(const fs::path& path, int fd) const {
        Reached r{path, fd};
        struct stat st;
        if (::fstat(fd, &st) == 0) {
            r.keeper = keeperOf(fd, st);
            const Reached& up = way_.back();
            r.superuserWay = up.superuserWay && onlyTheSuperuserPasses(up.keeper, st.st_uid);
        }
        return r;
    }

    // Goes on from an absolute path: from the home where it lies in the home (once the way to the
    // home is judged), else from the root, judged as the first part of the way.
    bool restart(const fs::path& path, std::deque<Step>& pending) {
        leave();
        const auto parts = partsOf(path);
        size_t skip = 0;
        if (reachingHome_)
            skip = 0;
        else if (startsWith(parts, homeParts_))
            skip = homeParts_.size();
        else if (startsWith(parts, realHomeParts_))
            skip = realHomeParts_.size();
        // A link out of the home that leads back into it before the home was reached: the way
        // is walked from the root.
        if (skip > 0 && library_ && homeFd_ < 0) skip = 0;
        if (skip > 0) {
            if (!enterHome()) return false;
        } else {
            const int root = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat st;
            if (root < 0 || ::fstat(root, &st) != 0) {
                other({std::string("the folder '/' cannot be opened: ") + std::strerror(errno)});
                if (root >= 0) ::close(root);
                return false;
            }
            way_.push_back({"/", root, false, Trust::Sound, keeperOf(root, st), true});
        }
        std::vector<Step> steps;
        for (size_t i = skip; i < parts.size(); ++i) steps.push_back({parts[i], false});
        pending.insert(pending.begin(), steps.begin(), steps.end());
        return true;
    }

    // Goes up to the folder that holds the one reached, as the system does after a link.
    bool up(std::deque<Step>& pending) {
        if (way_.size() > 1) {
            ::close(way_.back().fd);
            way_.pop_back();
            return true;
        }
        const fs::path& base = way_.back().path;
        if (base == "/") return true;
        return restart((realHome_.empty() ? home_ : realHome_).parent_path(), pending);
    }

    void leave() {
        for (const Reached& r : way_) ::close(r.fd);
        way_.clear();
    }

    fs::path home_, realHome_;
    fs::path folder_;     // the folder of files judged, in library mode
    bool library_;        // library mode: folder_ is judged, nothing is made
    bool missing_ = false;
    std::vector<std::string> homeParts_, realHomeParts_;
    int homeFd_ = -1;
    uid_t me_;
    bool reachingHome_ = true;    // the walk is on the way to the home
    bool homeLinksHeld_ = true;   // no account but the superuser can change a link on that way
    Reached homeAt_;              // the home as the walk reached it (its descriptor in homeFd_)
    Trust floor_ = Trust::Sound;  // the least trusted folder a link followed so far stood in
    std::vector<Reached> way_;    // the folders from where the walk last began to where it is
    Link current_;                // the last link met
    Link exit_;          // the last link met in a folder a command may change, before the way was lost
    Link partLink_;      // the link in the place of the part of the lock path being walked
    bool lost_ = false;  // a fault was found that only a folder in a link's place sets right
    Link lostVia_;       // that link
    std::vector<Fault> faults_;
};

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
// folder judged is the folder used, and the links of the user's on the way followed to the real
// folder they lead to. place: the real folder. -1 with the problem when it cannot serve: every
// part at fault is named at once.
int openLockFolder(const fs::path& home, LockProblem& problem, fs::path& place) {
    if (home.empty() || !home.is_absolute()) {
        problem = {"no home folder is known for this account"};
        return -1;
    }
    LockPath path(home);
    const int fd = path.walk(place);
    if (fd < 0) problem = path.problem();
    return fd;
}

}  // namespace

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

std::string namesListed(const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + ("'" + names[i] + "'");
    return out;
}

std::string shellQuoted(const fs::path& path) {
    std::string out = "'";
    for (const char c : path.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string accountName(uid_t uid) {
    const Account a = account(uid);
    return a.found && a.entry.pw_name != nullptr ? a.entry.pw_name : std::to_string(uid);
}

bool hasAccount(uid_t uid) { return account(uid).found; }

std::string ownerNamed(uid_t uid) {
    const Account a = account(uid);
    if (a.found && a.entry.pw_name != nullptr) return "the account '" + std::string(a.entry.pw_name) + "'";
    // A file copied from another computer as it was (a restored backup, a home copied by the
    // superuser) keeps the number of its owner there.
    return "the user ID " + std::to_string(uid) + ", which has no account on this computer";
}

std::string giveToMeRemedy() {
    return "Have the computer's administrator give it to your account";
}

std::string giveToMeCommand(const fs::path& path) {
    return "sudo chown -h " + accountName(::geteuid()) + " " + shellQuoted(path);
}

std::string Others::who() const {
    if (every != 0 || !unreadable.empty()) return "other accounts";
    std::string out;
    if (!accounts.empty())
        out = std::string(accounts.size() > 1 ? "the accounts " : "the account ") + namesListed(accounts);
    if (!groups.empty())
        out += (out.empty() ? "" : " and ") + std::string("other accounts of the group") +
               (groups.size() > 1 ? "s " : " ") + namesListed(groups);
    return out;
}

Others othersOf(int fd, const struct stat& st, uid_t me, mode_t wanted) {
    Others out;
    out.every = st.st_mode & wanted;
    std::vector<AclEntry> acl;
    if (!aclOf(fd, acl)) {
        out.unreadable = std::strerror(errno);
        return out;
    }
    // Without a list the group bits are the owning group's; with one they are its mask, which
    // limits the owning group's entry and every named entry, as the system applies them.
    const unsigned want = wanted & S_IRWXO;
    unsigned mask = 7;
    std::vector<AclEntry> grants{{kGroupObj, static_cast<uint16_t>((st.st_mode >> 3) & 7), 0}};
    if (!acl.empty()) grants.clear();
    for (const AclEntry& e : acl) {
        if (e.tag == kMask) mask = e.perm & 7;
        if (e.tag == kGroupObj || e.tag == kUser || e.tag == kGroup) grants.push_back(e);
    }
    const auto add = [](std::vector<std::string>& names, std::string name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    };
    for (const AclEntry& e : grants) {
        const unsigned may = e.perm & mask & want;
        if (may == 0) continue;
        if (e.tag == kUser) {
            // The owner is judged by its own entry; the superuser may do anything anyway.
            if (e.id == me || e.id == 0 || e.id == st.st_uid) continue;
            add(out.accounts, accountName(e.id));
        } else {
            std::string name;
            if (usersOwnGroup(e.tag == kGroup ? e.id : st.st_gid, me, name)) continue;
            add(out.groups, name);
        }
        out.group |= static_cast<mode_t>(may << 3);
    }
    return out;
}

Keeper keeperOf(int fd, const struct stat& st) {
    return {st.st_uid, st.st_uid == 0 && othersOf(fd, st, 0, S_IWOTH).none(), (st.st_mode & S_ISVTX) != 0};
}

bool onlyTheSuperuserPasses(const Keeper& folder, uid_t partOwner) {
    // In a sticky folder only the owner of a part, or of the folder, may rename or remove it.
    return folder.uid == 0 && (folder.rootOnly || (folder.sticky && partOwner == 0));
}

namespace {

// Whether the way from the root to folder, walked without following a link, is held: no account
// but the superuser (superuserOnly), or but the superuser and the user, can change a folder on
// it. The folder itself may be the user's where it is closed to other accounts.
bool wayHeld(const fs::path& folder, uid_t me, bool superuserOnly) {
    if (!folder.is_absolute()) return false;
    Descriptor at(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (at.fd < 0 || ::fstat(at.fd, &st) != 0) return false;
    const auto ours = [&](uid_t uid) { return uid == 0 || (!superuserOnly && uid == me); };
    // Who besides the owner may change the folder, for the user's rule.
    const auto closed = [&](int fd, const struct stat& of) { return othersOf(fd, of, me, S_IWOTH).none(); };
    for (const auto& part : partsOf(folder.lexically_normal())) {
        if (part == "..") return false;
        Descriptor next(openBelow(at.fd, part.c_str(), true));
        struct stat below;
        if (next.fd < 0 || ::fstat(next.fd, &below) != 0) return false;
        const Keeper keeper = keeperOf(at.fd, st);
        const bool passes = superuserOnly ? onlyTheSuperuserPasses(keeper, below.st_uid)
                                          : ours(st.st_uid) && (closed(at.fd, st) || (keeper.sticky && ours(below.st_uid)));
        if (!passes) return false;
        st = below;
        std::swap(at.fd, next.fd);
    }
    // The folder itself: the superuser's alone, or the user's (or, for the user's rule, the
    // superuser's) and closed to other accounts.
    if (superuserOnly) return keeperOf(at.fd, st).rootOnly || (st.st_uid == me && closed(at.fd, st));
    return ours(st.st_uid) && closed(at.fd, st);
}

}  // namespace

bool superuserMayActIn(const fs::path& folder, uid_t me) { return wayHeld(folder, me, true); }

bool othersCannotChange(const fs::path& folder, uid_t me) { return wayHeld(folder, me, false); }

std::string LockProblem::advice(std::string_view next) const {
    std::string out =
        (remedy.empty() ? std::string("Set that right") : remedy) + ", then " + std::string(next) + ".";
    if (!command.empty())
        out += std::string(partial ? "  This command does the first part, and the next start gives the rest:"
                           : yoursOnly ? "  This command does your part of it:"
                                       : "  This command does it:") +
               "\r\n\r\n" + command;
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

FolderLock::FolderState FolderLock::judgeFolder(const fs::path& home, const fs::path& folder,
                                                LockProblem& problem) {
    problem = {};
    if (!folder.is_absolute()) return FolderState::Missing;
    LockPath path(home.is_absolute() ? home : fs::path("/"), folder);
    fs::path place;
    Descriptor dir(path.walk(place));
    if (!path.sound()) {
        problem = path.problem();
        return FolderState::Open;
    }
    return path.missing() || dir.fd < 0 ? FolderState::Missing : FolderState::Closed;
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
