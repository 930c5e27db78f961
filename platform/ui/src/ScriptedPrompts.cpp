#include "ui/ScriptedPrompts.h"

#include <poll.h>

namespace vesk::ui {

Answer ScriptedPrompts::showMessage(const std::string& text, const std::string& title, Buttons buttons,
                                    Icon icon, DefaultButton defaultButton) {
    Answer answer = defaultAnswer(buttons, defaultButton);
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    messages_.push_back({text, title, buttons, icon, defaultButton, answer});
    if (onMessage) onMessage(messages_.back());
    return answer;
}

std::optional<std::string> ScriptedPrompts::showInput(const std::string& prompt, const std::string& title,
                                                      const std::string& defaultText) {
    inputCalls_.push_back({prompt, title, defaultText});
    if (inputs_.empty()) return defaultText;
    auto text = std::move(inputs_.front());
    inputs_.pop_front();
    return text;
}

std::string ScriptedPrompts::nextFile(bool save, const FileDialogOptions& options) {
    fileCalls_.push_back({save, options});
    if (files_.empty()) return {};
    std::string path = std::move(files_.front());
    files_.pop_front();
    return path;
}

std::string ScriptedPrompts::openFileDialog(const FileDialogOptions& options) {
    return nextFile(false, options);
}
std::string ScriptedPrompts::saveFileDialog(const FileDialogOptions& options) {
    return nextFile(true, options);
}

bool ScriptedPrompts::waitNotice(const std::string& text, const std::string& title, int descriptor,
                                 const std::function<bool()>& over) {
    WaitAnswer answer = WaitAnswer::UntilOver;
    if (!waitAnswers_.empty()) {
        answer = waitAnswers_.front();
        waitAnswers_.pop_front();
    }
    waits_.push_back({text, title, answer});
    if (answer == WaitAnswer::Stop) return false;
    while (!over()) {
        pollfd p{descriptor, POLLIN, 0};
        ::poll(&p, 1, -1);
    }
    return true;
}

void ScriptedPrompts::setStatusPanel(StatusPanel panel, const std::string& text) {
    (panel == StatusPanel::Location ? location_ : status_) = text;
    statusChanges_.push_back({panel, text});
}

std::string ScriptedPrompts::statusPanel(StatusPanel panel) const {
    return panel == StatusPanel::Location ? location_ : status_;
}

void ScriptedPrompts::setBusy(bool busy) {
    if (busy) {
        ++busyDepth_;
        ++busyCount_;
    } else if (busyDepth_ > 0) {
        --busyDepth_;
    }
}

void ScriptedPrompts::clearRecord() {
    messages_.clear();
    inputCalls_.clear();
    fileCalls_.clear();
    waits_.clear();
    statusChanges_.clear();
    busyCount_ = 0;
    pumps_ = 0;
}

}  // namespace vesk::ui
