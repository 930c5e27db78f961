#pragma once
// System helpers of the feed-library code, and the pieces of advice its messages give the user.

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vesk::feeddb {

// A descriptor that closes itself.
struct Descriptor {
    int fd;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int release() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

// Whether two looks found the same file.
inline bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A path as a shell reads it: in single quotes, a quote inside written as '\''.
std::string shellQuoted(const std::filesystem::path& path);

// path with ".old" added, else ".old.2", ".old.3", ...: the first name that nothing has. Empty
// when the names cannot be looked at.
std::filesystem::path freeName(const std::filesystem::path& path);

// "'a'", "'a' and 'b'", "'a', 'b' and 'c'".
std::string namesListed(const std::vector<std::string>& names);

// An account's name, or its number where the system does not know it.
std::string accountName(uid_t uid);
// The owner of a file or folder as a message names it: "the account 'name'", or, for a number no
// account here has (a file copied from another computer), that number, said to have no account.
std::string ownerNamed(uid_t uid);
// Whether an account of this computer has the number.
bool hasAccount(uid_t uid);

// What the user does about a file or folder of the superuser's, and the command that hands it
// over (chown -h: a link swapped into its place is changed itself, never what it leads to).
std::string giveToMeRemedy();
std::string giveToMeCommand(const std::filesystem::path& path);

// Who besides a folder's owner and the user may act in it, read from its mode and its access ACL:
// every other account (the other class), or named accounts and groups (the group class, which an
// ACL's mask limits and `chmod g-` takes away). A group that is the user's alone (a private group
// that no other account has or lists) is the user's own; the superuser is no other account.
struct Others {
    mode_t group = 0;  // the group-class permissions other accounts have (S_IRWXG bits)
    mode_t every = 0;  // those every other account has (S_IRWXO bits)
    std::vector<std::string> accounts, groups;  // who has them through named entries, by name
    std::string unreadable;  // why the ACL could not be read: the folder then counts as open
    bool none() const { return group == 0 && every == 0 && unreadable.empty(); }
    // "other accounts", "the account 'a'", "other accounts of the group 'g'", ...
    std::string who() const;
};
// wanted: the permissions that matter, as S_IRWXO bits (S_IWOTH for writing).
Others othersOf(int fd, const struct stat& st, uid_t me, mode_t wanted);

// A folder as the way through it is judged for a superuser's command: whose it is, whether no
// account but the superuser may write in it, and whether it is sticky.
struct Keeper {
    uid_t uid = 0;
    bool rootOnly = false;
    bool sticky = false;
};
Keeper keeperOf(int fd, const struct stat& st);
// Whether only the superuser can change the way through the folder to a part of partOwner's.
bool onlyTheSuperuserPasses(const Keeper& folder, uid_t partOwner);

// Whether a sudo line may name something in folder: no account but the superuser can change a
// folder on the way from the root to it (walked without following a link), and the folder is
// the superuser's alone, or the user's and closed to other accounts (where chown -h guards the
// part named).
bool superuserMayActIn(const std::filesystem::path& folder, uid_t me);
// Whether no account but the superuser and the user can change a folder on the way from the root
// to folder, folder included: where a chmod of the user's own may name something in it.
bool othersCannotChange(const std::filesystem::path& folder, uid_t me);

}  // namespace vesk::feeddb
