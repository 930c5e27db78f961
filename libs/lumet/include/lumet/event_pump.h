#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace lumet {

// The answer of one host lookup: an IPv4 address in network byte order and the official name,
// or a lookup error number (11001 "Host not found." and its neighbours).
struct LookupResult {
    int32_t error = 0;
    uint32_t address = 0;
    std::string name;
};

// Looks a host name up; runs on a worker thread, so it must not touch sockets.
using Resolver = std::function<LookupResult(const std::string& hostName)>;

// The system resolver (IPv4 only).
LookupResult systemResolve(const std::string& hostName);

// What a socket does with the notifications the pump hands it. Handlers run on the pump's thread.
class PumpClient {
public:
    virtual ~PumpClient() = default;
    virtual void onReady(uint32_t pollEvents) = 0;  // readiness of the descriptor (EPOLL* bits)
    virtual void onPosted(int event) = 0;           // an event the socket posted to itself
    virtual void onLookup(uint32_t lookupHandle, const LookupResult& result) = 0;
};

// Delivers socket notifications, and work handed over from other threads, on the thread that
// drives it. The program either calls
// processEvents() in its own loop, or watches fd() (readable whenever there is work) from another
// event loop and calls processEvents(0) when it fires. Every socket is tied to one pump, which must
// outlive it. Notifications are addressed by a registration token that is never reused, so a
// notification for a closed descriptor never reaches a socket that later gets the same number.
class EventPump {
public:
    EventPump();
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // One descriptor that becomes readable when processEvents() has something to deliver.
    int fd() const { return epollFd_; }

    // Waits up to timeoutMs (-1: no limit, 0: only what is ready) and delivers what arrived;
    // returns the number of notifications delivered. Errors thrown by handlers are dropped here.
    int processEvents(int timeoutMs);

    // Hands work from any thread to the thread that drives the pump: a later processEvents() runs
    // it there, in the order it was handed over. The poster may outlive the pump; what it hands
    // over then is dropped unrun. The work's errors are dropped as the handlers' are.
    using Work = std::function<void()>;
    std::function<void(Work)> workPoster() const;

    // Replaces the resolver used by host lookups (tests give names without a name service).
    void setResolver(Resolver resolver);
    // Blocking lookup with the pump's resolver.
    LookupResult resolveNow(const std::string& hostName) const;

    // Number of sockets registered with this pump.
    std::size_t registeredCount() const { return entries_.size(); }

    // --- for the socket classes ---
    uint64_t attach(int fd, std::weak_ptr<PumpClient> client);
    void detach(uint64_t token);
    // Which readiness the socket wants to hear about; (false, false) takes it out of the poll set.
    void watch(uint64_t token, bool read, bool write);
    // Queues an event for the socket, delivered by a later processEvents().
    void post(uint64_t token, int event);
    // Starts a lookup on a worker thread; the answer is delivered to client; returns the lookup's
    // handle (never 0), or 0 when no worker could be started.
    uint32_t startLookup(const std::string& hostName, std::weak_ptr<PumpClient> client);
    // An accepted descriptor belongs to the pump until a socket claims it; one nobody claims is closed.
    void offerAccepted(int fd);
    bool claimAccepted(int fd);
    void closeUnclaimed(int fd);

private:
    struct Entry {
        int fd;
        std::weak_ptr<PumpClient> client;
        uint32_t mask = 0;
    };
    struct Shared;

    void deliverPosted(int& delivered);

    int epollFd_ = -1;
    std::shared_ptr<Shared> shared_;
    uint64_t nextToken_ = 1;
    uint32_t nextLookup_ = 1;
    std::unordered_map<uint64_t, Entry> entries_;
    std::unordered_map<uint32_t, std::weak_ptr<PumpClient>> lookups_;
    std::unordered_set<int> unclaimed_;
};

}  // namespace lumet
