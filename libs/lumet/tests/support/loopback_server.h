#pragma once

// Test helpers: a blocking TCP server on 127.0.0.1 that runs a script for each connection on its
// own thread, plain socket helpers and a bounded event-pump loop.

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "lumet/event_pump.h"

namespace testsupport {

inline bool sendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Reads up to and including the blank line that ends a request header (or to the close).
inline std::string readHeader(int fd) {
    std::string text;
    char c;
    while (text.size() < 65536 && ::recv(fd, &c, 1, 0) == 1) {
        text += c;
        if (text.size() >= 4 && text.compare(text.size() - 4, 4, "\r\n\r\n") == 0) break;
    }
    return text;
}

// Reads until the peer closes; returns everything read.
inline std::string readAll(int fd) {
    std::string text;
    char buf[65536];
    ssize_t n;
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) text.append(buf, static_cast<std::size_t>(n));
    return text;
}

// A loopback port nobody listens on.
inline uint16_t freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    ::close(fd);
    return ntohs(sa.sin_port);
}

// A blocking client connection to 127.0.0.1:port, or -1.
inline int connectBlocking(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Waits until each descriptor has data to read, leaving the data there; false when one still has
// none after maxMs (a hang guard only).
inline bool waitReadable(std::vector<int> fds, int maxMs = 60000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!fds.empty()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fds.back(), POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
        if (p.revents & POLLIN) fds.pop_back();
    }
    return true;
}

inline int openDescriptorCount() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (dirent* e = ::readdir(dir)) {
            if (e->d_name[0] != '.') ++count;
        }
        ::closedir(dir);
    }
    return count - 1;  // the listing's own descriptor
}

// Runs the pump until done() holds; false when it still does not after maxMs (a hang guard only).
template <typename Pred>
bool pumpUntil(lumet::EventPump& pump, Pred done, int maxMs = 60000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        pump.processEvents(10);
    }
    return true;
}

// Delivers everything the pump holds now, and what the descriptors have ready: posted events and
// handed-over work share one queue, so a mark handed over now runs after all that was posted
// before it. For checks that something was dropped.
inline bool pumpQueued(lumet::EventPump& pump) {
    bool marked = false;
    pump.workPoster()([&marked] { marked = true; });
    return pumpUntil(pump, [&] { return marked; });
}

// Accepts connections on 127.0.0.1 one after another and runs the script on each; the script owns
// nothing: the server closes the connection when the script returns.
class LoopbackServer {
public:
    using Script = std::function<void(int fd)>;

    explicit LoopbackServer(Script script) : script_(std::move(script)) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
            ::listen(listenFd_, 64) != 0) {
            throw std::runtime_error("test server cannot listen");
        }
        socklen_t len = sizeof sa;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&sa), &len);
        port_ = ntohs(sa.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        ::close(listenFd_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    uint16_t port() const { return port_; }
    int connections() const { return connections_; }
    // Connections whose script has returned and whose descriptor is closed.
    int finished() const { return finished_; }
    // Waits until n connections have finished; false after maxMs (a hang guard only).
    bool waitFinished(int n, int maxMs = 60000) {
        std::unique_lock lock(doneMutex_);
        return done_.wait_for(lock, std::chrono::milliseconds(maxMs), [&] { return finished_ >= n; });
    }

private:
    void run() {
        while (!stop_) {
            pollfd p{listenFd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0) continue;
            ++connections_;
            script_(fd);
            ::close(fd);
            {
                std::lock_guard lock(doneMutex_);
                ++finished_;
            }
            done_.notify_all();
        }
    }

    Script script_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> finished_{0};
    std::mutex doneMutex_;
    std::condition_variable done_;
    std::thread thread_;
};

// A signal from the test to a server script: the script waits at it until the test opens it.
class Gate {
public:
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    // False when it is still shut after maxMs (a hang guard only).
    bool wait(int maxMs = 60000) {
        std::unique_lock lock(mutex_);
        return opened_.wait_for(lock, std::chrono::milliseconds(maxMs), [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

}  // namespace testsupport
