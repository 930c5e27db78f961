#include "basic/LineFile.h"

#include <fcntl.h>
#include <signal.h>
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

namespace {

// A save's temporary file beside its target is ".<name>.<pid>.<n>.tmp"; the process id of one that
// matches, or 0.
long temporaryFileOwner(const std::string& file, const std::string& name) {
    const std::string prefix = "." + name + ".";
    const std::string suffix = ".tmp";
    if (file.size() <= prefix.size() + suffix.size() || file.compare(0, prefix.size(), prefix) != 0 ||
        !file.ends_with(suffix))
        return 0;
    const std::string middle = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
    const size_t dot = middle.find('.');
    auto digits = [](std::string_view t) {
        return !t.empty() && t.size() <= 9 && t.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dot == std::string::npos || !digits(std::string_view(middle).substr(0, dot)) ||
        !digits(std::string_view(middle).substr(dot + 1)))
        return 0;
    return std::stol(middle.substr(0, dot));
}

// Temporary files of this target whose process has ended were left by a save that was killed.
void removeStaleTemporaryFiles(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const long owner = temporaryFileOwner(it->path().filename().string(), name);
        if (owner <= 0 || owner == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
    }
}

std::filesystem::path nextTemporaryName(const std::filesystem::path& folder, const std::string& name) {
    return folder / ("." + name + "." + std::to_string(::getpid()) + "." +
                     std::to_string(tempCounter.fetch_add(1)) + ".tmp");
}

// The new contents, with the permissions of the file they replace, flushed to disk.
void fillTemporaryFile(int fd, const std::filesystem::path& path, std::string_view bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    writeAll(fd, bytes);
    if (::fsync(fd) != 0) raiseFileError(errno, false);
}

void syncFolder(const std::filesystem::path& folder) {
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

// Writes through an unnamed file that gets its name only just before the rename, so a process
// killed while writing leaves nothing behind. False where the file system has no unnamed files.
bool writeThroughUnnamedFile(const std::filesystem::path& folder, const std::filesystem::path& path,
                             const std::string& name, std::string_view bytes) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
        raiseFileError(errno, false);
    }
    Fd file(fd);
    fillTemporaryFile(fd, path, bytes);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    std::filesystem::path temp;
    for (int attempt = 0;; ++attempt) {
        temp = nextTemporaryName(folder, name);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
        if (errno == EEXIST && attempt < 100) continue;
        if (errno == ENOENT) return false;  // no /proc to name the file by
        raiseFileError(errno, false);
    }
    try {
        if (file.close() != 0) raiseFileError(errno, false);
        if (::rename(temp.c_str(), path.c_str()) != 0) raiseFileError(errno, false);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    return true;
}

void writeThroughNamedFile(const std::filesystem::path& folder, const std::filesystem::path& path,
                           const std::string& name, std::string_view bytes) {
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = nextTemporaryName(folder, name);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 100)) raiseFileError(errno, false);
    }
    Fd file(fd);
    try {
        fillTemporaryFile(fd, path, bytes);
        if (file.close() != 0) raiseFileError(errno, false);
        if (::rename(temp.c_str(), path.c_str()) != 0) raiseFileError(errno, false);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string name = path.filename().string();
    if (name.empty()) throw VbError(vberr::kBadFileNameOrNumber, kSource);

    // A save killed in the moment its temporary file has a name leaves that file; the next save
    // of the same file clears it.
    removeStaleTemporaryFiles(folder, name);
    if (!writeThroughUnnamedFile(folder, path, name, bytes)) writeThroughNamedFile(folder, path, name, bytes);
    // Make the rename itself durable; a failure here no longer endangers either file.
    syncFolder(folder);
}

void appendToFile(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) raiseFileError(errno, false);
    Fd file(fd);
    writeAll(fd, bytes);
    if (file.close() != 0) raiseFileError(errno, false);
}

}  // namespace vesk::basic
