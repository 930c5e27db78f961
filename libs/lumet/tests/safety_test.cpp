// Sockets released inside their own handlers, and notifications for descriptors that were closed.
#include <gtest/gtest.h>

#include <memory>

#include "lumet/cls_socket.h"
#include "lumet/socket.h"
#include "support/loopback_server.h"
#include "support/recorder.h"

namespace {

using testsupport::LoopbackServer;
using testsupport::pumpUntil;
using testsupport::Recorder;

// For each event, the client releases its socket from inside that event's handler.
TEST(SocketRelease, InsideEachOfItsOwnHandlers) {
    LoopbackServer server([](int fd) {
        testsupport::readHeader(fd);
        testsupport::sendAll(fd, "answer");
    });
    const char* events[] = {"Connected",     "SendingData", "SendProgress(done)",
                            "SendCompleted", "DataArrival", "Disconnected",
                            "Error"};
    const int before = testsupport::openDescriptorCount();
    int served = 0;
    for (const char* which : events) {
        SCOPED_TRACE(which);
        lumet::EventPump pump;
        Recorder rec;
        auto sock = std::make_unique<lumet::Socket>(pump, &rec);
        bool released = false;
        rec.after = [&](const std::string& e) {
            if (e == which) {
                sock.reset();
                released = true;
                return;
            }
            if (e == "Connected") sock->SendData(std::string("request\r\n\r\n"));
        };
        const bool refused = std::string(which) == "Error";
        if (!refused) ++served;
        sock->Connect("127.0.0.1", refused ? testsupport::freePort() : server.port());
        ASSERT_TRUE(pumpUntil(pump, [&] { return released; }));
        ASSERT_TRUE(testsupport::pumpQueued(pump));  // anything still due for the released socket is dropped
        EXPECT_EQ(rec.log.back(), which);
        EXPECT_EQ(pump.registeredCount(), 0u);
    }
    // The server's ends are descriptors of this process too.
    ASSERT_TRUE(server.waitFinished(served));
    EXPECT_EQ(testsupport::openDescriptorCount(), before);
}

// Two sockets have data waiting in the same pump round. The first handler closes the other one and at
// once takes over its descriptor number for a new connection that also has data waiting; the other
// socket's notification of that round must not be delivered to the new connection.
TEST(SocketRelease, StaleNotificationDoesNotReachTheSocketThatReusesItsDescriptor) {
    LoopbackServer::Script greet = [](int fd) {
        testsupport::sendAll(fd, "hi");
        testsupport::readAll(fd);
    };
    std::vector<std::unique_ptr<LoopbackServer>> servers;
    for (int i = 0; i < 3; ++i) servers.push_back(std::make_unique<LoopbackServer>(greet));

    struct Handler : lumet::clsSocketEvents {
        std::function<void()> onData;
        int arrivals = 0;
        void OnDataArrival(int32_t) override {
            ++arrivals;
            if (onData) onData();
        }
    };
    lumet::EventPump pump;
    Handler ha, hb, hn;
    auto a = lumet::clsSocket::create(pump);
    auto b = lumet::clsSocket::create(pump);
    a->setEvents(&ha);
    b->setEvents(&hb);
    a->Connect(std::string("127.0.0.1"), servers[0]->port());
    b->Connect(std::string("127.0.0.1"), servers[1]->port());
    ASSERT_TRUE(pumpUntil(pump, [&] {
        return a->State() == lumet::SocketState::Connected && b->State() == lumet::SocketState::Connected;
    }));
    ASSERT_TRUE(testsupport::waitReadable({a->SocketHandle(), b->SocketHandle()}));  // both greetings wait

    std::shared_ptr<lumet::clsSocket> fresh;
    int reusedFd = -1;
    bool inRound = false;
    auto takeOver = [&](std::shared_ptr<lumet::clsSocket>& other) {
        if (fresh) return;
        const int oldFd = other->SocketHandle();
        other.reset();  // closes its descriptor
        reusedFd = testsupport::connectBlocking(servers[2]->port());
        ASSERT_EQ(reusedFd, oldFd);
        fresh = lumet::clsSocket::create(pump);
        fresh->setEvents(&hn);
        fresh->Accept(reusedFd);
        ASSERT_TRUE(testsupport::waitReadable({reusedFd}));  // its greeting waits too
        inRound = true;
    };
    ha.onData = [&] { takeOver(b); };
    hb.onData = [&] { takeOver(a); };
    pump.processEvents(1000);
    ASSERT_TRUE(inRound);
    EXPECT_EQ(hn.arrivals, 0) << "a notification of the closed socket reached the new one";
    ASSERT_TRUE(pumpUntil(pump, [&] { return hn.arrivals > 0; }));
    if (a) a->CloseSocket();
    if (b) b->CloseSocket();
    fresh->CloseSocket();
}

TEST(SocketRelease, PostedCompletionOfAClosedSocketIsDropped) {
    LoopbackServer server([](int fd) { testsupport::readAll(fd); });
    lumet::EventPump pump;
    Recorder rec;
    lumet::Socket sock(pump, &rec);
    sock.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(pumpUntil(pump, [&] { return rec.has("Connected"); }));
    sock.SendData(std::string("x"));  // its completion is now queued in the pump
    sock.Disconnect();
    ASSERT_TRUE(testsupport::pumpQueued(pump));
    EXPECT_FALSE(rec.has("SendCompleted"));
}

}  // namespace
