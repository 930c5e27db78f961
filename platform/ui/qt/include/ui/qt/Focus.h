#pragma once
// Where the keyboard focus goes when a screen is shown or a prompt closes.

#include <vector>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace vesk::ui::qt {

// Whether Tab could stop at the widget now.
inline bool takesTabFocus(const QWidget& w) {
    return w.isVisibleTo(w.window()) && w.isEnabled() && (w.focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// Gives the focus to the first control under root that Tab stops at, in the window's Tab order;
// false when root holds none. A window not shown yet gives it when it is.
inline bool focusFirstControl(QWidget& root) {
    if (!root.isVisibleTo(root.window())) return false;
    if (takesTabFocus(root) && root.focusProxy() == nullptr) {
        root.setFocus(Qt::TabFocusReason);
        return true;
    }
    for (QWidget* w = root.nextInFocusChain(); w != nullptr && w != &root; w = w->nextInFocusChain()) {
        if (root.isAncestorOf(w) && takesTabFocus(*w)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

// The window and control the user was in, taken when a dialog opens and given back when it
// closes: the control, or where it has gone (an editor closed meanwhile) the nearest of its holders
// that takes the focus, gets the focus, and the window is asked back. What the caller does with the
// answer (a grid closing the editor of an entry it refused, a window closing on it) comes first:
// the window is asked back only once that is done and only if it is still open, and a control the
// caller closed leaves the focus with its nearest holder. That is the end of it: nothing waits for
// a later activation, which might come when the user has opened a menu.
// Given an owner, the dialog belongs to the owner's window whichever window is active, and the
// keyboard goes back to that window and the control that last had the focus in it.
class FocusReturn {
public:
    explicit FocusReturn(QWidget* owner = nullptr) {
        window_ = owner != nullptr ? owner->window() : QApplication::activeWindow();
        QWidget* focus = owner != nullptr ? window_->focusWidget() : QApplication::focusWidget();
        if (window_ == nullptr && focus != nullptr) window_ = focus->window();
        for (QWidget* w = focus; w != nullptr && !w->isWindow(); w = w->parentWidget()) holders_.emplace_back(w);
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

    // The window a dialog opens over, or nullptr when none is active and none owns it.
    QWidget* window() const { return window_; }

    // Gives back the focus and the window, once.
    void restore() {
        QWidget* window = window_;
        window_ = nullptr;
        if (window == nullptr || !window->isVisible()) return;
        giveFocus(holders_);
        if (window->isActiveWindow()) return;
        const QPointer<QWidget> given = window->focusWidget();
        QTimer::singleShot(0, window, [window, given, holders = holders_] {
            if (!window->isVisible() || QApplication::activePopupWidget() != nullptr) return;
            // A control the program gave the focus to meanwhile (a run's Cancel, after the question
            // that started it) keeps it.
            QWidget* now = window->focusWidget();
            if (now == given || !canTakeFocus(now)) giveFocus(holders);
            if (window->isActiveWindow()) return;
            // The window has the focus already where the window manager gave it back while a list
            // the dialog had open (a name box's completions) was still open: Qt drops that change,
            // and asking again brings none, so the window is made the active one here.
            if (QGuiApplication::focusWindow() != nullptr && QGuiApplication::focusWindow() == window->windowHandle())
                QApplication::setActiveWindow(window);
            else
                window->activateWindow();
        });
    }

private:
    using Holders = std::vector<QPointer<QWidget>>;

    // Whether w can take the focus now: it, and the control it hands the focus to (a tab widget's
    // tab bar), are shown and on.
    static bool canTakeFocus(const QWidget* w) {
        if (w == nullptr || w->focusPolicy() == Qt::NoFocus) return false;
        const QWidget* taker = w;
        while (taker->focusProxy() != nullptr) taker = taker->focusProxy();
        return w->isVisible() && w->isEnabled() && taker->isVisible() && taker->isEnabled();
    }

    static void giveFocus(const Holders& holders) {
        for (const QPointer<QWidget>& w : holders) {
            if (!canTakeFocus(w)) continue;
            w->setFocus(Qt::OtherFocusReason);
            break;
        }
    }

    QPointer<QWidget> window_;
    Holders holders_;
};

// Runs `command`, which may add an entry to `list` and make it the current one, at once or through
// a dialog (a feed or group created, a group copied). The keyboard then goes to the new entry, and
// the window back where a dialog left it inactive; the list tells its current entry as it takes the
// keyboard (announceCurrentEntryOnEntry), and a new current entry while it has it, so a screen
// reader says the new entry whether the command came from the list or from a button. Where nothing
// was added (a dialog cancelled) the keyboard goes back where the command found it, with the window.
template <class List, class Command>
void focusNewEntryAfter(List& list, Command&& command) {
    FocusReturn back(&list);
    const int entries = list.count();
    command();
    if (list.count() > entries) {
        list.setFocus(Qt::OtherFocusReason);
        FocusReturn(&list).restore();
    } else {
        back.restore();
    }
}

}  // namespace vesk::ui::qt
