#pragma once
// Other accounts for the tests of who may change a folder: throwaway accounts and groups the
// superuser makes, a folder of the superuser's closed to others for them to work in, and children
// that run as them, under a umask, or in a mount namespace of their own.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>

#include "LibraryTestSupport.h"

namespace vesk::feeddb::testing {

// A path as the shell reads it, in single quotes.
inline std::string sq(const fs::path& p) {
    std::string out = "'";
    for (const char c : p.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a command line as the user would, with the superuser's part (sudo) done by this process.
inline int runCommand(const std::string& command) {
    return std::system(("sudo() { \"$@\"; }; " + command).c_str());
}

// Throwaway accounts and groups for the cases of the user's group, made by the superuser and
// removed after: the user, with a private group of its own; another account, whose primary group
// lists the user; a group both belong to; a group nobody belongs to.
class Accounts {
public:
    Accounts() {
        const std::string tag = "vk" + std::to_string(getpid());
        user = tag + "u";
        other = tag + "o";
        shared = tag + "s";
        empty = tag + "e";
        made_ = run("groupadd " + user) && run("groupadd " + other) && run("groupadd " + shared) &&
                run("groupadd " + empty) &&
                run("useradd -M -N -s /usr/sbin/nologin -g " + user + " -G " + shared + "," + other + " " +
                    user) &&
                run("useradd -M -N -s /usr/sbin/nologin -g " + other + " -G " + shared + " " + other);
        const passwd* entry = made_ ? getpwnam(user.c_str()) : nullptr;
        made_ = entry != nullptr;
        if (!made_) return;
        uid = entry->pw_uid;
        gid = entry->pw_gid;
        const passwd* second = getpwnam(other.c_str());
        made_ = second != nullptr;
        if (second) otherUid = second->pw_uid;
        for (auto [name, id] :
             {std::pair{&shared, &sharedGid}, std::pair{&other, &otherGid}, std::pair{&empty, &emptyGid}}) {
            const group* g = getgrnam(name->c_str());
            made_ = made_ && g != nullptr;
            if (g) *id = g->gr_gid;
        }
    }
    ~Accounts() {
        for (const auto& name : {user, other}) run("userdel " + name);
        for (const auto& name : {user, other, shared, empty}) run("groupdel " + name);
    }
    Accounts(const Accounts&) = delete;
    Accounts& operator=(const Accounts&) = delete;
    bool made() const { return made_; }

    std::string user, other, shared, empty;
    uid_t uid = 0, otherUid = 0;
    gid_t gid = 0, sharedGid = 0, otherGid = 0, emptyGid = 0;

private:
    static bool run(const std::string& command) {
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    }
    bool made_ = false;
};

// Runs work in a child process once setUp has made it ready there (false: it could not, and the
// child fails), and gives what work returned.
template <class SetUp, class Work>
std::string inChild(SetUp setUp, Work work) {
    int said[2];
    EXPECT_EQ(pipe(said), 0);
    const pid_t child = spawn([&] {
        close(said[0]);
        if (!setUp()) return 1;
        const std::string out = work();
        return write(said[1], out.data(), out.size()) == static_cast<ssize_t>(out.size()) ? 0 : 2;
    });
    close(said[1]);
    std::string all;
    char buffer[4096];
    for (ssize_t n; (n = read(said[0], buffer, sizeof buffer)) > 0;)
        all.append(buffer, static_cast<size_t>(n));
    close(said[0]);
    EXPECT_EQ(exitStatus(child), 0);
    return all;
}

// Runs work in a child process of the account (this one when none is given) under the umask.
template <class Work>
std::string runAs(const Accounts* account, mode_t mask, Work work) {
    return inChild(
        [&] {
            if (account && (initgroups(account->user.c_str(), account->gid) != 0 ||
                            setgid(account->gid) != 0 || setuid(account->uid) != 0))
                return false;
            umask(mask);
            return true;
        },
        work);
}

// A user ID that no account of this computer has, as a file copied from another computer keeps
// its owner's there.
inline uid_t uidWithoutAccount() {
    uid_t uid = 54321;
    while (getpwuid(uid) != nullptr) ++uid;
    return uid;
}

inline void makeOwned(const fs::path& p, mode_t mode, uid_t uid, gid_t gid) {
    fs::create_directories(p);
    ASSERT_EQ(chown(p.c_str(), uid, gid), 0) << p;
    ASSERT_EQ(chmod(p.c_str(), mode), 0) << p;
}

// Adds entries to a folder's access ACL as setfacl -m does ("u:name:rwx,g:name:r-x,m::r-x").
inline void addAcl(const fs::path& p, const std::string& entries) {
    ASSERT_EQ(std::system(("setfacl -m '" + entries + "' " + sq(p)).c_str()), 0) << entries << " on " << p;
}

// A folder of the superuser's for tests of links that lead out of the home, made where every part
// above it is the superuser's and closed to other accounts' writing, unlike the shared temporary
// folders (and a checkout below them), so that where a link leads is judged on its own. The
// throwaway accounts pass through it.
class PrivateArea {
public:
    PrivateArea() {
        char name[] = "/var/lib/vesk-tests-XXXXXX";
        if (mkdtemp(name) == nullptr) return;
        path_ = name;
        private_ = chmod(name, 0755) == 0;
        for (fs::path p = path_;; p = p.parent_path()) {
            struct stat st;
            if (stat(p.c_str(), &st) != 0 || st.st_uid != 0 || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 ||
                (st.st_mode & S_IXOTH) == 0)
                private_ = false;
            if (p == p.root_path()) break;
        }
    }
    ~PrivateArea() {
        if (!path_.empty()) fs::remove_all(path_);
    }
    PrivateArea(const PrivateArea&) = delete;
    PrivateArea& operator=(const PrivateArea&) = delete;
    bool isPrivate() const { return private_; }
    fs::path operator/(const std::string& leaf) const { return path_ / leaf; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    bool private_ = true;
};

// The private area with the throwaway accounts passing through it and a folder of libraries in
// it, for the tests that give folders away.
class AccountsArea {
public:
    AccountsArea() { fs::create_directories(folder_); }
    // Why the tests cannot run here; empty when they can.
    std::string missing() const {
        if (!area_.isPrivate())
            return "no folder of the superuser's closed to others could be made below /var/lib";
        return a_.made() ? std::string() : "the throwaway accounts could not be made";
    }
    // The accounts, the area and the folder of libraries.
    std::tuple<const Accounts&, const fs::path&, const fs::path&> parts() const {
        return {a_, area_.path(), folder_};
    }

private:
    PrivateArea area_;
    Accounts a_;
    fs::path folder_ = area_ / "libraries";
};

// Runs work in a child process of the throwaway accounts' other account.
template <class Work>
void runAsOther(const Accounts& a, Work work) {
    const pid_t child = spawn([&] {
        if (initgroups(a.other.c_str(), a.otherGid) != 0 || setgid(a.otherGid) != 0 ||
            setuid(a.otherUid) != 0)
            return 1;
        work();
        return 0;
    });
    EXPECT_EQ(exitStatus(child), 0);
}

// Runs work in a child process with a mount namespace of its own, where from is mounted on onto
// as an administrator mounts a folder elsewhere too (a bind mount); no other process sees it.
template <class Work>
std::string withMount(const fs::path& from, const fs::path& onto, Work work) {
    return inChild(
        [&] {
            return unshare(CLONE_NEWNS) == 0 &&
                   mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   mount(from.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) == 0;
        },
        work);
}

}  // namespace vesk::feeddb::testing
