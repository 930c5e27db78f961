#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>
#include <system_error>
#include <thread>

#include "Internal.h"
#include "brenix/SystemFolder.h"

extern char** environ;

namespace brenix::detail {

int StartDetached(const std::string& program, const std::vector<std::string>& args, const ExitHandler& onExit) {
    if (program.empty()) return kOpenerNotFound;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attrs;
    if (posix_spawn_file_actions_init(&actions) != 0) return kOpenFailed;
    if (posix_spawnattr_init(&attrs) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return kOpenFailed;
    }

    // The opener outlives this call like any program the user starts: its own session, no
    // terminal input, none of our descriptors, default signal handling.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attrs, &none);
    posix_spawnattr_setsigdefault(&attrs, &defaults);
    posix_spawnattr_setflags(&attrs, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // argv is built from our own strings: each argument stays exactly one argument and no
    // shell ever sees it.
    std::vector<std::string> strings;
    strings.reserve(args.size() + 1);
    strings.push_back(program);
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, &attrs, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attrs);

    if (rc != 0) return (rc == ENOENT || rc == ENOTDIR) ? kOpenerNotFound : kOpenFailed;

    // Reap it whenever it ends, without making the caller wait. Without a thread to spare the
    // opener is still running; it is only left unreaped, which is no reason to fail the call.
    try {
        std::thread([pid, onExit] {
            int status = 0;
            pid_t got;
            while ((got = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
            }
            if (!onExit || got != pid) return;
            onExit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0));
        }).detach();
    } catch (const std::system_error&) {
    }
    return kOpenStarted;
}

}  // namespace brenix::detail
