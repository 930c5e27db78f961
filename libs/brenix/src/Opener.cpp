#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "Internal.h"
#include "brenix/SystemFolder.h"

extern char** environ;

namespace brenix::detail {

int StartOpener(const std::string& program, const std::string& arg) {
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

    // argv is built from our own strings: the target is always exactly one argument and no
    // shell ever sees it.
    std::string argv0 = program;
    std::string argv1 = arg;
    char* argv[] = {argv0.data(), argv1.data(), nullptr};

    pid_t pid = -1;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, &attrs, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attrs);

    if (rc != 0) return (rc == ENOENT || rc == ENOTDIR) ? kOpenerNotFound : kOpenFailed;

    // Reap it whenever it ends, without making the caller wait. Without a thread to spare the
    // opener is still running; it is only left unreaped, which is no reason to fail the call.
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
    }
    return kOpenStarted;
}

}  // namespace brenix::detail
