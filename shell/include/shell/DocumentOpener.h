#pragma once

#include <functional>
#include <memory>
#include <string>

#include "brenix/SystemFolder.h"
#include "ui/Prompts.h"

namespace vesk::shell::screens {

// Opens a file or a web address with the desktop's opener, and says so in a message naming the
// file's full path or the address when nothing opens it: the file does not exist, no opener can
// be started, or the opener gives up (no program for that kind of file, no web browser).
class DocumentOpener {
public:
    // Runs a function on the thread that shows messages; the opener's end is heard on a thread of
    // its own. Empty: an opener that gives up later is not reported.
    using Post = std::function<void(std::function<void()>)>;

    DocumentOpener(const brenix::SystemFolder& folders, ui::Prompts& prompts, Post post = {});
    DocumentOpener(const DocumentOpener&) = delete;
    DocumentOpener& operator=(const DocumentOpener&) = delete;

    void open(const std::string& path);
    // A web address (the program's web page), in the user's web browser.
    void openAddress(const std::string& address);

    static std::string missingText(const std::string& fullPath);
    static std::string notOpenedText(const std::string& fullPath);
    static std::string addressNotOpenedText(const std::string& address);
    static constexpr const char* kTitle = "Vesk";

private:
    // Starts the opener through `start` (given how the opener ends, it returns the result code)
    // and shows `failure` when it cannot be started or gives up.
    void launch(const std::function<int32_t(brenix::ExitHandler)>& start, const std::string& failure);
    void say(const std::string& text);

    const brenix::SystemFolder& folders_;
    ui::Prompts& prompts_;
    Post post_;
    // A report that arrives after this opener is gone is dropped.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace vesk::shell::screens
