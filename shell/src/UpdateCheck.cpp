#include "shell/UpdateCheck.h"

#include <cctype>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string_view>

#include "simulation/ErrorTrap.h"

namespace vesk::shell::screens {

namespace fs = std::filesystem;

namespace {

// Texts that go into a request line as they stand must not be able to break it.
bool fitForRequest(const std::string& text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

// A host name or an address, IPv6 in brackets: nothing a request line or a list could hold.
bool validHost(const std::string& host) {
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        std::string_view(".-_:[]").find(c) != std::string_view::npos;
        if (!ok) return false;
    }
    return !host.empty();
}

bool validPort(const std::string& text, int32_t& port) {
    if (text.empty() || text.size() > 5) return false;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}

// A path on the server that names a file.
bool validPath(const std::string& path) {
    return path.size() > 1 && path.front() == '/' && path.back() != '/' && fitForRequest(path);
}

// A status line in the log: quoted, and cut short where a server sent a long one.
std::string quotedLine(const std::string& line) {
    constexpr std::size_t kShown = 80;
    return line.size() <= kShown ? logQuoted(line) : logQuoted(line.substr(0, kShown)) + " (cut short)";
}

// What was wrong with an answer the downloader refused, from its status line and transfer coding;
// empty when they show nothing wrong (the downloader's own error then says why).
std::string refusedAnswer(const harlo::Download& download) {
    const int32_t status = download.StatusCode();
    const std::string& line = download.StatusLine();
    if (status == 404) return "not found (404)";
    if (status != 0 && status != 200) return "refused by the server (status " + std::to_string(status) + ")";
    if (status == 200 && !download.TransferEncoding().empty())
        return "the answer " + quotedLine(line) + " came with Transfer-Encoding " +
               logQuoted(download.TransferEncoding()) + ", which a client asking in HTTP/1.0 cannot read";
    if (status != 0 || line.empty()) return {};
    if (line.compare(0, 5, "HTTP/") == 0) {
        const std::size_t blank = line.find(' ');
        const std::string version = line.substr(5, blank == std::string::npos ? blank : blank - 5);
        if (version.compare(0, 2, "1.") != 0)
            return "the server answered in HTTP/" + version + " (status line " + quotedLine(line) +
                   "); HTTP/1.0 was asked for";
        return "the status line " + quotedLine(line) +
               " is not \"HTTP/1.x\", a blank and a three-digit status";
    }
    std::string lower = line.substr(0, 5);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "http/")
        return "the status line " + quotedLine(line) +
               " is not HTTP/1.x: the protocol must be named \"HTTP\" in capitals";
    return "not an HTTP answer: it began " + quotedLine(line);
}

}  // namespace

UpdateServer updateServerFrom(const StoredUpdateSettings& stored, const std::function<void(const std::string&)>& log) {
    UpdateServer server;
    const UpdateServer defaults;
    auto damaged = [&](const char* key, const std::string& value, const std::string& fallback) {
        if (log)
            log(std::string("Update setting ") + key + " " + logQuoted(value) + " is not valid; " +
                (fallback.empty() ? std::string("no update server is used") :
                                    "the default " + logQuoted(fallback) + " is used"));
    };
    if (stored.host && !stored.host->empty()) {
        if (validHost(*stored.host))
            server.host = *stored.host;
        else
            damaged(kUpdateHostKey, *stored.host, defaults.host);
    }
    if (stored.port && !validPort(*stored.port, server.port))
        damaged(kUpdatePortKey, *stored.port, std::to_string(defaults.port));
    if (stored.informationPath) {
        if (validPath(*stored.informationPath))
            server.informationPath = *stored.informationPath;
        else
            damaged(kUpdateInformationKey, *stored.informationPath, defaults.informationPath);
    }
    if (stored.archivePath) {
        if (validPath(*stored.archivePath))
            server.archivePath = *stored.archivePath;
        else
            damaged(kUpdateArchiveKey, *stored.archivePath, defaults.archivePath);
    }
    return server;
}

// Fetch ----------------------------------------------------------------------------------------

UpdateFetch::UpdateFetch(lumet::EventPump& pump, const UpdateServer& server) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "vesk-update-XXXXXX").string();
    if (!ec && ::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    download_ = std::make_unique<harlo::Download>(pump, static_cast<harlo::DownloadEvents*>(this));
    download_->setRemoteHost(server.host);
    download_->setRemotePort(server.port);
    download_->setRemoteFile(server.informationPath);
    if (!folder_.empty()) {
        download_->setLocalPath(folder_);
        file_ = (fs::path(folder_) / harlo::Download::GetHostFilename(download_->RemoteFile())).string();
    }
}

UpdateFetch::~UpdateFetch() {
    // The downloader goes first: it removes an unfinished file as it closes.
    download_.reset();
    if (!folder_.empty()) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
}

void UpdateFetch::start() {
    if (folder_.empty()) {
        end();
        return;
    }
    try {
        download_->StartDownload();
    } catch (const std::exception& e) {
        error_ = std::string("the request could not be sent: ") + e.what();
        end();
    } catch (...) {
        error_ = "the request could not be sent";
        end();
    }
}

void UpdateFetch::cancel() {
    try {
        download_->Cancel();
    } catch (...) {
    }
    end();
}

void UpdateFetch::end() {
    if (ended_) return;
    ended_ = true;
    if (onEnded) onEnded();
}

