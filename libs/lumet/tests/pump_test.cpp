// Host lookups through the pump, the pump's pollable descriptor, and UDP.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "lumet/cls_socket.h"
#include "lumet/socket.h"
#include "support/loopback_server.h"
#include "support/recorder.h"

namespace {

using testsupport::LoopbackServer;
using testsupport::pumpUntil;
using testsupport::Recorder;
using Events = std::vector<std::string>;

// Knows "server.test" (after a pause, like a slow name service) and nothing else.
lumet::LookupResult fakeNames(const std::string& name) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (name == "server.test" || name == "nodots") return {0, htonl(INADDR_LOOPBACK), "server.test"};
    return {lumet::kErrHostNotFound, 0, {}};
}

TEST(HostLookup, NameIsResolvedWithoutBlockingThenConnects) {
    LoopbackServer server([](int fd) { testsupport::readAll(fd); });
    lumet::EventPump pump;
    pump.setResolver(fakeNames);
    Recorder rec;
    lumet::Socket sock(pump, &rec);
    auto low = lumet::clsSocket::create(pump);

    low->Connect(std::string("server.test"), server.port());
    EXPECT_EQ(low->State(), lumet::SocketState::ResolvingHost);  // Connect returned before the answer
    sock.Connect("server.test", server.port());
    ASSERT_TRUE(pumpUntil(
        pump, [&] { return rec.has("Connected") && low->State() == lumet::SocketState::Connected; }));
    EXPECT_EQ(sock.RemoteHostIP(), "127.0.0.1");
    EXPECT_EQ(low->RemoteHost(), "server.test");
    low->CloseSocket();
}

TEST(HostLookup, UnknownNameGivesHostNotFoundEvent) {
    lumet::EventPump pump;
    pump.setResolver(fakeNames);
    Recorder rec;
    lumet::Socket sock(pump, &rec);
    sock.Connect("missing.test", 80);
    ASSERT_TRUE(pumpUntil(pump, [&] { return rec.has("Error"); }));
    EXPECT_EQ(rec.errNumber, 11001);
    EXPECT_EQ(rec.errSource, "");
    EXPECT_EQ(rec.errDescription, "Host not found.");
    EXPECT_EQ(rec.log, (Events{"Error"}));
}

TEST(HostLookup, NameWithoutDotIsResolvedBeforeConnectReturns) {
    LoopbackServer server([](int fd) { testsupport::readAll(fd); });
    lumet::EventPump pump;
    pump.setResolver(fakeNames);
    Recorder rec;
    lumet::Socket sock(pump, &rec);
    sock.Connect("nodots", server.port());
    EXPECT_EQ(sock.RemoteHostIP(), "127.0.0.1");
    ASSERT_TRUE(pumpUntil(pump, [&] { return rec.has("Connected"); }));
    EXPECT_EQ(lumet::GetIPFromHostName("localhost"), "127.0.0.1");
}

TEST(HostLookup, AnswerForAnAbandonedLookupIsIgnored) {
    lumet::EventPump pump;
    Recorder rec;
    lumet::Socket sock(pump, &rec);
    auto low = lumet::clsSocket::create(pump);
    // The lookup is answered only once the socket has given it up, and the answer is delivered.
    auto abandon = [&](const std::function<void()>& startAndGiveUp) {
        auto answer = std::make_shared<testsupport::Gate>();
        pump.setResolver([answer](const std::string&) {
            answer->wait();
            return lumet::LookupResult{lumet::kErrHostNotFound, 0, {}};
        });
        startAndGiveUp();
        ASSERT_TRUE(testsupport::pumpQueued(pump));
        pollfd p{pump.fd(), POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 0), 0) << "nothing waits before the answer";
        answer->open();
        ASSERT_EQ(::poll(&p, 1, 60000), 1) << "no answer woke the pump";
        ASSERT_TRUE(testsupport::pumpQueued(pump));
    };
    abandon([&] {
        sock.Connect("missing.test", 80);
        sock.Disconnect();
    });
    EXPECT_TRUE(rec.log.empty());
    abandon([&] {
        low->Connect(std::string("missing.test"), 80);
        low->CloseSocket();
    });
    EXPECT_EQ(low->State(), lumet::SocketState::Closed);
}

// Another event loop can watch the pump's one descriptor and call processEvents(0) when it fires.
TEST(EventPumpDescriptor, BecomesReadableForDataPostedEventsAndLookups) {
    LoopbackServer server([](int fd) {
        testsupport::sendAll(fd, "x");
        testsupport::readAll(fd);
    });
    lumet::EventPump pump;
    pump.setResolver(fakeNames);
    Recorder rec;
    lumet::Socket sock(pump, &rec);
    auto readable = [&](int ms) {
        pollfd p{pump.fd(), POLLIN, 0};
        return ::poll(&p, 1, ms) == 1;
    };
    auto serve = [&](const std::string& event) {
        for (int i = 0; i < 200 && !rec.has(event); ++i) {
            if (readable(50)) pump.processEvents(0);
        }
        return rec.has(event);
    };
    EXPECT_FALSE(readable(0));
    sock.Connect("server.test", server.port());  // the lookup's answer wakes the descriptor
    ASSERT_TRUE(serve("Connected"));
    ASSERT_TRUE(serve("DataArrival"));
    sock.SendData(std::string("y"));  // the completion is posted
    EXPECT_TRUE(readable(0));
    ASSERT_TRUE(serve("SendCompleted"));
    lumet::Value v;
    sock.GetData(v);
    pump.processEvents(0);
    EXPECT_FALSE(readable(0));
}

