#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lumet/errors.h"
#include "lumet/event_pump.h"
#include "lumet/socket.h"

namespace harlo {

// Events of a Download, raised while the caller drives the event pump. A handler may release the
// Download.
class DownloadEvents {
public:
    virtual ~DownloadEvents() = default;
    virtual void ContactingServer() {}
    virtual void Connected() {}
    virtual void Disconnected() {}
    virtual void SendingServerRequest() {}
    virtual void SendProgress(int32_t /*BytesSent*/, int32_t /*BytesRemaining*/) {}
    virtual void SendCompleted() {}
    virtual void DownloadStarted() {}
    virtual void DownloadProgress(int64_t /*BytesReceived*/, int64_t /*BytesRemaining*/) {}
    virtual void DownloadCompleted() {}
    virtual void FileInfoRetrieved() {}
    virtual void Error(int32_t /*ErrNumber*/, const std::string& /*Source*/,
                       const std::string& /*Description*/) {}
};

// Error numbers of the downloader besides the socket ones.
inline constexpr int32_t kErrNotFound = 1;                      // HEAD answered 404 (Source "2")
inline constexpr int32_t kErrBadArgument = 5;                   // host or file unfit for a request line
inline constexpr int32_t kErrTypeMismatch = 13;                 // a Content-Length that is not a number
inline constexpr int32_t kErrFileAccess = 75;                   // the local file cannot be written
inline constexpr int32_t kErrPathNotFound = 76;                 // the local folder does not exist
inline constexpr int32_t kErrDownload = lumet::kErrAppDefined;  // bad answer or connection closed early

// A minimal HTTP/1.0 client: the length of one remote file (HEAD) or the file itself (GET) into a
// local folder, one connection per request. The body is written to "<name>.part" and renamed to
// <name> only once complete; on any failure no file of either name is left.
class Download : private lumet::SocketEvents {
public:
    explicit Download(lumet::EventPump& pump, DownloadEvents* events = nullptr);
    // Closes an open connection and removes an unfinished file, without raising events.
    ~Download() override;
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    void setEvents(DownloadEvents* events) { events_ = events; }

    const std::string& RemoteHost() const { return remoteHost_; }
    void setRemoteHost(const std::string& host) { remoteHost_ = host; }
    int32_t RemotePort() const { return remotePort_; }
    void setRemotePort(int32_t port) { remotePort_ = port; }
    bool Finished() const { return finished_; }
    const std::string& RemoteFile() const { return remoteFile_; }
    // Puts "/" in front when missing.
    void setRemoteFile(const std::string& file);
    const std::string& LocalPath() const { return localPath_; }
    // Appends "/" when missing.
    void setLocalPath(const std::string& path);
    bool IsConnected() const;
    std::string RemoteHostIP() const;
    int64_t FileLength() const { return fileLength_; }
    int64_t BytesReceived() const { return bytesReceived_; }
    // 0 while the length is unknown.
    int64_t BytesRemaining() const { return fileLength_ > 0 ? fileLength_ - bytesReceived_ : 0; }
    // The status code of the current transfer's answer (404 for a file the server does not have),
    // so that a caller can say why a transfer failed; 0 until a whole header with an HTTP/1.x
    // status line has come.
    int32_t StatusCode() const { return statusCode_; }
    // The first line of the current transfer's answer as it came, without its CR LF, and the
    // first Transfer-Encoding other than "identity" it named, as named: with StatusCode() they let
    // a caller say what was wrong with an answer that was refused. Empty until a whole header has
    // come.
    const std::string& StatusLine() const { return statusLine_; }
    const std::string& TransferEncoding() const { return transferEncoding_; }

    void Cancel();
    void GetFileInformation();
    void StartDownload();
    // The part of a remote path after its last "/".
    static std::string GetHostFilename(const std::string& pstrRemoteFile);

private:
    enum class Kind { None, FileInformation, Download };

    // Socket events.
    void Connected() override;
    void Disconnected() override;
    void DataArrival(int32_t ByteCount) override;
    void SendingData() override;
    void SendCompleted() override;
    void SendProgress(int32_t bytesSent, int32_t bytesRemaining) override;
    void Error(int32_t ErrNumber, const std::string& Source, const std::string& Description) override;

    // Raises an event; false when the handler released this Download.
    template <typename F>
    bool raise(F&& f);
    // Raises the event that ends a transfer, then closes the connection unless the handler
    // released this Download or started another transfer. Always false: nothing more to read.
    template <typename F>
    bool raiseFinal(F&& f);
    void request(Kind kind, const char* source);
    void connectToServer();
    void sendRequest();
    bool closeConnection();
    // True while transfer t is still the one running.
    bool current(uint64_t t) const { return transfer_ == t && mobjSocket != nullptr; }
    bool fail(int32_t number, const std::string& source, const std::string& description);
    bool handleHeader();
    bool handleBody(const char* data, std::size_t size);
    bool complete();
    void openLocalFile();
    void closeLocalFile(bool keep);

    lumet::EventPump& pump_;
    DownloadEvents* events_;
    std::string remoteHost_;
    int32_t remotePort_ = 0;
    std::string remoteFile_;
    std::string localPath_;
    int64_t fileLength_ = 0;
    int64_t bytesReceived_ = 0;
    int32_t statusCode_ = 0;
    std::string statusLine_;
    std::string transferEncoding_;
    Kind requestKind_ = Kind::None;
    bool finished_ = false;
    bool isClosing_ = false;
    bool headerDone_ = false;
    bool lengthKnown_ = false;
    bool completed_ = false;
    bool ended_ = false;  // the transfer's end (completion or failure) has been raised
    std::string header_;
    lumet::Value chunk_ = std::string();  // reused for every arrival
    int localFile_ = -1;
    std::string partPath_;
    std::string targetPath_;
    std::unique_ptr<lumet::Socket> mobjSocket;
    // Counts connections, so that a handler can tell that the client started another one meanwhile.
    uint64_t transfer_ = 0;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace harlo
