#include "shell/WebUpdatePresenter.h"

#include <exception>
#include <filesystem>

#include "lumet/errors.h"

#include "basic/Format.h"

namespace vesk::shell::screens {

namespace {
constexpr const char* kTitle = "Vesk WebUpdate";
}

WebUpdatePresenter::WebUpdatePresenter(lumet::EventPump& pump, ui::Prompts& prompts, brenix::SystemFolder& folders,
                                       WebUpdateTarget target)
    : prompts_(&prompts), folders_(folders), target_(std::move(target)) {
    download_ = std::make_unique<harlo::Download>(pump, static_cast<harlo::DownloadEvents*>(this));
    remoteFile = "http://" + target_.host + (target_.port == 80 ? "" : ":" + std::to_string(target_.port)) +
                 target_.remoteFile;
}

// The downloader removes an unfinished archive as it goes.
WebUpdatePresenter::~WebUpdatePresenter() = default;

std::string WebUpdatePresenter::archivePath() const {
    return (std::filesystem::path(target_.localFolder) / harlo::Download::GetHostFilename(target_.remoteFile)).string();
}

std::string WebUpdatePresenter::FormatKilobytes(double bytes) { return basic::format(bytes / 1024, "#,##0.00") + " Kb"; }

void WebUpdatePresenter::setStatus(const std::string& text) {
    status = text;
    notify();
}

void WebUpdatePresenter::showEnd(const char* text) {
    endShown_ = true;
    setStatus(text);
}

template <class F>
void WebUpdatePresenter::guarded(F&& work) {
    // A request the downloader refuses is reported as its failures are; none ends the program.
    try {
        work();
    } catch (const lumet::RaisedError& e) {
        failed(e.number(), e.description());
    } catch (const std::exception& e) {
        failed(0, e.what());
    }
}

bool WebUpdatePresenter::takeEnd() {
    if (!requestOpen_) return false;
    requestOpen_ = false;
    return true;
}

void WebUpdatePresenter::Activate(bool autoStart) {
    if (downloading) return;
    endShown_ = false;
    download_->setRemoteHost(target_.host);
    download_->setRemotePort(target_.port);
    download_->setRemoteFile(target_.remoteFile);
    download_->setLocalPath(target_.localFolder);
    if (autoStart) {
        Start();
    } else {
        guarded([&] {
            // The close of a request still open must not count as this one's end.
            download_->Cancel();
            requestOpen_ = true;
            download_->GetFileInformation();
        });
    }
    notify();
}

void WebUpdatePresenter::Start() {
    // One download at a time: a second request on the open connection would mix two answers.
    if (downloading) return;
    guarded([&] {
        // A length request still under way would end this download with its own disconnection.
        download_->Cancel();
        progress = 0;
        progressVisible = true;
        downloading = true;
        startEnabled = false;
        requestOpen_ = true;
        endShown_ = false;
        notify();
        download_->StartDownload();
    });
}

void WebUpdatePresenter::Stop() {
    // Stopped by the user: there is no end to report.
    requestOpen_ = false;
    guarded([&] { download_->Cancel(); });
    progressVisible = false;
    downloading = false;
    startEnabled = true;
    notify();
}

void WebUpdatePresenter::Return() {
    requestOpen_ = false;
    if (downloading) guarded([&] { download_->Cancel(); });
    downloading = false;
}

void WebUpdatePresenter::Disconnected() {
    requestOpen_ = false;
    // The close that follows a request's end leaves the status saying how it ended.
    if (!endShown_) status = "Disconnected";
    progressVisible = false;
    startEnabled = true;
    downloading = false;
    notify();
}

void WebUpdatePresenter::SendProgress(int32_t sent, int32_t remaining) {
    setStatus("Sending Data..." + FormatKilobytes(sent) + " / " + FormatKilobytes(double(sent) + remaining));
}

void WebUpdatePresenter::DownloadProgress(int64_t received, int64_t remaining) {
    const double total = double(received) + double(remaining);
    if (total < 1) return;
    status = "Downloading Data..." + basic::format(received / 1024.0, "0.00") + "Kb / " +
             basic::format(total / 1024.0, "0.00") + "Kb (" + basic::format(received / total, "###.0%") + ")";
    progress = static_cast<int>(received * 100 / total);
    notify();
}

void WebUpdatePresenter::FileInfoRetrieved() {
    fileLength = FormatKilobytes(static_cast<double>(download_->FileLength()));
    notify();
}

void WebUpdatePresenter::DownloadCompleted() {
    if (!takeEnd()) return;
    // Over before any box: a box runs its own loop, and nothing that arrives meanwhile may report
    // this download again.
    downloading = false;
    progressVisible = false;
    const std::string path = archivePath();
    std::error_code ec;
    // Only the whole body of an accepted answer is the archive.
    if (download_->StatusCode() != 200) {
        std::filesystem::remove(path, ec);
        failed(harlo::kErrDownload, "Error starting download.");
        return;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        failed(harlo::kErrFileAccess, "Path/File access error.");
        return;
    }
    // A published checksum must match before the archive is offered.
    if (!target_.sha256.empty()) {
        const std::string actual = fileSha256 ? fileSha256(path) : std::string();
        if (actual != target_.sha256) {
            std::filesystem::remove(path, ec);
            showEnd("Download Failed");
            prompts_->messageBox("The downloaded file does not match its published checksum and has been deleted.",
                                 kTitle, ui::Buttons::OK, ui::Icon::Critical);
            return;
        }
    }
    showEnd("Download Complete");
    prompts_->messageBox("Download complete!\r\n\r\nThe file was saved at '" + target_.localFolder + "'", kTitle,
                         ui::Buttons::OK, ui::Icon::Information);
    // Only the folder is opened: the user decides whether to run the setup.
    folders_.OpenLocation(target_.localFolder, 1);
}

void WebUpdatePresenter::Error(int32_t number, const std::string&, const std::string& description) {
    if (takeEnd()) failed(number, description);
}

void WebUpdatePresenter::failed(int32_t number, const std::string& description) {
    requestOpen_ = false;
    progressVisible = false;
    downloading = false;
    startEnabled = true;
    // An answer that refuses the file tells no length of it.
    const int32_t code = download_->StatusCode();
    if (code != 0 && code != 200) fileLength.clear();
    showEnd("Download Failed");
    prompts_->messageBox("ERROR: " + std::to_string(number) + " - " + description, kTitle, ui::Buttons::OK,
                         ui::Icon::Critical);
}

}  // namespace vesk::shell::screens
