#include "harlo/download.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace harlo {

namespace {

const char* const kLibrary = "Harlo";
const char* const kStartError = "Error starting download.";
const char* const kInfoError = "Error retrieving file information.";
const char* const kEarlyClose = "The connection closed before the transfer was complete.";
const char* const kFileError = "Path/File access error.";
const char* const kTypeMismatch = "Type mismatch.";
// A response header longer than this is not one a file server sends.
constexpr std::size_t kMaxHeader = 64 * 1024;

std::string libraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) != 0 && info.dli_fname != nullptr) {
        const std::string path = info.dli_fname;
        const auto slash = path.rfind('/');
        if (slash != std::string::npos) return path.substr(0, slash + 1);
    }
    return "./";
}

bool folderExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Host and file go into the request as they stand, so they must not be able to break its lines.
bool fitForRequestLine(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool startsWithNoCase(const std::string& text, std::size_t at, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (text.size() - at < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) return false;
    }
    return true;
}

struct ResponseHead {
    int status = 0;          // 0 when the status line is not HTTP/1.x
    bool okPattern = false;  // "HTTP/1.# 200..."
    bool hasLength = false;
    bool badLength = false;  // a length that is no number, or two that differ
    std::string statusLine;
    bool encoded = false;    // a Transfer-Encoding other than identity, which HTTP/1.0 cannot read
    std::string coding;      // the first such coding, as the answer names it
    int64_t length = 0;
};

// The value of a header line that starts at `at` with `name`, without the blanks round it.
std::string headerValue(const std::string& head, std::size_t at, std::size_t end, std::size_t nameLength) {
    std::size_t p = at + nameLength;
    while (p < end && (head[p] == ' ' || head[p] == '\t')) ++p;
    std::size_t q = end;
    while (q > p && (head[q - 1] == ' ' || head[q - 1] == '\t')) --q;
    return head.substr(p, q - p);
}

// A length of digits only, leading zeros allowed; false when it is empty or past 64 bits.
bool parseLength(const std::string& text, int64_t& value) {
    if (text.empty()) return false;
    value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        const int digit = c - '0';
        if (value > (INT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    return true;
}

// Reads the status line, Content-Length and Transfer-Encoding from a header block (status line
// to the blank line).
ResponseHead parseHead(const std::string& head) {
    ResponseHead r;
    const std::size_t lineEnd = head.find("\r\n");
    const std::string status = head.substr(0, lineEnd);
    r.statusLine = status;
    if (status.size() >= 12 && status.compare(0, 7, "HTTP/1.") == 0 &&
        std::isdigit(static_cast<unsigned char>(status[7])) && status[8] == ' ' &&
        std::isdigit(static_cast<unsigned char>(status[9])) &&
        std::isdigit(static_cast<unsigned char>(status[10])) &&
        std::isdigit(static_cast<unsigned char>(status[11]))) {
        r.status = (status[9] - '0') * 100 + (status[10] - '0') * 10 + (status[11] - '0');
        r.okPattern = status.compare(8, 4, " 200") == 0;
    }
    std::size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
        std::size_t end = head.find("\r\n", at);
        if (end == std::string::npos) end = head.size();
        if (startsWithNoCase(head, at, "content-length:")) {
            int64_t value = 0;
            // Every length must be a number and all of them the same: which one the server
            // meant cannot be told otherwise.
            if (!parseLength(headerValue(head, at, end, 15), value) || (r.hasLength && value != r.length))
                r.badLength = true;
            if (!r.hasLength) r.length = value;
            r.hasLength = true;
        } else if (startsWithNoCase(head, at, "transfer-encoding:")) {
            const std::string coding = headerValue(head, at, end, 18);
            std::string lower = coding;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower != "identity" && !r.encoded) {
                r.encoded = true;
                r.coding = coding;
            }
        }
        at = end + 2;
    }
    return r;
}

}  // namespace

template <typename F>
bool Download::raise(F&& f) {
    std::weak_ptr<char> alive = alive_;
    if (events_) f(*events_);
    return !alive.expired();
}

template <typename F>
bool Download::raiseFinal(F&& f) {
    const uint64_t t = transfer_;
    // The end is reported once: what the socket reports while the handler runs its own loop (the
    // server's close, bytes past the end) belongs to a transfer that is over.
    ended_ = true;
    if (!raise(std::forward<F>(f)) || transfer_ != t) return false;
    closeConnection();
    return false;
}

Download::Download(lumet::EventPump& pump, DownloadEvents* events) : pump_(pump), events_(events) {
    setLocalPath(libraryFolder());
}

Download::~Download() {
    events_ = nullptr;
    if (mobjSocket) mobjSocket->setEvents(nullptr);
    closeLocalFile(false);
    mobjSocket.reset();
}

void Download::setRemoteFile(const std::string& file) {
    remoteFile_ = !file.empty() && file.front() == '/' ? file : "/" + file;
}

void Download::setLocalPath(const std::string& path) {
    localPath_ = !path.empty() && path.back() == '/' ? path : path + "/";
}

