#pragma once

#include <functional>
#include <string>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/Prompts.h"

class QWidget;
class QFileDialog;
class QMessageBox;

namespace vesk::ui {

namespace qt {
class FocusReturn;
}

// The prompts as Qt dialogs. Each dialog opens over the window the user is in (the parent window
// when none is active; over one the window manager is still placing once it is on the screen)
// and gives that window and its focused control back when it closes; the status panels are
// written through a sink that the main window sets. The prompts of one window (an owner) open
// over it whichever window is active.
class QtPrompts : public Prompts {
public:
    using StatusSink = std::function<void(StatusPanel, const std::string&)>;

    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}

    void setParent(QWidget* parent) { parent_ = parent; }
    // Every dialog opens over the owner's window, modal to it and above it even while it stays on
    // top of the others, and gives it back the keyboard when it closes; nullptr: the window the
    // user is in, as without an owner.
    void setOwner(QWidget* owner) { owner_ = owner; }
    void setStatusSink(StatusSink sink) { sink_ = std::move(sink); }

    std::string openFileDialog(const FileDialogOptions& options) override;
    std::string saveFileDialog(const FileDialogOptions& options) override;
    void setStatusPanel(StatusPanel panel, const std::string& text) override;
    std::string statusPanel(StatusPanel panel) const override;
    void setBusy(bool busy) override;
    void pumpEvents() override;
    // A box with one button, "Stop Waiting", whose own event loop watches the descriptor.
    bool waitNotice(const std::string& text, const std::string& title, int descriptor,
                    const std::function<bool()>& over) override;

    // Conversions shared with tests: "desc|pattern|..." to Qt's "desc (pattern);;..." ("*.*"
    // becomes "*", since Qt reads it as "names with a dot"), and the box of a message.
    static QStringList qtFilters(const std::string& filter);
    static void setUpMessageBox(QMessageBox& box, const std::string& text, const std::string& title,
                                Buttons buttons, Icon icon, DefaultButton defaultButton);
    static void setUpFileDialog(QFileDialog& dialog, const FileDialogOptions& options, bool save);

protected:
    Answer showMessage(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
                       DefaultButton defaultButton) override;
    std::optional<std::string> showInput(const std::string& prompt, const std::string& title,
                                         const std::string& defaultText) override;

private:
    std::string runFileDialog(const FileDialogOptions& options, bool save);
    QWidget* over(const qt::FocusReturn& back) const;

    QWidget* parent_;
    QPointer<QWidget> owner_;
    StatusSink sink_;
    std::string location_, status_;
    int busyDepth_ = 0;
};

}  // namespace vesk::ui