void UpdateFetch::refuse() {
    tooLarge_ = true;
    cancel();
}

void UpdateFetch::FileInfoRetrieved() {
    if (download_->FileLength() > static_cast<int64_t>(kMaxUpdateFileSize)) refuse();
}

void UpdateFetch::DownloadProgress(int64_t received, int64_t) {
    if (received > static_cast<int64_t>(kMaxUpdateFileSize)) refuse();
}

void UpdateFetch::Error(int32_t number, const std::string&, const std::string& description) {
    // An answer that is not the file says why in its status line or coding; the downloader's own
    // error ("Error starting download.") would hide it.
    notServed_ = refusedAnswer(*download_);
    error_ = "error " + std::to_string(number) + " " + logQuoted(description);
    end();
}

std::string UpdateFetch::failure() const {
    if (complete_) return {};
    if (tooLarge_) return "too large: the file is larger than " + std::to_string(kMaxUpdateFileSize) + " bytes";
    if (folder_.empty()) return "no temporary folder for the file";
    if (!notServed_.empty()) return notServed_;
    if (!error_.empty()) return "refused: " + error_;
    if (ended_) return "the connection closed before the whole file came";
    return {};
}

void UpdateFetch::DownloadCompleted() {
    complete_ = !tooLarge_;
    end();
}

UpdateFileResult UpdateFetch::result() const {
    if (!complete_ || file_.empty()) return {};
    return CheckForNewerVersion(file_, "VESK");
}

// Check ----------------------------------------------------------------------------------------

std::string UpdateCheck::noServer(const std::string& settingsFile) {
    return "No update server is set, so Vesk cannot look for a newer version.\r\n\r\nTo set one, give its name "
           "as Host in the [Update] section of the settings file " +
           (settingsFile.empty() ? std::string("Vesk.conf") : "'" + settingsFile + "'") + ".";
}

std::optional<WebUpdateTarget> UpdateCheck::run(lumet::EventPump& pump, ui::Prompts& prompts, UpdateEntry entry,
                                                const UpdateServer& server, const std::string& archiveFolder,
                                                const Wait& wait, const Log& log) {
    if (busy_) return std::nullopt;
    if (server.host.empty()) {
        if (entry != UpdateEntry::StartUp)
            prompts.messageBox(noServer(settingsFile_), kTitle, ui::Buttons::OK, ui::Icon::Information);
        return std::nullopt;
    }
    busy_ = true;
    struct Release {
        bool& busy;
        ~Release() { busy = false; }
    } release{busy_};

    const std::string asked = "http://" + server.host + ":" + std::to_string(server.port) + server.informationPath;
    auto failed = [&](const std::string& why) {
        if (!log) return;
        try {
            log("Update check of " + logQuoted(asked) + " failed: " + why);
        } catch (...) {
        }
    };
    UpdateFileResult result;
    try {
        UpdateFetch fetch(pump, server);
        fetch.start();
        const WaitEnd end = fetch.ended() ? WaitEnd::Answer : wait(fetch, waitMs_);
        fetch.onEnded = nullptr;  // the wait's own callback dies with the wait
        // The program is ending: nothing more is said or shown.
        if (end == WaitEnd::Quit) return std::nullopt;
        // A transfer still running at the time limit is abandoned, its file with it.
        const bool timedOut = !fetch.ended();
        if (timedOut) fetch.cancel();
        result = fetch.result();
        if (timedOut)
            failed("timed out: no whole answer within " +
                   (waitMs_ % 1000 == 0 ? std::to_string(waitMs_ / 1000) + " s" : std::to_string(waitMs_) + " ms"));
        else if (!fetch.failure().empty())
            failed(fetch.failure());
        else if (result.answer == UpdateAnswer::Unreadable)
            failed("not a version line: the file holds no version that reads");
    } catch (const std::exception& e) {
        result = {};
        failed(e.what());
    } catch (...) {
        result = {};
        failed("an unexpected error");
    }
    try {
        return report(prompts, entry, result, server, archiveFolder);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<WebUpdateTarget> UpdateCheck::report(ui::Prompts& prompts, UpdateEntry entry,
                                                   const UpdateFileResult& result, const UpdateServer& server,
                                                   const std::string& archiveFolder) {
    if (entry == UpdateEntry::StartUp) {
        if (result.answer == UpdateAnswer::Newer)
            prompts.messageBox(newerAtStartUp(result.webVersion), "Vesk", ui::Buttons::OK, ui::Icon::None);
        return std::nullopt;
    }
    if (result.answer == UpdateAnswer::Unreadable) {
        prompts.messageBox(kNotRetrieved, kTitle, ui::Buttons::OK, ui::Icon::Critical);
        return std::nullopt;
    }
    if (result.answer == UpdateAnswer::NotNewer) {
        prompts.messageBox(kNoNewer, kTitle, ui::Buttons::OK, ui::Icon::Information);
        return std::nullopt;
    }
    WebUpdateTarget target;
    target.host = server.host;
    target.port = server.port;
    target.remoteFile = server.archivePath;
    target.localFolder = archiveFolder;
    target.webVersion = result.webVersion;
    target.installedVersion = versionText(kProgramVersion);
    target.sha256 = result.sha256;
    std::error_code ec;
    fs::create_directories(archiveFolder, ec);
    return target;
}

}  // namespace vesk::shell::screens
