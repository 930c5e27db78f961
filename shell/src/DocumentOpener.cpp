#include "shell/DocumentOpener.h"

#include <filesystem>

namespace vesk::shell::screens {

namespace fs = std::filesystem;

DocumentOpener::DocumentOpener(const brenix::SystemFolder& folders, ui::Prompts& prompts, Post post)
    : folders_(folders), prompts_(prompts), post_(std::move(post)) {}

std::string DocumentOpener::missingText(const std::string& fullPath) {
    return "The file \"" + fullPath + "\" does not exist.";
}

std::string DocumentOpener::notOpenedText(const std::string& fullPath) {
    return "No program on this computer could open the file \"" + fullPath +
           "\".\r\n\r\nInstall a program for this kind of file, or open the file with a program of your choice.";
}

void DocumentOpener::notOpened(const std::string& fullPath) {
    prompts_.messageBox(notOpenedText(fullPath), kTitle, ui::Buttons::OK, ui::Icon::Exclamation);
}

void DocumentOpener::open(const std::string& path) {
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    const std::string fullPath = (ec ? fs::path(path) : full.lexically_normal()).string();
    if (path.empty() || !fs::exists(fullPath, ec)) {
        prompts_.messageBox(missingText(fullPath), kTitle, ui::Buttons::OK, ui::Icon::Exclamation);
        return;
    }
    brenix::ExitHandler ended;
    if (post_) {
        std::weak_ptr<char> alive = alive_;
        ended = [this, alive, post = post_, fullPath](int status) {
            if (status == 0) return;
            post([this, alive, fullPath] {
                if (alive.lock()) notOpened(fullPath);
            });
        };
    }
    int32_t result = brenix::kOpenFailed;
    folders_.OpenFile(fullPath, result, ended);
    if (result != brenix::kOpenStarted) notOpened(fullPath);
}

}  // namespace vesk::shell::screens
