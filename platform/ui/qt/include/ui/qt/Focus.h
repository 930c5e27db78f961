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
// meanwhile) the nearest of its holders that takes the focus, gets the focus.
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
        if (window_ == nullptr || !window_->isVisible()) return;
        window_->activateWindow();
        for (const QPointer<QWidget>& w : holders_) {
            if (w == nullptr || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) continue;
            w->setFocus(Qt::OtherFocusReason);
            break;
        }
        window_ = nullptr;
    }

private:
    QPointer<QWidget> window_;
    std::vector<QPointer<QWidget>> holders_;
};

}  // namespace vesk::ui::qt
