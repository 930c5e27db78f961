#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "lumet/cls_socket.h"
#include "lumet/data.h"
#include "lumet/errors.h"
#include "lumet/event_pump.h"

namespace lumet {

// Events of a Socket, raised from EventPump::processEvents(). A handler may release the socket.
class SocketEvents {
public:
    virtual ~SocketEvents() = default;
    virtual void Listening() {}
    virtual void ConnectionRequest(int32_t /*requestID*/, bool& /*Cancel*/) {}
    virtual void Connected() {}
    virtual void Disconnected() {}
    virtual void DataArrival(int32_t /*ByteCount*/) {}
    virtual void SendingData() {}
    virtual void SendCompleted() {}
    virtual void SendProgress(int32_t /*bytesSent*/, int32_t /*bytesRemaining*/) {}
    virtual void Error(int32_t /*ErrNumber*/, const std::string& /*Source*/,
                       const std::string& /*Description*/) {}
};

// A TCP socket for one connection, client or server side. Methods raise RaisedError; failures that
// happen later arrive as the Error event.
class Socket {
public:
    explicit Socket(EventPump& pump, SocketEvents* events = nullptr);
    // Closes the connection without raising events.
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    void setEvents(SocketEvents* events) { events_ = events; }

    bool IsConnected() const;
    int32_t SocketHandle() const;
    std::string RemoteHostIP() const;
    // The port the socket is bound to (useful after Listen(0)).
    int32_t LocalPort() const;

    // A name without a dot is looked up first, blocking; other names are looked up in the background.
    void Connect(const std::string& RemoteHost, int64_t RemotePort);
    void Listen(int32_t Port);
    void Disconnect();
    void SendData(const Value& Data);
    void GetData(Value& Data, std::optional<int> DataType = std::nullopt,
                 std::optional<int32_t> ByteCount = std::nullopt);
    void PeekData(Value& Data, std::optional<int> DataType = std::nullopt,
                  std::optional<int32_t> ByteCount = std::nullopt);

private:
    class Relay;
    void resetSocket();

    EventPump& pump_;
    SocketEvents* events_;
    std::unique_ptr<Relay> relay_;
    std::shared_ptr<clsSocket> mobjSocket;
    // Expires when the socket is destroyed, so a handler can tell that it was released.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace lumet
