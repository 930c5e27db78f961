#pragma once
// Where the keyboard focus goes when a screen is shown or a prompt closes.

#include <vector>

#include <QApplication>
#include <QPointer>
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
// closes: the window is activated again and the control, or where it has gone (an editor closed
// meanwhile) the nearest of its holders that takes the focus, gets the focus. The window manager
// activates the window later: what the caller does in between (a grid closing the editor of an
// entry it refused) is seen then, so the focus goes to a holder rather than to the window's first
// control.
class FocusReturn {
public:
    FocusReturn() {
        window_ = QApplication::activeWindow();
        QWidget* focus = QApplication::focusWidget();
        if (window_ == nullptr && focus != nullptr) window_ = focus->window();
        for (QWidget* w = focus; w != nullptr && !w->isWindow(); w = w->parentWidget()) holders_.emplace_back(w);
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

    // The window a dialog opens over, or nullptr when none is active.
    QWidget* window() const { return window_; }

    // Gives back the window and the focus, once.
    void restore() {
        QWidget* window = window_;
        window_ = nullptr;
        if (window == nullptr || !window->isVisible()) return;
        giveFocus(holders_);
        if (window->isActiveWindow()) return;
        new OnActivation(window, holders_, window->focusWidget());
        window->activateWindow();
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

    // Gives the focus once more when the window is next activated, then goes. A control the
    // program gave the focus to meanwhile (a run's Cancel, after the question that started it)
    // keeps it.
    class OnActivation : public QObject {
    public:
        OnActivation(QWidget* window, Holders holders, QWidget* given)
            : QObject(window), holders_(std::move(holders)), given_(given) {
            window->installEventFilter(this);
        }
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::WindowActivate) {
                watched->removeEventFilter(this);
                QWidget* now = static_cast<QWidget*>(watched)->focusWidget();
                if (now == given_ || !canTakeFocus(now)) giveFocus(holders_);
                deleteLater();
            }
            return false;
        }

    private:
        Holders holders_;
        QPointer<QWidget> given_;
    };

    QPointer<QWidget> window_;
    Holders holders_;
};

}  // namespace vesk::ui::qt
