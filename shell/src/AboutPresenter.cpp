#include "shell/AboutPresenter.h"

#include "shell/ShellText.h"

#include <filesystem>

namespace vesk::shell::screens {

const std::vector<std::string>& AboutPresenter::systemInformationPrograms() {
    static const std::vector<std::string> programs = {
        "hardinfo2",          "hardinfo",          "gnome-system-monitor", "plasma-systemmonitor",
        "ksysguard",          "xfce4-taskmanager", "mate-system-monitor",  "lxtask",
    };
    return programs;
}

void AboutPresenter::StartSysInfo() {
    for (const std::string& name : systemInformationPrograms()) {
        const std::string path = folders_.FindProgram(name);
        if (!path.empty() && folders_.StartProgram(path) == brenix::kOpenStarted) return;
    }
    prompts_.messageBox(kSysInfoUnavailable, "", ui::Buttons::OK, ui::Icon::None);
}

void AboutPresenter::openHelp(const std::string& programFolder) {
    opener_.open((std::filesystem::path(programFolder) / "Vesk_help.pdf").string());
}

void AboutPresenter::openWebPage(const std::string& address) {
    if (address.empty()) {
        prompts_.messageBox(kNoWebPageText, "Vesk", ui::Buttons::OK, ui::Icon::Information);
        return;
    }
    opener_.openAddress(address);
}

}  // namespace vesk::shell::screens
