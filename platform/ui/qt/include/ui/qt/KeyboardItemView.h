#pragma once
// Lists and trees that tell assistive tools of their current item only while they have the keyboard.

#include <QAbstractItemView>
#include <QListWidget>

namespace vesk::ui::qt {

// Qt's lists and trees tell assistive tools that their new current item has the focus whether or
// not they have the keyboard. A screen fills its lists and marks their current entries as it is
// shown or changed (a list refilled after Delete on a Summary Results slot, a page filled while
// it is not shown): told then, a screen reader would leave the control that has the keyboard for
// an item of a list the user is not in, or of a page not shown. Without the keyboard the view
// only repaints the items (a tree that shows the focus on whole rows, its current cells); with
// it, Qt tells of the move.
template <class View>
class KeyboardItemView : public View {
public:
    using View::View;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        if (this->hasFocus())
            View::currentChanged(current, previous);
        else
            QAbstractItemView::currentChanged(current, previous);
    }
};

// The program's list widget.
using ListWidget = KeyboardItemView<QListWidget>;

}  // namespace vesk::ui::qt
