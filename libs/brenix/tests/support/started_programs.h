#pragma once

// Test helpers: the programs this process has started, and their end. A program is started
// before the call that starts it returns, so once every program listed after the call has ended,
// whatever any of them was to leave behind is there: a check that a program did not run, or ran
// only once, needs no pause.

#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// The parent of a process, or 0 when there is no such process.
inline pid_t parentOf(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string stat;
    std::getline(in, stat);
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos) return 0;
    char state = 0;
    long parent = 0;
    std::istringstream(stat.substr(end + 1)) >> state >> parent;
    return static_cast<pid_t>(parent);
}

// This process's children that have not been reaped yet (running, or ended and not yet waited for).
inline std::vector<pid_t> startedPrograms() {
    std::vector<pid_t> children;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (parentOf(name) == ::getpid()) children.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return children;
}

// Waits until each of the programs has ended; false when one still runs after maxMs (a hang guard
// only; 0 asks without waiting). A program already reaped has ended.
inline bool waitEnded(const std::vector<pid_t>& programs, int maxMs = 120000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    for (pid_t pid : programs) {
        const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        if (fd < 0) continue;
        // Reaped meanwhile, its number perhaps taken by another process.
        if (parentOf(std::to_string(pid)) != ::getpid()) {
            ::close(fd);
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd p{fd, POLLIN, 0};
        const bool ended = ::poll(&p, 1, static_cast<int>(std::max<long long>(left, 0))) == 1;
        ::close(fd);
        if (!ended) return false;
    }
    return true;
}

}  // namespace testsupport
