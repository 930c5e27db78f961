#pragma once
// System helpers of the feed-library code, and the pieces of advice its messages give the user.

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

// A path as a shell reads it: in single quotes, a quote inside written as '\''.
std::string shellQuoted(const std::filesystem::path& path);

// An account's name, or its number where the system does not know it.
std::string accountName(uid_t uid);

// What the user does about a file or folder of the superuser's, and the command that does it.
std::string giveToMeRemedy();
std::string giveToMeCommand(const std::filesystem::path& path);

}  // namespace vesk::feeddb
