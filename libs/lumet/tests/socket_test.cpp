#include "lumet/socket.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <memory>
#include <mutex>
#include <stdexcept>

#include "support/loopback_server.h"
#include "support/recorder.h"

namespace {

using testsupport::LoopbackServer;
using testsupport::pumpUntil;
using testsupport::Recorder;
using Events = std::vector<std::string>;

std::string textOf(lumet::Socket& s) {
    lumet::Value v;
    s.GetData(v, lumet::DataType::String);
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
}

TEST(SocketClient, RequestAndResponseRaiseEventsInOrder) {
    std::mutex m;
    std::string request;
    LoopbackServer server([&](int fd) {
        std::string r = testsupport::readHeader(fd);
        {
            std::lock_guard lock(m);
            request = r;
        }
        testsupport::sendAll(fd, "HTTP/1.0 200 OK\r\n\r\nbody");
    });
    lumet::EventPump pump;
    Recorder rec;
    lumet::Socket sock(pump, &rec);
    std::string received;
    rec.after = [&](const std::string& e) {
        if (e == "DataArrival") received += textOf(sock);
    };

    sock.Connect("127.0.0.1", server.port());
    EXPECT_FALSE(sock.IsConnected());
    ASSERT_TRUE(pumpUntil(pump, [&] { return rec.has("Connected"); }));
    EXPECT_TRUE(sock.IsConnected());
    EXPECT_EQ(sock.RemoteHostIP(), "127.0.0.1");
    sock.SendData(std::string("GET / HTTP/1.0\r\n\r\n"));
    ASSERT_TRUE(pumpUntil(pump, [&] { return rec.has("Disconnected"); }));

    EXPECT_EQ(rec.folded(), (Events{"Connected", "SendingData", "SendProgress(done)", "SendCompleted",
                                    "DataArrival", "Disconnected"}));
    EXPECT_EQ(rec.bytesSent, 18);
    EXPECT_EQ(received, "HTTP/1.0 200 OK\r\n\r\nbody");
    std::lock_guard lock(m);
    EXPECT_EQ(request, "GET / HTTP/1.0\r\n\r\n");
    EXPECT_FALSE(sock.IsConnected());
    EXPECT_EQ(sock.SocketHandle(), -1);
}

TEST(SocketClient, RefusedPortGivesErrorEventAndErrorState) {
    lumet::EventPump pump;
    Recorder rec;
    lumet::Socket sock(pump, &rec);
    sock.Connect("127.0.0.1", testsupport::freePort());
    ASSERT_TRUE(pumpUntil(pump, [&] { return rec.has("Error"); }));
    EXPECT_EQ(rec.errNumber, 10061);
    EXPECT_EQ(rec.errSource, "");
    EXPECT_EQ(rec.errDescription, "Connection refused.");
    EXPECT_EQ(rec.log, (Events{"Error"}));
    EXPECT_FALSE(sock.IsConnected());

    auto low = lumet::clsSocket::create(pump);
    low->Connect(std::string("127.0.0.1"), testsupport::freePort());
    ASSERT_TRUE(pumpUntil(pump, [&] { return low->State() == lumet::SocketState::Error; }));
    EXPECT_EQ(low->SocketHandle(), -1);
}

TEST(SocketClient, BadArgumentsAreRaisedAtOnce) {
    lumet::EventPump pump;
    pump.setResolver([](const std::string&) { return lumet::LookupResult{11001, 0, {}}; });
    const struct {
        const char* host;
        int64_t port;
        int32_t number;
        const char* source;
        const char* description;
    } cases[] = {
        {"", 80, 10049, "Socket.Socket.Connect", "Cannot assign requested address."},
        {"   ", 80, 10049, "Socket.Socket.Connect", "Cannot assign requested address."},
        {"127.0.0.1", 70000, 6, "Socket.Socket.Connect", "Overflow"},
        {"127.0.0.1", -1, 6, "Socket.Socket.Connect", "Overflow"},
        {"nodots", 80, lumet::kErrAppDefined, "Lumet", "Unable to locate Server."},
    };
    for (const auto& c : cases) {
        lumet::Socket sock(pump);
        try {
            sock.Connect(c.host, c.port);
            ADD_FAILURE() << "no error for '" << c.host << "' " << c.port;
        } catch (const lumet::RaisedError& e) {
            EXPECT_EQ(e.number(), c.number) << c.host;
            EXPECT_EQ(e.source(), c.source) << c.host;
            EXPECT_EQ(e.description(), c.description) << c.host;
        }
    }
}

TEST(SocketClient, SendWithoutConnectionIsWrongState) {
    lumet::EventPump pump;
    Recorder rec;
    lumet::Socket sock(pump, &rec);
    try {
        sock.SendData(std::string("x"));
        ADD_FAILURE() << "no error";
    } catch (const lumet::RaisedError& e) {
        EXPECT_EQ(e.number(), 40006);
        EXPECT_EQ(e.source(), "Socket.SendData");
        EXPECT_EQ(e.description(),
                  "Wrong protocol or connection state for the requested transaction or request.");
    }
}

TEST(SocketClient, DisconnectRaisesDisconnectedOnlyWhenConnected) {
    LoopbackServer server([](int fd) { testsupport::readAll(fd); });
    lumet::EventPump pump;
    Recorder rec;
    lumet::Socket sock(pump, &rec);
    sock.Disconnect();
    EXPECT_TRUE(rec.log.empty());
    sock.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(pumpUntil(pump, [&] { return rec.has("Connected"); }));
    sock.Disconnect();
    EXPECT_EQ(rec.log, (Events{"Connected", "Disconnected"}));
    EXPECT_FALSE(sock.IsConnected());
    ASSERT_TRUE(testsupport::pumpQueued(pump));
    EXPECT_EQ(rec.count("Disconnected"), 1);
}

// The server sends "ABC", a Long, an Integer and a Double; the client reads them back by type.
TEST(SocketData, TypedGetAndPeekTakeFromTheReceiveBuffer) {
    std::string payload =
        "ABC" + lumet::toWire(int32_t{0x01020304}) + lumet::toWire(int16_t{-2}) + lumet::toWire(2.5);
    LoopbackServer server([&](int fd) {
        testsupport::sendAll(fd, payload);
        testsupport::readAll(fd);
    });
    lumet::EventPump pump;
    Recorder rec;
    lumet::Socket sock(pump, &rec);
    sock.Connect("127.0.0.1", server.port());
    lumet::Value v;
    ASSERT_TRUE(pumpUntil(pump, [&] {
        v = std::monostate{};
        sock.PeekData(v, lumet::DataType::ByteArray);
        return std::holds_alternative<lumet::Bytes>(v) && std::get<lumet::Bytes>(v).size() == payload.size();
    }));
    sock.PeekData(v, lumet::DataType::String);
    EXPECT_EQ(std::get<std::string>(v), payload);
    sock.GetData(v, lumet::DataType::String, 3);
    EXPECT_EQ(std::get<std::string>(v), "ABC");
    sock.PeekData(v, lumet::DataType::Long, 4);
    EXPECT_EQ(std::get<int32_t>(v), 0x01020304);
    sock.GetData(v, lumet::DataType::Long, 4);
    EXPECT_EQ(std::get<int32_t>(v), 0x01020304);
    sock.GetData(v, lumet::DataType::Integer, 2);
    EXPECT_EQ(std::get<int16_t>(v), -2);
    sock.GetData(v, lumet::DataType::Double, 1000);  // more than is there takes it all
    EXPECT_EQ(std::get<double>(v), 2.5);
    sock.GetData(v);  // empty buffer: the variable keeps its value
    EXPECT_EQ(std::get<double>(v), 2.5);
    sock.Disconnect();
}

TEST(SocketData, GetWithoutCountTakesEverythingAsTextPeekLeavesIt) {
    LoopbackServer server([](int fd) {
        testsupport::sendAll(fd, "hello world");
        testsupport::readAll(fd);
    });
    lumet::EventPump pump;
    Recorder rec;
    lumet::Socket sock(pump, &rec);
    sock.Connect("127.0.0.1", server.port());
    lumet::Value v;
    ASSERT_TRUE(pumpUntil(pump, [&] {
        sock.PeekData(v);
        return std::holds_alternative<std::string>(v) && std::get<std::string>(v).size() == 11;
    }));
    sock.PeekData(v, lumet::DataType::String);
    EXPECT_EQ(std::get<std::string>(v), "hello world");
    sock.GetData(v, lumet::DataType::String);
    EXPECT_EQ(std::get<std::string>(v), "hello world");
    v = int32_t{5};
    sock.GetData(v, lumet::DataType::String);
    EXPECT_EQ(std::get<int32_t>(v), 5);
}

TEST(SocketServer, ListenAcceptExchangeAndClose) {
    lumet::EventPump pump;
    Recorder srvRec;
    Recorder cliRec;
    lumet::Socket server(pump, &srvRec);
    lumet::Socket client(pump, &cliRec);
    std::string atServer;
    std::string atClient;
    srvRec.after = [&](const std::string& e) {
        if (e != "DataArrival") return;
        atServer += textOf(server);
        if (atServer == "ping") server.SendData(std::string("pong"));
    };
    cliRec.after = [&](const std::string& e) {
        if (e == "DataArrival") atClient += textOf(client);
    };

    server.Listen(0);
    EXPECT_EQ(srvRec.log, (Events{"Listening"}));
    ASSERT_GT(server.LocalPort(), 0);
    client.Connect("127.0.0.1", server.LocalPort());
    ASSERT_TRUE(pumpUntil(pump, [&] { return srvRec.has("Connected") && cliRec.has("Connected"); }));
    EXPECT_TRUE(server.IsConnected());
    EXPECT_EQ(server.RemoteHostIP(), "127.0.0.1");

    client.SendData(std::string("ping"));
    ASSERT_TRUE(pumpUntil(pump, [&] { return atClient == "pong"; }));
    client.Disconnect();
    ASSERT_TRUE(pumpUntil(pump, [&] { return srvRec.has("Disconnected"); }));
    EXPECT_EQ(srvRec.folded(),
              (Events{"Listening", "ConnectionRequest", "Connected", "DataArrival", "SendingData",
                      "SendProgress(done)", "SendCompleted", "Disconnected"}));
    EXPECT_FALSE(server.IsConnected());
    EXPECT_EQ(cliRec.log.back(), "Disconnected");
}

TEST(SocketServer, PortInUseIsRaisedByBind) {
    lumet::EventPump pump;
    lumet::Socket first(pump);
    first.Listen(0);
    lumet::Socket second(pump);
    try {
        second.Listen(first.LocalPort());
        ADD_FAILURE() << "second listener on the same port";
    } catch (const lumet::RaisedError& e) {
        EXPECT_EQ(e.number(), 10048);
        EXPECT_EQ(e.source(), "Socket.Bind");
        EXPECT_EQ(e.description(), "Address already in use.");
    }
}

TEST(SocketServer, CancelledRequestIsClosedAndListeningGoesOn) {
    lumet::EventPump pump;
    Recorder srvRec;
    srvRec.cancelRequests = true;
    lumet::Socket server(pump, &srvRec);
    server.Listen(0);
    const int before = testsupport::openDescriptorCount();
    {
        Recorder cliRec;
        lumet::Socket client(pump, &cliRec);
        client.Connect("127.0.0.1", server.LocalPort());
        ASSERT_TRUE(pumpUntil(pump, [&] { return cliRec.has("Disconnected"); }));
        EXPECT_EQ(srvRec.log, (Events{"Listening", "ConnectionRequest"}));
    }
    EXPECT_EQ(testsupport::openDescriptorCount(), before);

    srvRec.cancelRequests = false;
    Recorder cliRec;
    lumet::Socket client(pump, &cliRec);
    client.Connect("127.0.0.1", server.LocalPort());
    ASSERT_TRUE(pumpUntil(pump, [&] { return srvRec.has("Connected") && cliRec.has("Connected"); }));
}

// A handler that throws must not strand the connection it was offered.
TEST(SocketServer, RequestWhoseHandlerThrowsIsClosed) {
    lumet::EventPump pump;
    Recorder srvRec;
    srvRec.after = [](const std::string& event) {
        if (event == "ConnectionRequest") throw std::runtime_error("handler failed");
    };
    lumet::Socket server(pump, &srvRec);
    server.Listen(0);
    const int before = testsupport::openDescriptorCount();
    {
        Recorder cliRec;
        lumet::Socket client(pump, &cliRec);
        client.Connect("127.0.0.1", server.LocalPort());
        ASSERT_TRUE(pumpUntil(pump, [&] { return cliRec.has("Disconnected"); }));
        EXPECT_EQ(srvRec.log, (Events{"Listening", "ConnectionRequest"}));
    }
    EXPECT_EQ(testsupport::openDescriptorCount(), before);
}

// A large send goes out as the network takes it; a second send queues behind it; one completion.
TEST(SocketSend, UnsentDataIsQueuedFlushedInOrderAndCompletedOnce) {
    testsupport::Gate reading;
    std::string got;
    LoopbackServer server([&](int fd) {
        reading.wait();  // the line fills until both sends are queued
        got = testsupport::readAll(fd);
    });
    lumet::EventPump pump;
    Recorder rec;
    lumet::Socket sock(pump, &rec);
    sock.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(pumpUntil(pump, [&] { return rec.has("Connected"); }));
    // A send buffer of a fixed small size (the system's own grows to megabytes): with the reader
    // held, the line takes a few hundred KiB, far less than the 2 MiB sent.
    const int sendBuffer = 64 << 10;
    ASSERT_EQ(::setsockopt(sock.SocketHandle(), SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer), 0);
    std::string big(2 << 20, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
    sock.SendData(big);
    ASSERT_EQ(rec.log.back(), "SendProgress(partial)");
    sock.SendData(std::string("TAIL"));
    reading.open();
    ASSERT_TRUE(pumpUntil(pump, [&] { return rec.has("SendCompleted"); }));
    ASSERT_TRUE(testsupport::pumpQueued(pump));
    EXPECT_EQ(rec.count("SendCompleted"), 1);
    EXPECT_EQ(rec.log.back(), "SendCompleted");
    EXPECT_EQ(rec.bytesSent, static_cast<int32_t>(big.size() + 4));
    sock.Disconnect();
    ASSERT_TRUE(server.waitFinished(1));
    ASSERT_EQ(got.size(), big.size() + 4);
    EXPECT_TRUE(got.compare(0, big.size(), big) == 0);
    EXPECT_EQ(got.substr(big.size()), "TAIL");
}

// Sends queued one after another while the network takes the queue a piece at a time, each
// queued as soon as the last was heard of, so they join the queue at every point of its sending;
// a close asked for while some is still queued lets the rest go first. The peer gets every byte
// once and in order, and each progress event counts what is still queued.
TEST(SocketSend, SendsQueuedWhilePiecesGoArriveWholeAndInOrder) {
    std::string got;
    LoopbackServer server([&](int fd) { got = testsupport::readAll(fd); });
    struct Progress : lumet::clsSocketEvents {
        bool connected = false;
        bool heard = true;  // the last send was taken, whole or in part, or was queued
        int64_t queued = 0;
        int64_t sent = 0;
        int partial = 0;
        int miscounted = 0;
        void OnConnect() override { connected = true; }
        void OnSendProgress(int32_t bytesSent, int32_t bytesRemaining) override {
            sent += bytesSent;
            partial += bytesRemaining > 0;
            miscounted += bytesRemaining != queued - sent;
            heard = true;
        }
    } events;
    lumet::EventPump pump;
    auto sock = lumet::clsSocket::create(pump);
    sock->setEvents(&events);
    sock->Connect(std::string("127.0.0.1"), server.port());
    ASSERT_TRUE(pumpUntil(pump, [&] { return events.connected; }));
    const int sendBuffer = 64 << 10;  // as above: the line takes far less than the queue holds
    ASSERT_EQ(::setsockopt(sock->SocketHandle(), SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer), 0);

    // Sizes from a byte to more than the line holds, so some sends go whole and some wait.
    std::vector<std::size_t> sizes{1 << 20};
    for (int round = 0; round < 12; ++round) sizes.insert(sizes.end(), {1, 4999, 70001, 250000});
    std::string expected;
    for (std::size_t size : sizes) {
        ASSERT_TRUE(pumpUntil(pump, [&] { return events.heard; }));
        std::string chunk(size, '\0');
        for (char& c : chunk) {
            const std::size_t i = expected.size() + static_cast<std::size_t>(&c - chunk.data());
            c = static_cast<char>(i * 7 + i / 4093);
        }
        expected += chunk;
        events.heard = false;
        events.queued += static_cast<int64_t>(size);
        sock->SendData(chunk);
    }
    sock->CloseSocket();
    ASSERT_TRUE(pumpUntil(pump, [&] { return server.finished() == 1; }));
    EXPECT_GT(events.partial, 0);
    EXPECT_EQ(events.miscounted, 0);
    EXPECT_EQ(events.sent, static_cast<int64_t>(expected.size()));
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

// Writing to a connection the peer has reset must give an error, not kill the process with SIGPIPE.
TEST(SocketSafety, SendToAResetConnectionRaisesInsteadOfSignalling) {
    testsupport::Gate reset;
    LoopbackServer server([&](int fd) {
        reset.wait();
        linger l{1, 0};  // reset, not an orderly close
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    });
    lumet::EventPump pump;
    Recorder rec;
    lumet::Socket sock(pump, &rec);
    sock.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(pumpUntil(pump, [&] { return rec.has("Connected"); }));
    reset.open();
    // The reset as the system reports it, seen without pumping, so the socket has not heard of it.
    pollfd p{sock.SocketHandle(), POLLIN | POLLRDHUP, 0};
    ASSERT_EQ(::poll(&p, 1, 60000), 1);
    ASSERT_TRUE(p.revents & (POLLERR | POLLHUP)) << p.revents;
    ASSERT_FALSE(rec.has("Disconnected"));
    try {
        sock.SendData(std::string(1000, 'x'));
        ADD_FAILURE() << "no error";
    } catch (const lumet::RaisedError& e) {
        EXPECT_TRUE(e.number() == 10054 || e.number() == 10058) << e.number();
        EXPECT_EQ(e.source(), "Socket.SendData");
    }
}

}  // namespace
