#include "ui/qt/HeldKeyGuard.h"

#include <algorithm>
#include <deque>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace vesk::ui::qt {

namespace {

// What tells one press from another: the bridge's copy keeps all of it but the time stamp.
struct Press {
    int key;
    quint32 scanCode;
    quint32 virtualKey;
    QString text;
    bool autoRepeat;

    explicit Press(const QKeyEvent& e)
        : key(e.key()), scanCode(e.nativeScanCode()), virtualKey(e.nativeVirtualKey()), text(e.text()),
          autoRepeat(e.isAutoRepeat()) {}
    bool operator==(const Press& o) const {
        return key == o.key && scanCode == o.scanCode && virtualKey == o.virtualKey && text == o.text &&
               autoRepeat == o.autoRepeat;
    }
};

// Takes the shortcut check Qt makes for a posted press at the control that gets it, once: the
// check was made when the press came.
class CheckedOnce : public QObject {
public:
    CheckedOnce(QObject* receiver, int key) : receiver_(receiver), key_(key) {
        if (receiver_) receiver_->installEventFilter(this);
    }
    ~CheckedOnce() override {
        if (receiver_) receiver_->removeEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (used_ || watched != receiver_ || e->type() != QEvent::ShortcutOverride ||
            static_cast<QKeyEvent*>(e)->key() != key_)
            return false;
        used_ = true;
        // Accepted: the control takes it as a plain key press, and no shortcut is looked for.
        e->accept();
        return true;
    }

private:
    QPointer<QObject> receiver_;
    int key_;
    bool used_ = false;
};

// In one window: notes each press the window system brings, and delivers the screen reader's copy
// of a press it held back once, as the press itself would have been (its shortcut check made
// already), and not at all in a window no longer shown or for an Alt typed with another key.
class ReaderCopiesOfKeys : public QObject {
public:
    explicit ReaderCopiesOfKeys(QWindow* window) : QObject(window), window_(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // The check every press of the window system passes first, held back or not.
            if (event->spontaneous()) noteChecked(*static_cast<QKeyEvent*>(event));
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        auto* press = static_cast<QKeyEvent*>(event);
        const auto it = std::find(checked_.begin(), checked_.end(), Press(*press));
        // Not a press the window system brought here: one the program itself sends.
        if (it == checked_.end()) return false;
        // Presses checked before it and not delivered were taken as shortcuts; none is coming.
        checked_.erase(checked_.begin(), it + 1);
        const bool alt = press->key() == Qt::Key_Alt && !press->isAutoRepeat();
        const bool altUsed = alt && altHeld_ > 0 && altUsed_;
        if (alt && altHeld_ > 0) --altHeld_;
        if (event->spontaneous()) return false;
        // The bridge's copy from here on.
        if (altUsed || !window_->isVisible()) return true;
        deliverUnchecked(press);
        return true;
    }

private:
    void noteChecked(const QKeyEvent& e) {
        checked_.emplace_back(e);
        // A tool that never answers must not make the list grow without end.
        if (checked_.size() > 64) checked_.pop_front();
        if (e.isAutoRepeat()) return;
        if (e.key() == Qt::Key_Alt) {
            ++altHeld_;
            altUsed_ = false;
        } else if (altHeld_ > 0) {
            altUsed_ = true;
        }
    }

    // As the window hands a key on, to the control that takes it, with its shortcut check taken.
    void deliverUnchecked(QKeyEvent* press) {
        QObject* receiver = QWidget::keyboardGrabber();
        if (receiver == nullptr) {
            if (QWidget* popup = QApplication::activePopupWidget())
                receiver = popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
        }
        if (receiver == nullptr) receiver = window_->focusObject();
        CheckedOnce once(receiver, press->key());
        // Straight to the window: the filters it passed are not asked again.
        static_cast<QObject*>(window_)->event(press);
    }

    QWindow* window_;
    std::deque<Press> checked_;  // checked and not yet delivered, oldest first
    int altHeld_ = 0;      // Alt presses checked and not yet delivered
    bool altUsed_ = false;  // a key was typed with the last of them held
};

}  // namespace

HeldKeyGuard::HeldKeyGuard(QObject* parent) : QObject(parent) {
    if (QWindow* focus = QGuiApplication::focusWindow()) watch(focus);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [](QWindow* window) {
        if (window != nullptr) watch(window);
    });
}

void HeldKeyGuard::watch(QWindow* window) {
    if (window == nullptr || window->findChild<ReaderCopiesOfKeys*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) return;
    new ReaderCopiesOfKeys(window);
}

}  // namespace vesk::ui::qt
