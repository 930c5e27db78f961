#include "basic/LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "basic/Encoding.h"
#include "basic/VbError.h"

namespace vesk::basic {

namespace {

constexpr const char* kSource = "LineFile";

[[noreturn]] void raiseFileError(int err, bool reading) {
    throw VbError(fileErrorNumber(err, reading), kSource);
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the close's own failure (some file systems only report errors here).
    int close() {
        const int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

void writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            raiseFileError(errno, false);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

std::atomic<unsigned> tempCounter{0};

}  // namespace

int fileErrorNumber(int err, bool reading) {
    switch (err) {
        case ENOENT:
            return reading ? vberr::kFileNotFound : vberr::kPathNotFound;
        case ENOTDIR:
            return vberr::kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return vberr::kPermissionDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return vberr::kDiskFull;
        case EIO:
            return vberr::kDeviceIOError;
        case ENOMEDIUM:
            // A removable drive without its medium.
            return vberr::kDiskNotReady;
        default:
            return vberr::kPathFileAccessError;
    }
}

std::string readFileBytes(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) {
            // A missing folder is a missing path, a missing file in an existing folder a missing file.
            std::error_code ec;
            const auto parent = path.parent_path();
            if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
                throw VbError(vberr::kPathNotFound, kSource);
            }
        }
        raiseFileError(err, true);
    }
    Fd file(fd);
    std::string bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            raiseFileError(errno, true);
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    return bytes;
}

LineReader LineReader::open(const std::filesystem::path& path) {
    return fromBytes(readFileBytes(path));
}

LineReader LineReader::fromBytes(std::string_view bytes) {
    LineReader r;
    r.text_ = windows1252ToUtf8(bytes);
    return r;
}

bool LineReader::tryReadLine(std::string& line) {
    if (atEnd()) return false;
    const size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) {
        line.assign(text_, pos_);
        pos_ = text_.size();
    } else {
        line.assign(text_, pos_, end - pos_);
        pos_ = end + 1;
        if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    }
    ++lines_;
    return true;
}

std::string LineReader::readLine() {
    std::string line;
    if (!tryReadLine(line)) throw VbError(vberr::kInputPastEndOfFile, kSource);
    return line;
}

void LineWriter::writeLine(std::string_view text) {
    bytes_ += utf8ToWindows1252(text);
    bytes_ += "\r\n";
    ++lines_;
}

void LineWriter::commit(const std::filesystem::path& path) const {
    writeFileAtomically(path, bytes_);
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string name = path.filename().string();
    if (name.empty()) throw VbError(vberr::kBadFileNameOrNumber, kSource);

    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = folder / ("." + name + "." + std::to_string(::getpid()) + "." +
                         std::to_string(tempCounter.fetch_add(1)) + ".tmp");
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) raiseFileError(errno, false);
    }
    Fd file(fd);
    try {
        // The replacement keeps the permissions of the file it replaces.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
        writeAll(fd, bytes);
        if (::fsync(fd) != 0) raiseFileError(errno, false);
        if (file.close() != 0) raiseFileError(errno, false);
        if (::rename(temp.c_str(), path.c_str()) != 0) raiseFileError(errno, false);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // Make the rename itself durable; a failure here no longer endangers either file.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void appendToFile(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) raiseFileError(errno, false);
    Fd file(fd);
    writeAll(fd, bytes);
    if (file.close() != 0) raiseFileError(errno, false);
}

}  // namespace vesk::basic
