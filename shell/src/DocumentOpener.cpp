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

std::string DocumentOpener::addressNotOpenedText(const std::string& address) {
    return "No web browser on this computer could be started to open \"" + address +
           "\".\r\n\r\nOpen the address in a web browser of your choice.";
}

void DocumentOpener::say(const std::string& text) {
    prompts_.messageBox(text, kTitle, ui::Buttons::OK, ui::Icon::Exclamation);
}

void DocumentOpener::launch(const std::function<int32_t(brenix::ExitHandler)>& start, const std::string& failure) {
    brenix::ExitHandler ended;
    if (post_) {
        std::weak_ptr<char> alive = alive_;
        ended = [this, alive, post = post_, failure](int status) {
            if (status == 0) return;
            post([this, alive, failure] {
                if (alive.lock()) say(failure);
            });
        };
    }
    if (start(ended) != brenix::kOpenStarted) say(failure);
}

void DocumentOpener::open(const std::string& path) {
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    const std::string fullPath = (ec ? fs::path(path) : full.lexically_normal()).string();
    if (path.empty() || !fs::exists(fullPath, ec)) {
        say(missingText(fullPath));
        return;
    }
    launch(
        [&](brenix::ExitHandler ended) {
            int32_t result = brenix::kOpenFailed;
            folders_.OpenFile(fullPath, result, std::move(ended));
            return result;
        },
        notOpenedText(fullPath));
}

void DocumentOpener::openAddress(const std::string& address) {
    launch([&](brenix::ExitHandler ended) { return folders_.OpenLocation(address, 1, std::move(ended)); },
           addressNotOpenedText(address));
}

}  // namespace vesk::shell::screens
