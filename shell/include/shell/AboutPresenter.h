#pragma once

#include <string>
#include <vector>

#include "brenix/SystemFolder.h"
#include "shell/DocumentOpener.h"
#include "ui/Prompts.h"

namespace vesk::shell::screens {

// The About box's buttons without the box: the help document, the web page and the system's
// own information program.
class AboutPresenter {
public:
    AboutPresenter(const brenix::SystemFolder& folders, ui::Prompts& prompts, DocumentOpener& opener)
        : folders_(folders), prompts_(prompts), opener_(opener) {}

    // System-information programs of the common desktops, the first found on PATH is started.
    static const std::vector<std::string>& systemInformationPrograms();
    static constexpr const char* kSysInfoUnavailable = "System Information is unavailable at this time";

    // Starts the first system-information program on PATH, without a shell; when there is none,
    // or it cannot be started, says that System Information is unavailable.
    void StartSysInfo();
    // The help document in the program's folder.
    void openHelp(const std::string& programFolder);
    // The program's web page; without an address (no update server is set) it says so, and when
    // no browser can be started a message names the address.
    void openWebPage(const std::string& address);

private:
    const brenix::SystemFolder& folders_;
    ui::Prompts& prompts_;
    DocumentOpener& opener_;
};

}  // namespace vesk::shell::screens
