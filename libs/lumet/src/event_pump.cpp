#include "lumet/event_pump.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "lumet/errors.h"

namespace lumet {

namespace {
constexpr uint64_t kWakeToken = 0;
}

LookupResult systemResolve(const std::string& hostName) {
    LookupResult result;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* list = nullptr;
    const int rc = getaddrinfo(hostName.c_str(), nullptr, &hints, &list);
    if (rc != 0 || list == nullptr) {
        result.error = rc != 0 ? errorFromLookup(rc, errno) : kErrHostNotFound;
        return result;
    }
    result.address = reinterpret_cast<sockaddr_in*>(list->ai_addr)->sin_addr.s_addr;
    result.name = list->ai_canonname != nullptr ? list->ai_canonname : hostName;
    freeaddrinfo(list);
    return result;
}

// Posted events, lookup answers and work from other threads; lookup workers and work posters
// hold it too, so it outlives a pump they outlive.
struct EventPump::Shared {
    struct Item {
        bool isLookup = false;
        uint64_t token = 0;
        int event = 0;
        uint32_t lookupHandle = 0;
        LookupResult result;
        Work work;
    };
    std::mutex mutex;
    std::deque<Item> queue;
    Resolver resolver = systemResolve;
    int wakeFd = -1;
    bool pumpGone = false;

    Resolver currentResolver() {
        std::lock_guard lock(mutex);
        return resolver;
    }

    void push(Item item) {
        {
            std::lock_guard lock(mutex);
            // Nobody will deliver it; it is destroyed below, outside the lock.
            if (pumpGone) return;
            queue.push_back(std::move(item));
        }
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
    }
    ~Shared() {
        if (wakeFd >= 0) ::close(wakeFd);
    }
};

EventPump::EventPump() : shared_(std::make_shared<Shared>()) {
    epollFd_ = epoll_create1(EPOLL_CLOEXEC);
    if (epollFd_ < 0) throw std::system_error(errno, std::generic_category(), "epoll_create1");
    shared_->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (shared_->wakeFd < 0) {
        const int err = errno;
        ::close(epollFd_);
        throw std::system_error(err, std::generic_category(), "eventfd");
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kWakeToken;
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, shared_->wakeFd, &ev);
}

EventPump::~EventPump() {
    std::deque<Shared::Item> undelivered;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->pumpGone = true;
        undelivered.swap(shared_->queue);
    }
    for (int fd : unclaimed_) ::close(fd);
    ::close(epollFd_);
}

std::function<void(EventPump::Work)> EventPump::workPoster() const {
    return [shared = shared_](Work work) {
        if (!work) return;
        Shared::Item item;
        item.work = std::move(work);
        shared->push(std::move(item));
    };
}

void EventPump::setResolver(Resolver resolver) {
    std::lock_guard lock(shared_->mutex);
    shared_->resolver = std::move(resolver);
}

LookupResult EventPump::resolveNow(const std::string& hostName) const {
    return shared_->currentResolver()(hostName);
}

uint64_t EventPump::attach(int fd, std::weak_ptr<PumpClient> client) {
    const uint64_t token = nextToken_++;
    entries_.emplace(token, Entry{fd, std::move(client), 0});
    return token;
}

void EventPump::detach(uint64_t token) {
    auto it = entries_.find(token);
    if (it == entries_.end()) return;
    if (it->second.mask != 0) epoll_ctl(epollFd_, EPOLL_CTL_DEL, it->second.fd, nullptr);
    entries_.erase(it);
}

