// Lumet's socket notifications arrive while only the Qt event loop runs.
#include <gtest/gtest.h>

#include <QTcpSocket>
#include <QTest>

#include "ShellTestSupport.h"
#include "lumet/socket.h"

namespace vesk::shell {
namespace {

struct Listener : lumet::SocketEvents {
    void ConnectionRequest(int32_t, bool&) override { ++requests; }
    int requests = 0;
};

TEST(LumetQtDriver, SocketEventsArriveThroughTheQtEventLoop) {
    testing::ensureApp();
    lumet::EventPump pump;
    LumetQtDriver driver(pump);
    Listener events;
    lumet::Socket server(pump, &events);
    server.Listen(0);
    ASSERT_GT(server.LocalPort(), 0);

    QTcpSocket client;
    client.connectToHost("127.0.0.1", quint16(server.LocalPort()));
    // Nothing here calls pump.processEvents: the driver does, from the Qt loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.requests >= 1; }, 5000));
    EXPECT_EQ(events.requests, 1);
}

}  // namespace
}  // namespace vesk::shell