bool Download::IsConnected() const {
    return mobjSocket && mobjSocket->IsConnected();
}

std::string Download::RemoteHostIP() const {
    return mobjSocket ? mobjSocket->RemoteHostIP() : std::string();
}

std::string Download::GetHostFilename(const std::string& pstrRemoteFile) {
    const auto slash = pstrRemoteFile.rfind('/');
    return slash == std::string::npos ? pstrRemoteFile : pstrRemoteFile.substr(slash + 1);
}

void Download::GetFileInformation() {
    request(Kind::FileInformation, "Download.GetFileInformation");
}

void Download::StartDownload() {
    finished_ = false;
    request(Kind::Download, "Download.StartDownload");
}

void Download::Cancel() {
    try {
        closeConnection();
    } catch (const lumet::RaisedError&) {
        closeLocalFile(false);
        throw;
    }
}

void Download::request(Kind kind, const char* source) {
    requestKind_ = kind;
    try {
        // An empty host is left to the socket, which refuses it with its own error.
        if (!fitForRequestLine(remoteHost_) || !fitForRequestLine(remoteFile_)) {
            throw lumet::RaisedError(kErrBadArgument, source, "Invalid procedure call or argument.");
        }
        // An HTTP/1.0 connection carries one request: a transfer still running is ended first.
        if (mobjSocket) {
            if (!closeConnection()) return;
            requestKind_ = kind;
            if (kind == Kind::Download) finished_ = false;
        }
        connectToServer();
    } catch (const lumet::RaisedError&) {
        closeConnection();
        throw;
    }
}

void Download::connectToServer() {
    fileLength_ = 0;
    bytesReceived_ = 0;
    statusCode_ = 0;
    statusLine_.clear();
    transferEncoding_.clear();
    header_.clear();
    headerDone_ = false;
    lengthKnown_ = false;
    completed_ = false;
    ended_ = false;
    const uint64_t t = ++transfer_;
    if (!raise([](DownloadEvents& e) { e.ContactingServer(); }) || transfer_ != t) return;
    mobjSocket.reset();
    mobjSocket = std::make_unique<lumet::Socket>(pump_, static_cast<lumet::SocketEvents*>(this));
    mobjSocket->Connect(remoteHost_, remotePort_);
}

void Download::sendRequest() {
    const char* verb = requestKind_ == Kind::FileInformation ? "HEAD " : "GET ";
    const std::string text =
        verb + remoteFile_ + " HTTP/1.0\r\nHost: " + remoteHost_ + "\r\nUser-Agent: blah blah...\r\n\r\n";
    const uint64_t t = transfer_;
    if (!raise([](DownloadEvents& e) { e.SendingServerRequest(); }) || !current(t)) return;
    mobjSocket->SendData(text);
}

bool Download::closeConnection() {
    if (mobjSocket && !isClosing_) {
        isClosing_ = true;
        closeLocalFile(false);
        // Our own Disconnect comes back as a socket event; isClosing_ makes it a no-op.
        if (mobjSocket->IsConnected()) mobjSocket->Disconnect();
        mobjSocket.reset();
        isClosing_ = false;
        finished_ = true;
        return raise([](DownloadEvents& e) { e.Disconnected(); });
    }
    closeLocalFile(false);
    finished_ = true;
    return true;
}

bool Download::fail(int32_t number, const std::string& source, const std::string& description) {
    if (ended_) return false;
    return raiseFinal([&](DownloadEvents& e) { e.Error(number, source, description); });
}

