#pragma once

// Python's http.server (HTTP/1.0) serving a folder on a free loopback port, for the length of a test.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "../../../lumet/tests/support/loopback_server.h"

extern char** environ;

namespace testsupport {

class PythonHttpServer {
public:
    explicit PythonHttpServer(const std::string& folder) : port_(freePort()) {
        const std::string port = std::to_string(port_);
        const char* argv[] = {"python3",   "-m",          "http.server",  "--protocol", "HTTP/1.0", "--bind",
                              "127.0.0.1", "--directory", folder.c_str(), port.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&pid_, "python3", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) throw std::runtime_error("cannot start python3");
        // Ready once it accepts a connection.
        for (int i = 0; i < 1000; ++i) {
            const int fd = connectBlocking(port_);
            if (fd >= 0) {
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        stop();
        throw std::runtime_error("python http.server did not start");
    }
    ~PythonHttpServer() { stop(); }
    PythonHttpServer(const PythonHttpServer&) = delete;
    PythonHttpServer& operator=(const PythonHttpServer&) = delete;

    uint16_t port() const { return port_; }

private:
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    uint16_t port_;
    pid_t pid_ = -1;
};

}  // namespace testsupport
