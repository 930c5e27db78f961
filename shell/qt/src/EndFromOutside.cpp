#include "EndFromOutside.h"

#include <utility>

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QWidget>

#include "shell/ShellPresenter.h"
#include "shell/qt/MainWindow.h"

namespace vesk::shell {

namespace {

// A box that asks the user something in the middle of a command: the user's answer decides how the
// command goes on, so it is waited for, never given on the user's behalf.
bool isQuestion(QWidget* w) {
    return qobject_cast<QMessageBox*>(w) != nullptr || qobject_cast<QInputDialog*>(w) != nullptr ||
           qobject_cast<QFileDialog*>(w) != nullptr;
}

// Ends a wait when the watched box hides or goes.
class HideSignal : public QObject {
public:
    HideSignal(QWidget* box, std::function<void()> hidden, QObject* owner)
        : QObject(owner), box_(box), hidden_(std::move(hidden)) {
        box->installEventFilter(this);
        connect(box, &QObject::destroyed, this, [this] { fire(); });
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && event->type() == QEvent::Hide) fire();
        return false;
    }

private:
    void fire() {
        if (!hidden_) return;
        if (box_) box_->removeEventFilter(this);
        std::exchange(hidden_, {})();
        deleteLater();
    }
    QPointer<QWidget> box_;
    std::function<void()> hidden_;
};

}  // namespace

EndFromOutside::EndFromOutside(MainWindow& window, ShellPresenter& presenter)
    : QObject(&window), window_(window), presenter_(presenter) {}

void EndFromOutside::ask(std::function<void(bool ends)> answer) {
    answer_ = std::move(answer);
    waitingForJob_ = false;
    box_ = nullptr;
    post();
}

void EndFromOutside::drop() {
    answer_ = nullptr;
    waitingForJob_ = false;
    box_ = nullptr;
}

void EndFromOutside::jobEnded() {
    if (!waitingForJob_) return;
    waitingForJob_ = false;
    post();
}

void EndFromOutside::post() {
    // Each step runs from the event loop, once what the step before waited for has returned to it.
    if (posted_) return;
    posted_ = true;
    QMetaObject::invokeMethod(this, [this] { step(); }, Qt::QueuedConnection);
}

void EndFromOutside::finish(bool ends) {
    waitingForJob_ = false;
    box_ = nullptr;
    if (auto answer = std::exchange(answer_, {})) answer(ends);
}

void EndFromOutside::waitFor(QWidget* box) {
    if (box_ == box) return;
    box_ = box;
    new HideSignal(
        box,
        [this, box] {
            if (box_ == box) box_ = nullptr;
            post();
        },
        this);
}

void EndFromOutside::step() {
    posted_ = false;
    if (!answer_ || box_ != nullptr) return;
    if (presenter_.exiting()) return finish(true);
    // The exit's own question is up: the user's answer to it is the answer (closeAnswered).
    if (presenter_.exitUnderWay()) return;
    Screen* inputsScreen = presenter_.screen(ScreenKind::Inputs);
    QWidget* inputs = inputsScreen != nullptr ? inputsScreen->widget() : nullptr;
    QWidget* top = QApplication::activeModalWidget();
    if (top != nullptr && top != &window_ && top != inputs) {
        if (isQuestion(top)) return waitFor(top);
        // Another window over the main one ends as its close box ends it; one that stays keeps the
        // program running.
        if (!top->close() || top->isVisible()) return finish(false);
        return post();
    }
    // A run stops as the exit stops it; a report being made ends by itself.
    for (Screen* s : presenter_.screens()) s->stopJob();
    if (!presenter_.jobAtWork().empty()) {
        waitingForJob_ = true;
        return;
    }
    if (inputs != nullptr && inputs->isVisible()) {
        // It asks about its edits as its close box does; its Cancel keeps it, and the program.
        if (!inputs->close() || inputs->isVisible()) return finish(false);
        return post();
    }
    const bool closed = window_.close();
    if (answer_) finish(closed);
}

}  // namespace vesk::shell
