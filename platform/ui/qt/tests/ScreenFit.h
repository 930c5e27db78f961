#pragma once
// What the screen-fit tests add to the text check: whether a control can be brought into view
// through the scroll areas that hold it, and combo boxes shown at their longest choice.

#include <QComboBox>
#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStringList>
#include <QWidget>

namespace vesk::ui::qt::testing {

// Sets every combo box under root to its longest item, so that a check sees the widest text a
// user can choose (an editable box shows only its current text); lists that depend on the
// machine (font names) are named in leave. For screenshots and size checks only: the screen's
// presenter does not hear of it.
inline void showLongestItems(QWidget* root, const QStringList& leave = {}) {
    for (QComboBox* c : root->findChildren<QComboBox*>()) {
        if (c->count() == 0 || leave.contains(c->objectName())) continue;
        int longest = 0;
        for (int i = 1; i < c->count(); ++i)
            if (c->fontMetrics().horizontalAdvance(c->itemText(i)) >
                c->fontMetrics().horizontalAdvance(c->itemText(longest)))
                longest = i;
        const QSignalBlocker quiet(c);
        c->setCurrentIndex(longest);
    }
}

// Where a widget is seen through the scroll areas that hold it, in root's coordinates, after
// each has scrolled to show all of it (a scroll area's own scrolling to a widget shows only an
// edit box's text cursor); an empty rectangle when it is out of sight.
inline QRect reachableRect(QWidget* w, QWidget* root) {
    for (QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        if (area != nullptr && area->widget() != nullptr && area->widget()->isAncestorOf(w)) {
            const QPoint centre = w->mapTo(area->widget(), w->rect().center());
            area->ensureVisible(centre.x(), centre.y(), w->width() / 2 + 1, w->height() / 2 + 1);
        }
        if (p == root) break;
    }
    QRect seen(w->mapTo(root, QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p != nullptr && p != root; p = p->parentWidget())
        seen &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
    return seen & root->rect();
}

// The part of root that the widget's ancestors leave for it to be seen in (a scroll area's
// viewport, the window), in root's coordinates: a widget larger than this is seen in part at best.
inline QRect roomFor(const QWidget* w, const QWidget* root) {
    QRect room = root->rect();
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != root; p = p->parentWidget())
        room &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
    return room;
}

// Whether the widget is shown whole without scrolling: no scroll area between it and root has
// it out of view.
inline bool wholeInView(QWidget* w, QWidget* root) {
    const QRect seen(w->mapTo(root, QPoint(0, 0)), w->size());
    return roomFor(w, root).contains(seen);
}

}  // namespace vesk::ui::qt::testing
