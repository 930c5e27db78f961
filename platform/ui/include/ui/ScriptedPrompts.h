#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/Prompts.h"

namespace vesk::ui {

// A Prompts for tests: it records every call and answers from scripted queues. With an empty
// queue a message box answers with its default button (as Enter would), an input box accepts its
// default text, a file dialog is cancelled and a wait notice stays until the wait ends.
class ScriptedPrompts : public Prompts {
public:
    struct Message {
        std::string text;
        std::string title;
        Buttons buttons = Buttons::OK;
        Icon icon = Icon::None;
        DefaultButton defaultButton = DefaultButton::First;
        Answer answer = Answer::OK;
    };
    struct Input {
        std::string prompt;
        std::string title;
        std::string defaultText;
    };
    struct FileDialog {
        bool save = false;
        FileDialogOptions options;
    };
    // How the user meets a wait notice: waits until it ends, or stops waiting at once.
    enum class WaitAnswer { UntilOver, Stop };
    struct Wait {
        std::string text;
        std::string title;
        WaitAnswer answer = WaitAnswer::UntilOver;
    };
    struct StatusChange {
        StatusPanel panel;
        std::string text;
    };

    // Scripted answers, used in order.
    void queueAnswer(Answer answer) { answers_.push_back(answer); }
    void queueInput(std::optional<std::string> text) { inputs_.push_back(std::move(text)); }
    void queueFile(std::string path) { files_.push_back(std::move(path)); }
    void queueWait(WaitAnswer answer) { waitAnswers_.push_back(answer); }

    std::string openFileDialog(const FileDialogOptions& options) override;
    std::string saveFileDialog(const FileDialogOptions& options) override;
    void setStatusPanel(StatusPanel panel, const std::string& text) override;
    std::string statusPanel(StatusPanel panel) const override;
    void setBusy(bool busy) override;
    void pumpEvents() override { ++pumps_; }
    // Waiting sleeps until descriptor is readable, then asks over() again.
    bool waitNotice(const std::string& text, const std::string& title, int descriptor,
                    const std::function<bool()>& over) override;

    // Called with each message box as it is shown, before it is answered (what the program is doing
    // while it asks); may be empty.
    std::function<void(const Message&)> onMessage;

    const std::vector<Message>& messages() const { return messages_; }
    // The last message box; an empty record when none was shown.
    Message lastMessage() const { return messages_.empty() ? Message{} : messages_.back(); }
    const std::vector<Input>& inputs() const { return inputCalls_; }
    const std::vector<FileDialog>& fileDialogs() const { return fileCalls_; }
    const std::vector<Wait>& waits() const { return waits_; }
    const std::vector<StatusChange>& statusChanges() const { return statusChanges_; }
    bool busy() const { return busyDepth_ > 0; }
    // How often the busy cursor was switched on.
    int busyCount() const { return busyCount_; }
    int pumps() const { return pumps_; }
    // Answers left unused in the queues.
    size_t pendingAnswers() const {
        return answers_.size() + inputs_.size() + files_.size() + waitAnswers_.size();
    }
    void clearRecord();

protected:
    Answer showMessage(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
                       DefaultButton defaultButton) override;
    std::optional<std::string> showInput(const std::string& prompt, const std::string& title,
                                         const std::string& defaultText) override;

private:
    std::string nextFile(bool save, const FileDialogOptions& options);

    std::deque<Answer> answers_;
    std::deque<std::optional<std::string>> inputs_;
    std::deque<std::string> files_;
    std::deque<WaitAnswer> waitAnswers_;
    std::vector<Message> messages_;
    std::vector<Input> inputCalls_;
    std::vector<FileDialog> fileCalls_;
    std::vector<Wait> waits_;
    std::vector<StatusChange> statusChanges_;
    std::string location_, status_;
    int busyDepth_ = 0;
    int busyCount_ = 0;
    int pumps_ = 0;
};

}  // namespace vesk::ui
