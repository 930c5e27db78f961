#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "lumet/data.h"
#include "lumet/errors.h"
#include "lumet/event_pump.h"

namespace lumet {

// State numbers of a socket.
namespace SocketState {
inline constexpr int32_t Closed = 0;
inline constexpr int32_t Listening = 2;
inline constexpr int32_t ResolvingHost = 4;
inline constexpr int32_t HostResolved = 5;
inline constexpr int32_t Connecting = 6;
inline constexpr int32_t Connected = 7;
inline constexpr int32_t Closing = 8;
inline constexpr int32_t Error = 9;
}  // namespace SocketState

namespace Protocol {
inline constexpr int32_t TCP = 0;
inline constexpr int32_t UDP = 1;
}  // namespace Protocol

// Events of the low-level socket; handlers may close or release the socket.
class clsSocketEvents {
public:
    virtual ~clsSocketEvents() = default;
    virtual void OnClose() {}
    virtual void OnConnect() {}
    // requestID is an accepted descriptor: hand it to Accept() of some socket, or it is closed.
    virtual void OnConnectionRequest(int32_t /*requestID*/) {}
    virtual void OnDataArrival(int32_t /*bytesTotal*/) {}
    virtual void OnError(int32_t /*number*/, const std::string& /*description*/,
                         const std::string& /*source*/) {}
    virtual void OnSendComplete() {}
    virtual void OnSendProgress(int32_t /*bytesSent*/, int32_t /*bytesRemaining*/) {}
};

// A non-blocking TCP or UDP socket driven by an EventPump: a state number, a send buffer that is
// flushed as the network accepts it, a receive buffer read by typed GetData/PeekData, and a host
// lookup that does not block the caller. Created only through create(), since the pump keeps it
// alive while one of its notifications is being handled.
class clsSocket : public PumpClient, public std::enable_shared_from_this<clsSocket> {
public:
    static std::shared_ptr<clsSocket> create(EventPump& pump);
    ~clsSocket() override;
    clsSocket(const clsSocket&) = delete;
    clsSocket& operator=(const clsSocket&) = delete;

    void setEvents(clsSocketEvents* events) { events_ = events; }

    void Connect(const std::optional<std::string>& remoteHost = std::nullopt,
                 std::optional<int64_t> remotePort = std::nullopt);
    void Listen();
    void Bind(int32_t& localPort, std::string& localIP);
    void Accept(int32_t requestID);
    void CloseSocket();
    void SendData(const Value& data);
    void GetData(Value& data, std::optional<int> dataType = std::nullopt,
                 std::optional<int32_t> byteCount = std::nullopt);
    void PeekData(Value& data, std::optional<int> dataType = std::nullopt,
                  std::optional<int32_t> byteCount = std::nullopt);

    int32_t State() const { return state_; }
    int32_t SocketHandle() const { return handle_; }
    const std::string& RemoteHostIP() const { return remoteHostIP_; }
    const std::string& LocalIP() const { return localIP_; }
    const std::string& LocalHostName() const { return localHostName_; }
    int32_t BytesReceived() const { return bytesReceived_; }
    int32_t RemotePort() const { return remotePort_; }
    void setRemotePort(int32_t port) { remotePort_ = port; }
    const std::string& RemoteHost() const { return remoteHost_; }
    void setRemoteHost(const std::string& host);
    int32_t getProtocol() const { return protocol_; }
    void setProtocol(int32_t protocol);
    int32_t LocalPort() const { return localPort_; }
    void setLocalPort(int32_t port) { localPort_ = port; }

private:
    explicit clsSocket(EventPump& pump);

    void onReady(uint32_t pollEvents) override;
    void onPosted(int event) override;
    void onLookup(uint32_t lookupHandle, const LookupResult& result) override;

    int newSocketHandle();
    bool ensureSocket();
    void getBufferSizes();
    int recvToBuffer();
    void extractData(Value& data, bool peek, std::optional<int> dataType, std::optional<int32_t> byteCount);
    void queueForSending(std::string&& bytes);
    void sendBufferedData();
    void destroySocket();
    void connectTo(uint32_t address, const char* source, bool raise);
    void notifyError(int32_t code);
    void readReady();
    void closeNotified();
    void updateWatch();
    void switchBroadcast(bool on);

    EventPump& pump_;
    clsSocketEvents* events_ = nullptr;
    uint64_t token_ = 0;
    int32_t pendingAfterLookup_ = 0;
    int32_t protocol_ = Protocol::TCP;
    int32_t state_ = SocketState::Closed;
    int32_t bytesReceived_ = 0;
    std::string localHostName_;
    std::string localIP_;
    int32_t localPort_ = 0;
    std::string remoteHost_;
    std::string remoteHostIP_;
    int32_t remotePort_ = 0;
    int handle_ = -1;
    uint32_t lookupHandle_ = 0;
    // What the network has not taken yet starts at sendOffset_: a partial send moves the offset
    // instead of the bytes behind it. Empty whenever everything went, so the offset is then 0.
    std::string sendBuffer_;
    std::size_t sendOffset_ = 0;
    std::string receiveBuffer_;
    int32_t sendBufferSize_ = 0;
    int32_t receiveBufferSize_ = 0;
    int32_t maxDatagramSize_ = 0;
    bool isBound_ = false;
    bool isSending_ = false;
    bool isBroadcast_ = false;
    bool connectPending_ = false;
    bool shutdownPending_ = false;
};

// True for a dotted IPv4 address such as "127.0.0.1".
bool isDottedAddress(const std::string& text);

// Blocking lookup of a name; raises "Unable to locate Server." when it cannot be found.
std::string GetIPFromHostName(const std::string& hostName);
std::string GetIPFromHostName(const EventPump& pump, const std::string& hostName);

}  // namespace lumet
