#include "lumet/socket.h"

#include <algorithm>
#include <cctype>

namespace lumet {

// Turns the low-level socket's events into the Socket's. Every forward returns as soon as the
// client's handler has run: the handler may have destroyed the Socket.
class Socket::Relay : public clsSocketEvents {
public:
    explicit Relay(Socket& owner) : owner_(owner) {}

    void OnClose() override {
        if (auto* e = owner_.events_) e->Disconnected();
    }
    void OnConnect() override {
        if (auto* e = owner_.events_) e->Connected();
    }
    void OnConnectionRequest(int32_t requestID) override {
        Socket& owner = owner_;
        std::weak_ptr<char> alive = owner.alive_;
        bool cancel = false;
        if (auto* e = owner.events_) e->ConnectionRequest(requestID, cancel);
        if (alive.expired() || cancel) return;  // an unclaimed connection is closed by the pump
        // The listening socket is given up for the accepted connection.
        owner.resetSocket();
        if (alive.expired()) return;
        owner.mobjSocket->Accept(requestID);
        if (auto* e = owner.events_) e->Connected();
    }
    void OnDataArrival(int32_t bytesTotal) override {
        if (auto* e = owner_.events_) e->DataArrival(bytesTotal);
    }
    void OnError(int32_t number, const std::string& description, const std::string& source) override {
        if (auto* e = owner_.events_) e->Error(number, source, description);
    }
    void OnSendComplete() override {
        if (auto* e = owner_.events_) e->SendCompleted();
    }
    void OnSendProgress(int32_t bytesSent, int32_t bytesRemaining) override {
        if (auto* e = owner_.events_) e->SendProgress(bytesSent, bytesRemaining);
    }

private:
    Socket& owner_;
};

Socket::Socket(EventPump& pump, SocketEvents* events)
    : pump_(pump),
      events_(events),
      relay_(std::make_unique<Relay>(*this)),
      mobjSocket(clsSocket::create(pump)) {
    mobjSocket->setEvents(relay_.get());
}

Socket::~Socket() {
    events_ = nullptr;
    mobjSocket->setEvents(nullptr);
    mobjSocket->CloseSocket();
}

bool Socket::IsConnected() const {
    return mobjSocket->State() == SocketState::Connected;
}

int32_t Socket::SocketHandle() const {
    return mobjSocket->SocketHandle();
}

std::string Socket::RemoteHostIP() const {
    return mobjSocket->RemoteHostIP();
}

int32_t Socket::LocalPort() const {
    return mobjSocket->LocalPort();
}

void Socket::resetSocket() {
    const bool wasConnected = IsConnected();
    mobjSocket->setEvents(nullptr);
    mobjSocket->CloseSocket();
    // The old object may still be finishing a notification; the pump keeps it alive until then.
    mobjSocket = clsSocket::create(pump_);
    mobjSocket->setEvents(relay_.get());
    if (wasConnected && events_) events_->Disconnected();
}

void Socket::Connect(const std::string& RemoteHost, int64_t RemotePort) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    std::string host(std::find_if(RemoteHost.begin(), RemoteHost.end(), notSpace), RemoteHost.end());
    host.erase(std::find_if(host.rbegin(), host.rend(), notSpace).base(), host.end());
    if (!host.empty() && host.find('.') == std::string::npos) host = GetIPFromHostName(pump_, host);
    auto keep = mobjSocket;  // a handler may release this Socket while the call runs
    keep->Connect(host, RemotePort);
}

void Socket::Listen(int32_t Port) {
    std::weak_ptr<char> alive = alive_;
    resetSocket();
    if (alive.expired()) return;
    mobjSocket->setLocalPort(Port);
    mobjSocket->Listen();
    if (events_) events_->Listening();
}

void Socket::Disconnect() {
    resetSocket();
}

void Socket::SendData(const Value& Data) {
    std::weak_ptr<char> alive = alive_;
    if (events_) events_->SendingData();
    if (alive.expired()) return;
    auto keep = mobjSocket;  // a handler may release this Socket while the call runs
    keep->SendData(Data);
}

void Socket::GetData(Value& Data, std::optional<int> DataType, std::optional<int32_t> ByteCount) {
    mobjSocket->GetData(Data, DataType, ByteCount);
}

void Socket::PeekData(Value& Data, std::optional<int> DataType, std::optional<int32_t> ByteCount) {
    mobjSocket->PeekData(Data, DataType, ByteCount);
}

}  // namespace lumet
