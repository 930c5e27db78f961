#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vesk::ui {

// The button sets of a message box.
enum class Buttons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
// Which button of the set Enter presses.
enum class DefaultButton { First, Second, Third };
// The button the user pressed (closing the box counts as Cancel where the set has one).
enum class Answer { OK, Cancel, Abort, Retry, Ignore, Yes, No };

// The answer of the default button of a set, as pressing Enter gives it.
Answer defaultAnswer(Buttons buttons, DefaultButton defaultButton);
// The answer of a box closed without a button: Cancel where the set has it, No of Yes/No, Abort of
// Abort/Retry/Ignore, OK of OK alone.
Answer closingAnswer(Buttons buttons);

enum class StatusPanel { Location, Status };

// Open and save file dialogs. filter holds description/pattern pairs separated by "|", e.g.
// "Simulation Files (*.vsks)|*.vsks|All Files (*.*)|*.*"; filterIndex is 1-based.
struct FileDialogOptions {
    std::string title;
    std::string filter;
    int filterIndex = 1;
    std::string initialFolder;
    std::string fileName;
    std::string defaultExtension;
};

// Everything the program asks of the user or shows outside its screens. Libraries never call
// this; the program's code does, with a Qt implementation in the shell and a scripted one in tests.
class Prompts {
public:
    virtual ~Prompts() = default;

    // A modal message box; returns the button pressed.
    Answer messageBox(const std::string& text, const std::string& title, Buttons buttons = Buttons::OK,
                      Icon icon = Icon::None, DefaultButton defaultButton = DefaultButton::First) {
        if (silenced_ > 0) {
            unshown_.push_back(title.empty() ? text : title + ": " + text);
            return closingAnswer(buttons);
        }
        return showMessage(text, title, buttons, icon, defaultButton);
    }
    // A modal input box; nullopt when the user cancels.
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText = {}) {
        if (silenced_ > 0) {
            unshown_.push_back(title.empty() ? prompt : title + ": " + prompt);
            return std::nullopt;
        }
        return showInput(prompt, title, defaultText);
    }

    // While one lives nobody is there to answer (the desktop ends without letting the program ask):
    // no box shows; each is answered as closing it would be, an input box is cancelled, and what
    // each would have said is kept for the log.
    class Silence {
    public:
        explicit Silence(Prompts& prompts) : prompts_(prompts) { ++prompts_.silenced_; }
        ~Silence() { --prompts_.silenced_; }
        Silence(const Silence&) = delete;
        Silence& operator=(const Silence&) = delete;

    private:
        Prompts& prompts_;
    };
    // What the boxes not shown would have said ("title: text"), since the last call.
    std::vector<std::string> takeUnshown() { return std::exchange(unshown_, {}); }
    // File dialogs: the chosen path, or an empty text when the user cancels.
    virtual std::string openFileDialog(const FileDialogOptions& options) = 0;
    virtual std::string saveFileDialog(const FileDialogOptions& options) = 0;

    // The main window's status-bar panels.
    virtual void setStatusPanel(StatusPanel panel, const std::string& text) = 0;
    virtual std::string statusPanel(StatusPanel panel) const = 0;

    // A notice, with a button to stop waiting, while the program waits for another program to let
    // go of something: it stays until over() says the wait has ended (asked whenever descriptor
    // becomes readable) or the user stops waiting, the windows painting meanwhile. True when the
    // wait ended, false when the user stopped it.
    virtual bool waitNotice(const std::string& text, const std::string& title, int descriptor,
                            const std::function<bool()>& over) = 0;

    // The hourglass while a long step runs.
    virtual void setBusy(bool busy) = 0;
    // Lets the windows paint during a long step; the user's clicks and keys, and requests from
    // other programs, wait until the step has ended.
    virtual void pumpEvents() = 0;

protected:
    int silenced_ = 0;
    std::vector<std::string> unshown_;

    virtual Answer showMessage(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
                               DefaultButton defaultButton) = 0;
    virtual std::optional<std::string> showInput(const std::string& prompt, const std::string& title,
                                                 const std::string& defaultText) = 0;
};

// Shows the busy cursor for its lifetime.
class BusyCursor {
public:
    explicit BusyCursor(Prompts& prompts) : prompts_(prompts) { prompts_.setBusy(true); }
    ~BusyCursor() { prompts_.setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Prompts& prompts_;
};

}  // namespace vesk::ui