// Work handed over from other threads runs on the thread that drives the pump, in the order each
// thread handed it over, woken through the pump's descriptor; a poster that outlives its pump
// drops what it is given.
TEST(EventPumpWork, OtherThreadsHandWorkToThePumpsThread) {
    auto pump = std::make_unique<lumet::EventPump>();
    const auto post = pump->workPoster();
    const std::thread::id pumpThread = std::this_thread::get_id();
    constexpr int kThreads = 4, kEach = 50;
    std::vector<std::vector<int>> ran(kThreads);  // touched only on the pump's thread
    bool elsewhere = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                post([&, t, i, text = std::string(100, 'a' + t)] {
                    elsewhere |= std::this_thread::get_id() != pumpThread || text.size() != 100;
                    ran[t].push_back(i);
                });
        });
    for (auto& t : threads) t.join();
    pollfd p{pump->fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 0), 1);
    EXPECT_EQ(pump->processEvents(0), kThreads * kEach);
    EXPECT_FALSE(elsewhere);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(ran[t].size(), std::size_t(kEach));
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(ran[t][i], i);
    }

    // A failing work item does not stop the next.
    int after = 0;
    post([] { throw std::runtime_error("work"); });
    post([&] { ++after; });
    pump->processEvents(0);
    EXPECT_EQ(after, 1);

    // Handed over after the pump is gone: dropped, never run.
    post([&] { ++after; });
    pump.reset();
    std::thread late([&] { post([&] { ++after; }); });
    late.join();
    EXPECT_EQ(after, 1);
}

struct UdpHandler : lumet::clsSocketEvents {
    std::vector<std::string> log;
    void OnDataArrival(int32_t) override { log.push_back("DataArrival"); }
    void OnSendComplete() override { log.push_back("SendComplete"); }
    void OnSendProgress(int32_t sent, int32_t remaining) override {
        log.push_back("SendProgress(" + std::to_string(sent) + "," + std::to_string(remaining) + ")");
    }
    void OnError(int32_t number, const std::string&, const std::string&) override {
        log.push_back("Error(" + std::to_string(number) + ")");
    }
};

TEST(Udp, DatagramsBetweenTwoSocketsByAddressAndByName) {
    lumet::EventPump pump;
    pump.setResolver(fakeNames);
    UdpHandler rh, sh;
    auto receiver = lumet::clsSocket::create(pump);
    auto sender = lumet::clsSocket::create(pump);
    receiver->setEvents(&rh);
    sender->setEvents(&sh);
    receiver->setProtocol(lumet::Protocol::UDP);
    sender->setProtocol(lumet::Protocol::UDP);
    int32_t port = 0;
    std::string ip = "127.0.0.1";
    receiver->Bind(port, ip);
    ASSERT_GT(receiver->LocalPort(), 0);
    int32_t senderPort = 0;
    std::string any;
    sender->Bind(senderPort, any);

    sender->setRemoteHost("127.0.0.1");
    sender->setRemotePort(receiver->LocalPort());
    sender->SendData(int32_t{42});
    ASSERT_TRUE(pumpUntil(
        pump, [&] { return !rh.log.empty() && !sh.log.empty() && sh.log.back() == "SendComplete"; }));
    EXPECT_EQ(sh.log, (Events{"SendProgress(4,0)", "SendComplete"}));
    lumet::Value v;
    receiver->GetData(v, lumet::DataType::Long);
    EXPECT_EQ(std::get<int32_t>(v), 42);
    EXPECT_EQ(receiver->RemoteHostIP(), "127.0.0.1");
    EXPECT_EQ(receiver->RemotePort(), sender->LocalPort());

    // By name: the datagram waits for the lookup.
    sh.log.clear();
    rh.log.clear();
    auto named = lumet::clsSocket::create(pump);
    named->setEvents(&sh);
    named->setProtocol(lumet::Protocol::UDP);
    named->setRemoteHost("server.test");
    named->setRemotePort(receiver->LocalPort());
    named->SendData(std::string("hello"));
    ASSERT_TRUE(pumpUntil(
        pump, [&] { return !rh.log.empty() && !sh.log.empty() && sh.log.back() == "SendComplete"; }));
    EXPECT_EQ(sh.log, (Events{"SendProgress(0,5)", "SendProgress(5,0)", "SendComplete"}));
    receiver->GetData(v);
    EXPECT_EQ(std::get<std::string>(v), "hello");
    receiver->CloseSocket();
    sender->CloseSocket();
    named->CloseSocket();
    EXPECT_EQ(pump.registeredCount(), 0u);
}

TEST(Udp, BroadcastAddressSwitchesTheOptionOn) {
    lumet::EventPump pump;
    auto sock = lumet::clsSocket::create(pump);
    sock->setProtocol(lumet::Protocol::UDP);
    sock->setRemoteHost("127.255.255.255");
    int on = 0;
    socklen_t len = sizeof on;
    ::getsockopt(sock->SocketHandle(), SOL_SOCKET, SO_BROADCAST, &on, &len);
    EXPECT_EQ(on, 1);
    sock->setRemoteHost("127.0.0.1");
    ::getsockopt(sock->SocketHandle(), SOL_SOCKET, SO_BROADCAST, &on, &len);
    EXPECT_EQ(on, 0);
}

}  // namespace
