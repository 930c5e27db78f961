#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace vesk::feeddb {

// Why no lock can be taken, and how the user sets it right, in words for the user.
struct LockProblem {
    LockProblem() = default;
    LockProblem(std::string w, std::string r = {}, std::string c = {})
        : why(std::move(w)), remedy(std::move(r)), command(std::move(c)) {}

    std::string why;  // names every folder or file at fault ("other accounts may write in the folder …")
    std::string remedy;   // what the user does ("Take their write permission away"); empty: set it right
    std::string command;  // the command line that does it all; empty where no command does it safely
    std::filesystem::path movedTo;  // where the command moves the first thing it names (mv -n); empty: nowhere
    // The command sets right first what another account could change before the rest is done;
    // the next start judges the rest afresh and gives its command.
    bool partial = false;
    // The command sets right all that is the user's to do; the rest, named, is the
    // administrator's, for whom no command is safe to give.
    bool yoursOnly = false;

    bool empty() const { return why.empty(); }
    // The remedy followed by ", then <next>.", and the command on a paragraph of its own.
    std::string advice(std::string_view next) const;
};

// An exclusive lock on a folder among every instance of the program the user runs, from any
// session (and every thread that takes one of its own). What is locked is a file named after the
// folder's identity in a folder of the user's own below the user's home (lockFolder()), never
// the folder itself: a folder others may read could be locked by any account, and one of their
// processes would hold this user's starts. Nothing is left in the folder locked. The lock is let
// go when the object goes, and by the system when the process ends, a crash included.
class FolderLock {
public:
    enum class Outcome {
        Locked,      // this object holds the folder
        Held,        // another holder keeps it (after tryLock and tryAgain)
        TimedOut,    // another holder kept it past the limit (after lock)
        Unsupported  // no lock can be taken: problem() says why
    };

    // Keeps its lock below the user's own home (userHome()).
    FolderLock() = default;
    // Keeps its lock below another home: for tests, which may not change the user's.
    explicit FolderLock(std::filesystem::path home) : home_(std::move(home)) {}
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock if it is free, never waiting. After Held, waitDescriptor() becomes readable
    // whenever the holder may have let go, and tryAgain() takes the lock if it is free by then;
    // a release between the two calls is never missed.
    Outcome tryLock(const std::filesystem::path& folder);
    Outcome tryAgain();
    int waitDescriptor() const { return watch_; }

    // Takes the lock, waiting at most limit for another holder to let go. The wait sleeps until
    // the holder may have let go, so it costs nothing while the holder works.
    Outcome lock(const std::filesystem::path& folder, std::chrono::milliseconds limit);
    void unlock();
    bool locked() const { return locked_; }
    // Why the last try gave Unsupported and how to set it right; empty after any other outcome.
    const LockProblem& problem() const { return problem_; }

    // The user's home as the password database gives it ($HOME only for an account it does not
    // know), so every session of the user, whatever its environment, finds the same one.
    static std::filesystem::path userHome();
    // The folder of locks below home: ".local/state/vesk", each missing part made 0700 whatever
    // the umask. Judged from the root down, the way to the home included (a home that is itself
    // a link too), so no other account can make, replace or open it: every part a folder of the
    // user's (the home and the parts above the last may be the superuser's) that no other
    // account may write in, by its mode or its access ACL, the last one closed to others
    // altogether. The user's own group (the user's private group, which no other account has as
    // its primary group or lists as a member) counts as the user. The path is walked one part at
    // a time, never through a link: each link met, the first and each one it leads through, is
    // read and judged (the user's or the superuser's, in a folder judged as the walk passed it)
    // before the walk goes on where it leads, from the root down (from the home down where it
    // leads into the home); another account's link is refused. Gives the real folder; empty,
    // with the problem, when it cannot serve: every part at fault named at once, with the one
    // command line that sets them all right. That command changes only the user's own: the
    // user's own folders are set right in place by chmod, in the home or out of it, and
    // something is moved, made, removed or handed over, only where no other account can change
    // the way down to it (the folder that holds it included), else the command sets that right
    // first and the next start gives the rest. Every chown is chown -h,
    // given only where no account but the superuser can change a folder on the way to what it
    // names (bar the folder that holds it, where that is the user's). Outside the home a folder of another
    // account's, or one reached through a folder not the user's that others may write in, is never changed: a
    // folder of the user's takes the place of the link that leads there, and nothing else is done through
    // that link. In the home, a mount (a folder mounted there, as a bind mount is) that is not the
    // user's and is at fault is named as a mount, and given no command, which would reach the
    // folder mounted.
    static std::filesystem::path lockFolder(const std::filesystem::path& home, LockProblem& problem);
    // How a folder of files that no other account may touch stands (the personal library's),
    // judged as lockFolder() judges the lock path, from the root (through home where it lies in
    // it) and making nothing. Closed: no other account may add, remove or replace a file in it or
    // on the way to it (a sticky folder on the way holds a part of the user's or the superuser's
    // fast, but is no help to the folder itself, in which others may still add files). Open, with
    // the problem: every part at fault named, with the user's own command where one sets it right;
    // what another ordinary account owns is named and never handed over, and no folder is put in
    // a link's place. Missing: a part is not there, or not within this account's reach.
    enum class FolderState { Closed, Open, Missing };
    static FolderState judgeFolder(const std::filesystem::path& home, const std::filesystem::path& folder,
                                   LockProblem& problem);
    // The file in lockFolder(home) that holds folder's lock, made or not, nothing checked; empty
    // when folder is not a folder.
    static std::filesystem::path lockFile(const std::filesystem::path& home, const std::filesystem::path& folder);

private:
    Outcome unsupported(LockProblem problem);

    std::filesystem::path home_;
    LockProblem problem_;
    int fd_ = -1;  // the lock file, held or waited for
    int watch_ = -1;
    bool locked_ = false;
};

}  // namespace vesk::feeddb
