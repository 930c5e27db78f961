#pragma once
// The update check without its windows: where it asks, the fetch of the update information file,
// and what each entry point says about the answer.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "harlo/download.h"
#include "lumet/event_pump.h"
#include "shell/UpdateInfo.h"
#include "shell/WebUpdatePresenter.h"
#include "ui/Prompts.h"

namespace vesk::shell::screens {

// Where the update check asks. There is no host until the settings name one: without it no
// check is made.
struct UpdateServer {
    std::string host;
    int32_t port = 80;
    std::string informationPath = "/download/update.txt";
    std::string archivePath = "/download/vesk_setup.zip";
};

// The texts a settings store holds for the server; nullopt where it holds none.
struct StoredUpdateSettings {
    std::optional<std::string> host, port, informationPath, archivePath;
};

// The keys of those texts in the store's "Update" group.
inline constexpr const char* kUpdateGroup = "Update";
inline constexpr const char* kUpdateHostKey = "Host";
inline constexpr const char* kUpdatePortKey = "Port";
inline constexpr const char* kUpdateInformationKey = "InformationFile";
inline constexpr const char* kUpdateArchiveKey = "SetupArchive";

// The server the stored texts name; an empty or absent host is no host. A damaged text (a host
// with anything but letters, digits and ".-_:[]", a port that is not a number from 1 to 65535,
// a path without a leading "/" or without a file name, blanks or control characters anywhere)
// gives way to its default, and one line per damaged text goes to log, the text quoted.
UpdateServer updateServerFrom(const StoredUpdateSettings& stored, const std::function<void(const std::string&)>& log);

enum class UpdateEntry { StartUp, HelpMenu, About };

// The fetch of the update information file into a folder of its own, removed with it. The file
// may not grow past kMaxUpdateFileSize: the transfer is cancelled as soon as it does.
class UpdateFetch : private harlo::DownloadEvents {
public:
    UpdateFetch(lumet::EventPump& pump, const UpdateServer& server);
    ~UpdateFetch() override;
    UpdateFetch(const UpdateFetch&) = delete;
    UpdateFetch& operator=(const UpdateFetch&) = delete;

    // Starts the transfer; a request that cannot even be sent ends the fetch at once.
    void start();
    // Abandons a transfer still running; nothing of it is kept.
    void cancel();
    // The transfer is over: the whole file came, or it failed, or it was cancelled.
    bool ended() const { return ended_; }
    // Called once, when the fetch ends.
    std::function<void()> onEnded;
    // What the file says; Unreadable unless the whole file came.
    UpdateFileResult result() const;
    // More than kMaxUpdateFileSize bytes were announced or came.
    bool tooLarge() const { return tooLarge_; }
    // Why the whole file did not come (empty when it did, or while the fetch runs).
    std::string failure() const;

private:
    void DownloadCompleted() override;
    void Disconnected() override { end(); }
    void Error(int32_t number, const std::string&, const std::string& description) override;
    void FileInfoRetrieved() override;
    void DownloadProgress(int64_t received, int64_t remaining) override;
    void refuse();
    void end();

    std::string folder_;
    std::string file_;
    std::unique_ptr<harlo::Download> download_;
    bool complete_ = false;
    bool tooLarge_ = false;
    bool ended_ = false;
    std::string error_;  // the downloader's error, or why the request could not be sent
    std::string notServed_;  // the server answered with a status other than the file's
};

// How a wait on the program's event loop ended.
enum class WaitEnd { Answer, TimeLimit, Quit };

// The update check's decisions and messages. The wait itself belongs to the caller: it runs the
// program's event loop until the fetch ends (onEnded), the time limit passes or the program
// quits, whichever comes first, and says which.
class UpdateCheck {
public:
    using Wait = std::function<WaitEnd(UpdateFetch& fetch, int limitMs)>;
    using Log = std::function<void(const std::string&)>;
    static constexpr int kWaitMs = 120000;

    // settingsFile: where the user sets the server, for the message that says none is set.
    explicit UpdateCheck(int waitMs = kWaitMs, std::string settingsFile = {})
        : waitMs_(waitMs), settingsFile_(std::move(settingsFile)) {}

    // One check from an entry point: fetch, wait, read, and the entry point's message. Returns
    // the download window's target when that window is to be shown (a newer version, asked for
    // from the Help menu or the About box); the archive folder then exists. Without a host the
    // start-up check is skipped without a word and the others say where to set one. A check that
    // fails writes why to log (not found, too large, refused, timed out, not a version line). A
    // quit ends the check without a word. Never throws. A check asked for while another waits
    // does nothing.
    std::optional<WebUpdateTarget> run(lumet::EventPump& pump, ui::Prompts& prompts, UpdateEntry entry,
                                       const UpdateServer& server, const std::string& archiveFolder,
                                       const Wait& wait, const Log& log = {});
    bool busy() const { return busy_; }

    static constexpr const char* kTitle = "Vesk WebUpdate";
    static constexpr const char* kNotRetrieved = "Could not retrieve update information from the web server";
    static constexpr const char* kNoNewer = "There is no newer version available";
    static std::string newerAtStartUp(const std::string& webVersion) {
        return "Newer version " + webVersion + " available. Click on 'Help/About' to download it.";
    }
    static std::string noServer(const std::string& settingsFile);

private:
    std::optional<WebUpdateTarget> report(ui::Prompts& prompts, UpdateEntry entry, const UpdateFileResult& result,
                                          const UpdateServer& server, const std::string& archiveFolder);

    int waitMs_;
    std::string settingsFile_;
    bool busy_ = false;
};

}  // namespace vesk::shell::screens