void EventPump::watch(uint64_t token, bool read, bool write) {
    auto it = entries_.find(token);
    if (it == entries_.end()) return;
    const uint32_t mask = (read ? EPOLLIN | EPOLLRDHUP : 0u) | (write ? EPOLLOUT : 0u);
    Entry& e = it->second;
    if (mask == e.mask) return;
    epoll_event ev{};
    ev.events = mask;
    ev.data.u64 = token;
    if (mask == 0) {
        epoll_ctl(epollFd_, EPOLL_CTL_DEL, e.fd, nullptr);
    } else if (e.mask == 0) {
        epoll_ctl(epollFd_, EPOLL_CTL_ADD, e.fd, &ev);
    } else {
        epoll_ctl(epollFd_, EPOLL_CTL_MOD, e.fd, &ev);
    }
    e.mask = mask;
}

void EventPump::post(uint64_t token, int event) {
    Shared::Item item;
    item.token = token;
    item.event = event;
    shared_->push(std::move(item));
}

uint32_t EventPump::startLookup(const std::string& hostName, std::weak_ptr<PumpClient> client) {
    uint32_t handle = nextLookup_++;
    if (handle == 0) handle = nextLookup_++;
    Resolver resolver = shared_->currentResolver();
    try {
        std::thread([shared = shared_, resolver = std::move(resolver), hostName, handle] {
            Shared::Item item;
            item.isLookup = true;
            item.lookupHandle = handle;
            try {
                item.result = resolver(hostName);
            } catch (...) {
                item.result = LookupResult{11003, 0, {}};
            }
            shared->push(std::move(item));
        }).detach();
    } catch (const std::system_error&) {
        return 0;
    }
    lookups_.emplace(handle, std::move(client));
    return handle;
}

void EventPump::offerAccepted(int fd) {
    unclaimed_.insert(fd);
}

bool EventPump::claimAccepted(int fd) {
    return unclaimed_.erase(fd) > 0;
}

void EventPump::closeUnclaimed(int fd) {
    if (unclaimed_.erase(fd) > 0) ::close(fd);
}

void EventPump::deliverPosted(int& delivered) {
    std::deque<Shared::Item> items;
    {
        std::lock_guard lock(shared_->mutex);
        items.swap(shared_->queue);
    }
    for (auto& item : items) {
        if (item.work) {
            ++delivered;
            try {
                item.work();
            } catch (...) {
            }
            continue;
        }
        std::shared_ptr<PumpClient> client;
        if (item.isLookup) {
            auto it = lookups_.find(item.lookupHandle);
            if (it == lookups_.end()) continue;
            client = it->second.lock();
            lookups_.erase(it);
        } else {
            auto it = entries_.find(item.token);
            if (it == entries_.end()) continue;  // the socket closed since it posted this
            client = it->second.client.lock();
        }
        if (!client) continue;
        ++delivered;
        try {
            if (item.isLookup) {
                client->onLookup(item.lookupHandle, item.result);
            } else {
                client->onPosted(item.event);
            }
        } catch (...) {
        }
    }
}

int EventPump::processEvents(int timeoutMs) {
    // What was posted before this call goes first, as it happened before any new readiness.
    int delivered = 0;
    deliverPosted(delivered);
    {
        std::lock_guard lock(shared_->mutex);
        if (delivered > 0 || !shared_->queue.empty()) timeoutMs = 0;
    }
    epoll_event events[64];
    int n = epoll_wait(epollFd_, events, 64, timeoutMs);
    if (n < 0) n = 0;  // EINTR: deliver what was posted and return
    for (int i = 0; i < n; ++i) {
        const uint64_t token = events[i].data.u64;
        if (token == kWakeToken) {
            uint64_t count;
            [[maybe_unused]] ssize_t r = ::read(shared_->wakeFd, &count, sizeof count);
            continue;
        }
        // An earlier handler of this batch may have closed the socket; its token is then gone.
        auto it = entries_.find(token);
        if (it == entries_.end()) continue;
        std::shared_ptr<PumpClient> client = it->second.client.lock();
        if (!client) continue;
        ++delivered;
        try {
            client->onReady(events[i].events);
        } catch (...) {
        }
    }
    // Lookup answers that ended the wait, and events the handlers above posted.
    deliverPosted(delivered);
    return delivered;
}

}  // namespace lumet
