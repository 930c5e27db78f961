#include "lumet/cls_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace lumet {

namespace {

constexpr int kFdWrite = 2;
// The largest UDP payload over IPv4.
constexpr int32_t kMaxDatagramSize = 65507;
constexpr int32_t kDefaultReadSize = 65536;
const char* const kWrongState =
    "Wrong protocol or connection state for the requested transaction or request.";

std::string dotted(uint32_t networkAddress) {
    char text[INET_ADDRSTRLEN] = {};
    in_addr a{};
    a.s_addr = networkAddress;
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

RaisedError resourced(const RaisedError& e, const char* source) {
    return RaisedError(e.number(), source, e.description());
}

// A raised error whose text is the table's text for its number.
RaisedError tableError(int32_t number, const char* source) {
    return RaisedError(number, source, GetErrorDescription(number));
}

RaisedError overflowError(const char* source) {
    return RaisedError(kErrOverflow, source, "Overflow");
}

}  // namespace

bool isDottedAddress(const std::string& text) {
    in_addr a{};
    return inet_pton(AF_INET, text.c_str(), &a) == 1;
}

std::string GetIPFromHostName(const EventPump& pump, const std::string& hostName) {
    const LookupResult r = pump.resolveNow(hostName);
    if (r.error != 0) throw RaisedError(kErrAppDefined, "Lumet", "Unable to locate Server.");
    return dotted(r.address);
}

std::string GetIPFromHostName(const std::string& hostName) {
    const LookupResult r = systemResolve(hostName);
    if (r.error != 0) throw RaisedError(kErrAppDefined, "Lumet", "Unable to locate Server.");
    return dotted(r.address);
}

std::shared_ptr<clsSocket> clsSocket::create(EventPump& pump) {
    return std::shared_ptr<clsSocket>(new clsSocket(pump));
}

clsSocket::clsSocket(EventPump& pump) : pump_(pump), maxDatagramSize_(kMaxDatagramSize) {}

clsSocket::~clsSocket() {
    events_ = nullptr;
    destroySocket();
}

void clsSocket::setProtocol(int32_t protocol) {
    if (handle_ == -1) protocol_ = protocol == Protocol::UDP ? Protocol::UDP : Protocol::TCP;
}

int clsSocket::newSocketHandle() {
    const bool udp = protocol_ == Protocol::UDP;
    const int fd = ::socket(AF_INET, (udp ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            udp ? IPPROTO_UDP : IPPROTO_TCP);
    if (fd < 0) return -1;
    token_ = pump_.attach(fd, weak_from_this());
    return fd;
}

bool clsSocket::ensureSocket() {
    if (handle_ >= 0) return true;
    handle_ = newSocketHandle();
    if (handle_ < 0) return false;
    getBufferSizes();
    updateWatch();
    return true;
}

void clsSocket::getBufferSizes() {
    if (protocol_ == Protocol::UDP) {
        receiveBufferSize_ = maxDatagramSize_;
        sendBufferSize_ = maxDatagramSize_;
        return;
    }
    int value = 0;
    socklen_t len = sizeof value;
    receiveBufferSize_ =
        getsockopt(handle_, SOL_SOCKET, SO_RCVBUF, &value, &len) == 0 && value > 0 ? value : kDefaultReadSize;
    len = sizeof value;
    sendBufferSize_ = getsockopt(handle_, SOL_SOCKET, SO_SNDBUF, &value, &len) == 0 ? value : 0;
}

// Which readiness the pump should report, by state: an unconnected TCP socket reports hang-up
// continuously, so it is kept out of the poll set.
void clsSocket::updateWatch() {
    if (handle_ < 0) return;
    bool read = false;
    bool write = false;
    if (protocol_ == Protocol::UDP) {
        read = !connectPending_;
        write = connectPending_ || (!sendBuffer_.empty() && lookupHandle_ == 0);
    } else if (connectPending_) {
        write = true;
    } else if (state_ == SocketState::Listening) {
        read = true;
    } else if (state_ == SocketState::Connected || state_ == SocketState::Closing) {
        read = true;
        write = !sendBuffer_.empty();
    }
    pump_.watch(token_, read, write);
}

void clsSocket::setRemoteHost(const std::string& host) {
    remoteHost_ = host;
    if (host.empty() || !isDottedAddress(host)) return;
    remoteHostIP_ = host;
    if (protocol_ != Protocol::UDP) return;
    if (!ensureSocket()) return;
    const bool broadcast = host.size() >= 4 && host.compare(host.size() - 4, 4, ".255") == 0;
    if (broadcast != isBroadcast_) switchBroadcast(broadcast);
}

void clsSocket::switchBroadcast(bool on) {
    int value = on ? 1 : 0;
    if (setsockopt(handle_, SOL_SOCKET, SO_BROADCAST, &value, sizeof value) != 0) {
        throw errnoError(errno, "Socket.RemoteHost");
    }
    isBroadcast_ = on;
}

void clsSocket::Connect(const std::optional<std::string>& remoteHost, std::optional<int64_t> remotePort) {
    const char* source = "Socket.Socket.Connect";
    try {
        if (!ensureSocket()) return;
        if (remoteHost && !remoteHost->empty()) {
            remoteHost_ = *remoteHost;
            if (isDottedAddress(remoteHost_)) remoteHostIP_ = remoteHost_;
        }
        if (remotePort) {
            if (*remotePort < 0 || *remotePort > 65535) throw overflowError(source);
            remotePort_ = static_cast<int32_t>(*remotePort);
        }
        if (remoteHost_.empty()) throw tableError(kErrAddrNotAvail, source);
        pendingAfterLookup_ = 0;
        in_addr a{};
        if (inet_pton(AF_INET, remoteHost_.c_str(), &a) != 1) {
            state_ = SocketState::ResolvingHost;
            lookupHandle_ = pump_.startLookup(remoteHost_, weak_from_this());
            if (lookupHandle_ == 0) {
                destroySocket();
                throw tableError(10055, source);
            }
            return;
        }
        connectTo(a.s_addr, source, true);
    } catch (const RaisedError& e) {
        throw resourced(e, source);
    }
}

void clsSocket::connectTo(uint32_t address, const char* source, bool raise) {
    if (remotePort_ < 0 || remotePort_ > 65535) {
        if (raise) throw overflowError(source);
        if (events_) events_->OnError(kErrOverflow, "Overflow", source);
        return;
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(remotePort_));
    sa.sin_addr.s_addr = address;
    const int rc = ::connect(handle_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    if (rc == 0) {
        // Done already; the connect notification still follows from the pump.
        connectPending_ = true;
        updateWatch();
        return;
    }
    const int err = errno;
    if (err == EINPROGRESS || err == EAGAIN) {
        state_ = SocketState::Connecting;
        connectPending_ = true;
        updateWatch();
        return;
    }
    if (raise) throw errnoError(err, source);
    const int32_t code = errorFromErrno(err);
    if (events_) events_->OnError(code, GetErrorDescription(code), source);
}

void clsSocket::Bind(int32_t& localPort, std::string& localIP) {
    const char* source = "Socket.Bind";
    try {
        if (!ensureSocket()) return;
        if (!localIP.empty()) localIP_ = localIP;
        if (localPort > 0) localPort_ = localPort;
        if (localPort_ < 0 || localPort_ > 65535) throw overflowError(source);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(static_cast<uint16_t>(localPort_));
        sa.sin_addr.s_addr = htonl(INADDR_ANY);
        if (!localIP_.empty() && inet_pton(AF_INET, localIP_.c_str(), &sa.sin_addr) != 1) {
            throw tableError(10022, source);
        }
        if (protocol_ == Protocol::TCP) {
            // A restarted server must not wait for the old connections' TIME_WAIT.
            int on = 1;
            setsockopt(handle_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        }
        if (::bind(handle_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
            throw errnoError(errno, source);
        isBound_ = true;
        socklen_t len = sizeof sa;
        if (getsockname(handle_, reinterpret_cast<sockaddr*>(&sa), &len) == 0)
            localPort_ = ntohs(sa.sin_port);
    } catch (const RaisedError& e) {
        throw resourced(e, source);
    }
}

void clsSocket::Listen() {
    if (!ensureSocket()) return;
    if (!isBound_) {
        int32_t port = 0;
        std::string ip;
        Bind(port, ip);
    }
    if (::listen(handle_, 5) != 0) {
        state_ = SocketState::Error;
        throw errnoError(errno, "Socket.Listen");
    }
    state_ = SocketState::Listening;
    updateWatch();
}

void clsSocket::Accept(int32_t requestID) {
    const char* source = "Socket.Accept";
    if (handle_ >= 0 && handle_ != requestID) destroySocket();
    pump_.claimAccepted(requestID);
    handle_ = requestID;
    const int flags = fcntl(handle_, F_GETFL);
    if (flags < 0) {
        const int err = errno;
        handle_ = -1;
        throw errnoError(err, source);
    }
    fcntl(handle_, F_SETFL, flags | O_NONBLOCK);
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (getsockname(handle_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) throw errnoError(errno, source);
    localPort_ = ntohs(sa.sin_port);
    localIP_ = dotted(sa.sin_addr.s_addr);
    localHostName_ = localIP_;
    len = sizeof sa;
    if (getpeername(handle_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) throw errnoError(errno, source);
    remotePort_ = ntohs(sa.sin_port);
    remoteHostIP_ = dotted(sa.sin_addr.s_addr);
    remoteHost_ = remoteHostIP_;
    int type = 0;
    len = sizeof type;
    getsockopt(handle_, SOL_SOCKET, SO_TYPE, &type, &len);
    protocol_ = type == SOCK_STREAM ? Protocol::TCP : Protocol::UDP;
    getBufferSizes();
    token_ = pump_.attach(handle_, weak_from_this());
    state_ = SocketState::Connected;
    updateWatch();
}

void clsSocket::CloseSocket() {
    if (handle_ < 0) return;
    if (state_ == SocketState::Connected && protocol_ == Protocol::TCP) {
        state_ = SocketState::Closing;
        // Unsent bytes go out first; the peer's close completes it.
        if (sendBuffer_.empty()) {
            ::shutdown(handle_, SHUT_WR);
        } else {
            shutdownPending_ = true;
        }
        updateWatch();
        return;
    }
    destroySocket();
    state_ = SocketState::Closed;
}

void clsSocket::destroySocket() {
    receiveBuffer_.clear();
    if (handle_ < 0) return;
    pump_.detach(token_);
    token_ = 0;
    ::close(handle_);
    handle_ = -1;
    isBound_ = false;
    isBroadcast_ = false;
    connectPending_ = false;
    shutdownPending_ = false;
    lookupHandle_ = 0;
    sendBuffer_.clear();
    sendOffset_ = 0;
    isSending_ = false;
}

void clsSocket::SendData(const Value& data) {
    const char* source = "Socket.SendData";
    try {
        if (protocol_ == Protocol::UDP) {
            if (!ensureSocket()) return;
            sendBuffer_ = toWire(data);  // one datagram per send
            sendOffset_ = 0;
        } else {
            if (handle_ < 0) throw RaisedError(kErrWrongState, source, kWrongState);
            queueForSending(toWire(data));
        }
        isSending_ = true;
        sendBufferedData();
    } catch (const RaisedError& e) {
        if (e.number() == 10038) throw RaisedError(kErrWrongState, source, kWrongState);
        throw resourced(e, source);
    }
}

// Queued behind what the network has not taken yet. The part already sent is dropped only once it
// is at least as long as the part still to go, so each byte is moved at most once on average
// however many sends queue behind a slow reader.
void clsSocket::queueForSending(std::string&& bytes) {
    if (sendBuffer_.empty()) {
        sendBuffer_ = std::move(bytes);
        return;
    }
    if (sendOffset_ >= sendBuffer_.size() - sendOffset_) {
        sendBuffer_.erase(0, sendOffset_);
        sendOffset_ = 0;
    }
    sendBuffer_ += bytes;
}

void clsSocket::sendBufferedData() {
    const char* source = "Socket.SendData";
    isSending_ = true;
    const char* const unsent = sendBuffer_.data() + sendOffset_;
    const std::size_t length = sendBuffer_.size() - sendOffset_;
    ssize_t sent = 0;
    if (protocol_ == Protocol::TCP) {
        sent = ::send(handle_, unsent, length, MSG_NOSIGNAL);
    } else if (!remoteHostIP_.empty()) {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(static_cast<uint16_t>(remotePort_));
        inet_pton(AF_INET, remoteHostIP_.c_str(), &sa.sin_addr);
        sent = ::sendto(handle_, unsent, length, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    } else {
        if (remoteHost_.empty()) throw tableError(10039, source);
        pendingAfterLookup_ = 1;
        lookupHandle_ = pump_.startLookup(remoteHost_, weak_from_this());
        if (lookupHandle_ == 0) throw tableError(10055, source);
    }
    if (sent < 0) {
        const int err = errno;
        if (err == EAGAIN || err == EWOULDBLOCK) {
            updateWatch();  // the rest goes when the network takes more
            return;
        }
        throw errnoError(err, source);
    }
    if (static_cast<std::size_t>(sent) < length) {
        sendOffset_ += static_cast<std::size_t>(sent);
    } else {
        sendBuffer_.clear();
        sendOffset_ = 0;
        if (shutdownPending_) {
            shutdownPending_ = false;
            ::shutdown(handle_, SHUT_WR);
        }
        pump_.post(token_, kFdWrite);
    }
    updateWatch();
    if (events_)
        events_->OnSendProgress(static_cast<int32_t>(sent),
                                static_cast<int32_t>(sendBuffer_.size() - sendOffset_));
}

void clsSocket::GetData(Value& data, std::optional<int> dataType, std::optional<int32_t> byteCount) {
    extractData(data, false, dataType, byteCount);
}

void clsSocket::PeekData(Value& data, std::optional<int> dataType, std::optional<int32_t> byteCount) {
    extractData(data, true, dataType, byteCount);
}

void clsSocket::extractData(Value& data, bool peek, std::optional<int> dataType,
                            std::optional<int32_t> byteCount) {
    if (receiveBuffer_.empty()) return;
    const std::size_t size = receiveBuffer_.size();
    const int32_t count = byteCount.value_or(0);
    const std::size_t take =
        count > 0 && static_cast<std::size_t>(count) <= size ? static_cast<std::size_t>(count) : size;
    // Text goes into a string the caller already holds, so a reader that keeps one allocates nothing.
    if (!dataType || *dataType == DataType::String) {
        if (auto* text = std::get_if<std::string>(&data)) {
            text->assign(receiveBuffer_, 0, take);
        } else {
            data = receiveBuffer_.substr(0, take);
        }
    } else {
        Value value;
        if (fromWire(receiveBuffer_.substr(0, take), dataType, value)) data = std::move(value);
    }
    // The buffer keeps its capacity: large transfers would otherwise grow and trim the heap per read.
    if (!peek) receiveBuffer_.erase(0, take);
    bytesReceived_ = static_cast<int32_t>(receiveBuffer_.size());
}

int clsSocket::recvToBuffer() {
    const std::size_t size =
        static_cast<std::size_t>(receiveBufferSize_ > 0 ? receiveBufferSize_ : kDefaultReadSize);
    const std::size_t old = receiveBuffer_.size();
    receiveBuffer_.resize(old + size);
    ssize_t n;
    if (protocol_ == Protocol::TCP) {
        n = ::recv(handle_, receiveBuffer_.data() + old, size, 0);
    } else {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        n = ::recvfrom(handle_, receiveBuffer_.data() + old, size, 0, reinterpret_cast<sockaddr*>(&from),
                       &len);
        if (n >= 0) {
            remotePort_ = ntohs(from.sin_port);
            remoteHostIP_ = dotted(from.sin_addr.s_addr);
            remoteHost_ = remoteHostIP_;
        }
    }
    const int err = errno;
    receiveBuffer_.resize(old + static_cast<std::size_t>(n > 0 ? n : 0));
    errno = err;
    return static_cast<int>(n);
}

void clsSocket::notifyError(int32_t code) {
    state_ = SocketState::Error;
    destroySocket();
    if (events_) events_->OnError(code, GetErrorDescription(code), "");
}

void clsSocket::readReady() {
    const int n = recvToBuffer();
    if (n > 0) {
        bytesReceived_ += n;
        if (events_) events_->OnDataArrival(static_cast<int32_t>(receiveBuffer_.size()));
        return;
    }
    if (n == 0) {
        if (protocol_ == Protocol::TCP) closeNotified();
        return;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
    notifyError(errorFromErrno(errno));
}

void clsSocket::closeNotified() {
    if (state_ != SocketState::Closing) {
        state_ = SocketState::Closing;
        if (!sendBuffer_.empty())
            ::send(handle_, sendBuffer_.data() + sendOffset_, sendBuffer_.size() - sendOffset_, MSG_NOSIGNAL);
    }
    destroySocket();
    state_ = SocketState::Closed;
    if (events_) events_->OnClose();
}

void clsSocket::onReady(uint32_t pollEvents) {
    if (handle_ < 0) return;
    if (connectPending_) {
        if ((pollEvents & (EPOLLOUT | EPOLLERR | EPOLLHUP)) == 0) return;
        connectPending_ = false;
        int err = 0;
        socklen_t len = sizeof err;
        getsockopt(handle_, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err != 0) {
            notifyError(errorFromErrno(err));
            return;
        }
        sockaddr_in sa{};
        len = sizeof sa;
        if (getsockname(handle_, reinterpret_cast<sockaddr*>(&sa), &len) == 0) {
            localPort_ = ntohs(sa.sin_port);
            localIP_ = dotted(sa.sin_addr.s_addr);
        }
        // The name service is not asked from the event loop: the address stands for the name.
        localHostName_ = localIP_;
        state_ = SocketState::Connected;
        updateWatch();
        if (events_) events_->OnConnect();
        return;
    }
    if (state_ == SocketState::Listening) {
        if ((pollEvents & EPOLLIN) == 0) return;
        const int fd = ::accept4(handle_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        pump_.offerAccepted(fd);
        // Whatever the handler does, even throw, a connection nobody claimed is closed.
        try {
            if (events_) events_->OnConnectionRequest(fd);
        } catch (...) {
            pump_.closeUnclaimed(fd);
            throw;
        }
        pump_.closeUnclaimed(fd);
        return;
    }
    const bool stream = protocol_ == Protocol::TCP;
    if (stream && state_ != SocketState::Connected && state_ != SocketState::Closing) {
        pump_.watch(token_, false, false);
        return;
    }
    if (pollEvents & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) {
        readReady();
        if (handle_ < 0) return;
    }
    if ((pollEvents & EPOLLOUT) && !sendBuffer_.empty() && lookupHandle_ == 0) {
        try {
            sendBufferedData();
        } catch (const RaisedError& e) {
            notifyError(e.number());
        }
    }
}

void clsSocket::onPosted(int event) {
    if (handle_ < 0 || event != kFdWrite) return;
    if (!sendBuffer_.empty()) {
        try {
            sendBufferedData();
        } catch (const RaisedError& e) {
            notifyError(e.number());
        }
    } else if (isSending_) {
        isSending_ = false;
        if (events_) events_->OnSendComplete();
    }
}

void clsSocket::onLookup(uint32_t lookupHandle, const LookupResult& result) {
    // An answer to an earlier lookup, or one the socket gave up, changes nothing.
    if (lookupHandle == 0 || lookupHandle != lookupHandle_) return;
    lookupHandle_ = 0;
    if (result.error != 0) {
        state_ = SocketState::Error;
        if (events_) events_->OnError(result.error, GetErrorDescription(result.error), "");
        return;
    }
    state_ = SocketState::HostResolved;
    remoteHost_ = result.name;
    remoteHostIP_ = dotted(result.address);
    const char* source = "Socket.PostGetHostEvent";
    if (pendingAfterLookup_ == 0) {
        connectTo(result.address, source, false);
        return;
    }
    try {
        sendBufferedData();
    } catch (const RaisedError& e) {
        if (events_) events_->OnError(e.number(), e.description(), source);
    }
}

}  // namespace lumet
