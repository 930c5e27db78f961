#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

class QWidget;

namespace vesk::shell {

class MainWindow;
class ShellPresenter;

// An end of the program asked from outside (the desktop's log-off or shut-down, which lets the
// program ask the user), seen through to its answer. A question the program is already asking is
// answered first, by the user; a window open over the main one closes as its close box closes it
// (the all-inputs window asks about its edits); a report being made ends by itself; then the
// program's own exit asks. The answer is given once, when the program knows whether it ends.
class EndFromOutside : public QObject {
public:
    EndFromOutside(MainWindow& window, ShellPresenter& presenter);

    // Begins the end; `answer` hears whether the program ends. A second request replaces the first.
    void ask(std::function<void(bool ends)> answer);
    bool pending() const { return static_cast<bool>(answer_); }
    // The main window's close request was answered (by the exit's questions).
    void closeAnswered(bool ends) { finish(ends); }
    // The desktop no longer ends: nothing more is asked on its behalf; a question already up stays,
    // for the user to answer as the program's own.
    void drop();
    // A screen's job has ended.
    void jobEnded();

private:
    void post();
    void step();
    void finish(bool ends);
    // Goes on once the box is answered.
    void waitFor(QWidget* box);

    MainWindow& window_;
    ShellPresenter& presenter_;
    std::function<void(bool)> answer_;
    QPointer<QWidget> box_;
    bool waitingForJob_ = false;
    bool posted_ = false;
};

}  // namespace vesk::shell
