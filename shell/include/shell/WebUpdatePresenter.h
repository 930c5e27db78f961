#pragma once

#include <functional>
#include <memory>
#include <string>

#include "brenix/SystemFolder.h"
#include "harlo/download.h"
#include "lumet/event_pump.h"
#include "ui/Prompts.h"

namespace vesk::shell::screens {

// What the update check hands the download window.
struct WebUpdateTarget {
    std::string host;
    int32_t port = 80;
    std::string remoteFile;     // "/download/vesk_setup.zip"
    std::string localFolder;    // where the archive goes
    std::string webVersion;
    std::string installedVersion;
    std::string sha256;         // expected checksum of the archive; empty: none published
};

// The download window without its widgets: the status line, progress and file length as the
// downloader's events set them; after a download's end the status keeps saying how it ended
// ("Download Complete", "Download Failed"). The archive goes to "<name>.part" and gets its name
// only when complete (and, with a published checksum, only when it matches); it is never run.
class WebUpdatePresenter : private harlo::DownloadEvents {
public:
    WebUpdatePresenter(lumet::EventPump& pump, ui::Prompts& prompts, brenix::SystemFolder& folders,
                       WebUpdateTarget target);
    ~WebUpdatePresenter() override;

    // The boxes of the window: the view hands in the ones that open over it.
    ui::Prompts& prompts() const { return *prompts_; }
    void setPrompts(ui::Prompts& prompts) { prompts_ = &prompts; }

    // SHA-256 of a file as 64 lower-case hex digits, "" when unreadable (set by the view).
    std::function<std::string(const std::string& path)> fileSha256;
    std::function<void()> changed;

    void Activate(bool autoStart);
    void Start();
    void Stop();
    // Return: abandons a running download (nothing of it is kept).
    void Return();

    std::string status, fileLength, remoteFile;
    int progress = 0;
    bool progressVisible = false;
    bool downloading = false;
    bool startEnabled = true;
    const WebUpdateTarget& target() const { return target_; }
    std::string archivePath() const;

    static std::string FormatKilobytes(double bytes);

private:
    void ContactingServer() override { setStatus("Contacting Server..."); }
    void Connected() override { setStatus("Connected"); }
    void Disconnected() override;
    void SendingServerRequest() override { setStatus("Sending Server Request..."); }
    void SendProgress(int32_t sent, int32_t remaining) override;
    void SendCompleted() override { setStatus("Send Complete"); }
    void DownloadStarted() override { setStatus("Downloading Data..."); }
    void DownloadProgress(int64_t received, int64_t remaining) override;
    void DownloadCompleted() override;
    void FileInfoRetrieved() override;
    void Error(int32_t number, const std::string& source, const std::string& description) override;
    void setStatus(const std::string& text);
    // The status that says how a request ended; it stays when the connection then closes.
    void showEnd(const char* text);
    // True once for each request: its end is reported by the first event that ends it.
    bool takeEnd();
    // The end of a request that failed: the state first, then the one box that says why.
    void failed(int32_t number, const std::string& description);
    template <class F>
    void guarded(F&& work);
    void notify() {
        if (changed) changed();
    }

    ui::Prompts* prompts_;
    brenix::SystemFolder& folders_;
    WebUpdateTarget target_;
    std::unique_ptr<harlo::Download> download_;
    bool requestOpen_ = false;  // a request whose end has not been reported yet
    bool endShown_ = false;     // the status says how the last request ended
};

}  // namespace vesk::shell::screens