void Download::openLocalFile() {
    if (!folderExists(localPath_)) throw lumet::RaisedError(kErrPathNotFound, kLibrary, "Path not found.");
    const std::string name = GetHostFilename(remoteFile_);
    if (name.empty() || name == "." || name == "..")
        throw lumet::RaisedError(kErrFileAccess, kLibrary, kFileError);
    targetPath_ = localPath_ + name;
    partPath_ = targetPath_ + ".part";
    // The old file goes now, so that a failed transfer cannot leave it looking current.
    if (::unlink(targetPath_.c_str()) != 0 && errno != ENOENT) {
        throw lumet::RaisedError(kErrFileAccess, kLibrary, kFileError);
    }
    ::unlink(partPath_.c_str());
    localFile_ = ::open(partPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (localFile_ < 0) throw lumet::RaisedError(kErrFileAccess, kLibrary, kFileError);
}

void Download::closeLocalFile(bool keep) {
    if (localFile_ < 0) return;
    const bool closed = ::close(localFile_) == 0;
    localFile_ = -1;
    if (keep && closed && ::rename(partPath_.c_str(), targetPath_.c_str()) == 0) return;
    ::unlink(partPath_.c_str());
    if (keep) throw lumet::RaisedError(kErrFileAccess, kLibrary, kFileError);
}

bool Download::complete() {
    completed_ = true;
    closeLocalFile(true);
    return raiseFinal([](DownloadEvents& e) { e.DownloadCompleted(); });
}

bool Download::handleHeader() {
    const ResponseHead head = parseHead(header_);
    statusCode_ = head.status;
    statusLine_ = head.statusLine;
    transferEncoding_ = head.coding;
    if (requestKind_ == Kind::FileInformation) {
        if (head.status == 404) return fail(kErrNotFound, "2", "Not Found");
        // Only a 200 answer describes the whole file (204 has none, 206 a part of it).
        if (head.status != 200) return fail(kErrDownload, kLibrary, kInfoError);
        if (head.badLength) return fail(kErrTypeMismatch, kLibrary, kTypeMismatch);
        fileLength_ = head.hasLength ? head.length : 0;
        return raiseFinal([](DownloadEvents& e) { e.FileInfoRetrieved(); });
    }
    if (!head.okPattern || head.encoded) return fail(kErrDownload, kLibrary, kStartError);
    if (head.badLength) return fail(kErrTypeMismatch, kLibrary, kTypeMismatch);
    openLocalFile();
    lengthKnown_ = head.hasLength;
    fileLength_ = head.hasLength ? head.length : 0;
    const uint64_t t = transfer_;
    if (!raise([](DownloadEvents& e) { e.FileInfoRetrieved(); }) || !current(t)) return false;
    if (!raise([](DownloadEvents& e) { e.DownloadStarted(); }) || !current(t)) return false;
    return true;
}

bool Download::handleBody(const char* data, std::size_t size) {
    if (size > 0) {
        // Bytes past the announced length are not part of the file.
        std::size_t take = size;
        if (lengthKnown_)
            take = static_cast<std::size_t>(
                std::min<int64_t>(static_cast<int64_t>(size), fileLength_ - bytesReceived_));
        std::size_t done = 0;
        while (done < take) {
            const ssize_t n = ::write(localFile_, data + done, take - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw lumet::RaisedError(kErrFileAccess, kLibrary, kFileError);
            done += static_cast<std::size_t>(n);
        }
        bytesReceived_ += static_cast<int64_t>(take);
        const int64_t received = bytesReceived_;
        const int64_t remaining = BytesRemaining();
        const uint64_t t = transfer_;
        if (!raise([&](DownloadEvents& e) { e.DownloadProgress(received, remaining); }) || !current(t))
            return false;
    }
    if (lengthKnown_ && bytesReceived_ >= fileLength_) return complete();
    return true;
}

void Download::DataArrival(int32_t) {
    if (!mobjSocket || requestKind_ == Kind::None) return;
    mobjSocket->GetData(chunk_, lumet::DataType::String);
    if (ended_) return;
    auto* text = std::get_if<std::string>(&chunk_);
    if (text == nullptr || text->empty()) return;
    try {
        if (headerDone_) {
            handleBody(text->data(), text->size());
            return;
        }
        // The header may come in pieces: wait for the blank line that ends it.
        const std::size_t searchFrom = header_.size() >= 3 ? header_.size() - 3 : 0;
        header_ += *text;
        const std::size_t end = header_.find("\r\n\r\n", searchFrom);
        // The cap is on the header block itself, however its bytes arrive.
        if (end == std::string::npos ? header_.size() > kMaxHeader : end + 4 > kMaxHeader) {
            fail(kErrDownload, kLibrary, requestKind_ == Kind::Download ? kStartError : kInfoError);
            return;
        }
        if (end == std::string::npos) return;
        const std::string body = header_.substr(end + 4);
        header_.resize(end + 2);
        headerDone_ = true;
        if (!handleHeader()) return;
        handleBody(body.data(), body.size());
    } catch (const lumet::RaisedError& e) {
        fail(e.number(), e.source(), e.description());
    }
}

void Download::Connected() {
    if (ended_) return;
    const uint64_t t = transfer_;
    if (!raise([](DownloadEvents& e) { e.Connected(); }) || !current(t)) return;
    if (!IsConnected()) return;
    try {
        if (requestKind_ == Kind::Download) finished_ = false;
        sendRequest();
    } catch (const lumet::RaisedError& e) {
        fail(e.number(), e.source(), e.description());
    }
}

void Download::Disconnected() {
    if (isClosing_ || !mobjSocket || ended_) return;
    // Without a length, an HTTP/1.0 body ends when the server closes; only an accepted answer has
    // a body being written.
    if (requestKind_ == Kind::Download && localFile_ >= 0 && !lengthKnown_ && !completed_) {
        try {
            complete();
        } catch (const lumet::RaisedError& e) {
            fail(e.number(), e.source(), e.description());
        }
        return;
    }
    fail(kErrDownload, kLibrary, kEarlyClose);
}

void Download::SendingData() {
    raise([](DownloadEvents& e) { e.SendingServerRequest(); });
}

void Download::SendCompleted() {
    raise([](DownloadEvents& e) { e.SendCompleted(); });
}

void Download::SendProgress(int32_t bytesSent, int32_t bytesRemaining) {
    raise([&](DownloadEvents& e) { e.SendProgress(bytesSent, bytesRemaining); });
}

void Download::Error(int32_t ErrNumber, const std::string& Source, const std::string& Description) {
    if (ended_) return;
    fail(ErrNumber, Source, Description);
}

}  // namespace harlo
