#pragma once
// The check that no control on a screen is narrower or shorter than its text: labels, buttons,
// check and option boxes, combo boxes and edit boxes are measured against what their font needs
// for the text they show (their current item for a combo box), and group boxes against their
// title. A control a layout squashed, a fixed width too small for a caption, a box that cuts
// its first digit: each comes back as one line naming the control, its size and what it needs.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QWidget>
#include <string>
#include <vector>

namespace vesk::ui::qt::testing {

// The text a push button draws and the room its style puts around it, without the style's
// smallest button width (a short caption on a narrow button is not clipped).
inline QSize pushButtonNeeds(const QPushButton* b) {
    const QFontMetrics fm = b->fontMetrics();
    QSize content = fm.size(Qt::TextShowMnemonic, b->text());
    if (!b->icon().isNull()) {
        content.rwidth() += b->iconSize().width() + (b->text().isEmpty() ? 0 : 4);
        content.setHeight(std::max(content.height(), b->iconSize().height()));
    }
    QStyleOptionButton opt;
    opt.initFrom(b);
    const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, b) +
                       2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
    return content + QSize(margin, margin);
}

// The width an edit box needs for its text, with the frame, margins and the cursor.
inline QSize lineEditNeeds(const QLineEdit* e) {
    const QFontMetrics fm = e->fontMetrics();
    const QMargins tm = e->textMargins();
    const QMargins cm = e->contentsMargins();
    const int w = fm.horizontalAdvance(e->text()) + 2 * 2 + 1 + tm.left() + tm.right() + cm.left() + cm.right();
    const int h = fm.height() + 2 * 1 + tm.top() + tm.bottom() + cm.top() + cm.bottom();
    if (!e->hasFrame()) return {w, h};
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
    return e->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, h), e);
}

// A combo box shows its current item beside the arrow; an editable one shows it in its edit box,
// which is measured for the width.
inline QSize comboNeeds(const QComboBox* c) {
    const QFontMetrics fm = c->fontMetrics();
    QSize content(fm.horizontalAdvance(c->currentText()), fm.height());
    if (!c->itemIcon(c->currentIndex()).isNull()) content.rwidth() += c->iconSize().width() + 4;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.frame = c->hasFrame();
    return c->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, content, c);
}

// What a control needs to show its whole text, or an invalid size for a control not measured.
inline QSize textNeeds(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() && !l->pixmap().isNull()) return l->sizeHint();
        if (l->text().isEmpty()) return {};
        if (l->wordWrap()) return {0, l->heightForWidth(l->width())};
        return l->sizeHint();
    }
    if (auto* b = qobject_cast<const QPushButton*>(w)) return pushButtonNeeds(b);
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->sizeHint();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable() ? QSize(0, comboNeeds(c).height()) : comboNeeds(c);
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        // The box of a spin box is measured with its owner; the box of a combo for its width only.
        if (qobject_cast<const QAbstractSpinBox*>(e->parentWidget())) return {};
        if (qobject_cast<const QComboBox*>(e->parentWidget())) return {lineEditNeeds(e).width(), 0};
        return lineEditNeeds(e);
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().isEmpty()) return {};
        return {g->minimumSizeHint().width(), 0};
    }
    return {};
}

inline QString describe(const QWidget* w) {
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    else if (auto* c = qobject_cast<const QComboBox*>(w)) text = c->currentText();
    else if (auto* e = qobject_cast<const QLineEdit*>(w)) text = e->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
    QString name = w->objectName();
    if (name.isEmpty() && w->parentWidget() && !w->parentWidget()->objectName().isEmpty())
        name = "in " + w->parentWidget()->objectName();
    return QString("%1 %2 \"%3\"").arg(w->metaObject()->className(), name, text.left(60));
}

// Every visible control under root that is narrower or shorter than its text needs, one line
// each; empty when every text fits.
inline std::vector<std::string> clippedControls(const QWidget* root) {
    std::vector<std::string> out;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        // Cells and their editors are the grid's affair; the tab bar scrolls its tabs.
        bool inView = false;
        for (const QWidget* p = w->parentWidget(); p != nullptr && p != root; p = p->parentWidget())
            if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTabBar*>(p)) inView = true;
        if (inView) continue;
        const QSize need = textNeeds(w);
        if (!need.isValid()) continue;
        if (w->width() < need.width() || w->height() < need.height())
            out.push_back(QString("%1 is %2x%3, needs %4x%5")
                              .arg(describe(w))
                              .arg(w->width())
                              .arg(w->height())
                              .arg(need.width())
                              .arg(need.height())
                              .toStdString());
    }
    return out;
}

// Sets every combo box under root to its longest item, so that a check sees the widest text a
// user can choose; lists that depend on the machine (font names) are named in leave. For
// screenshots and size checks only: the screen's presenter does not hear of it.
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
// each has scrolled to it; an empty rectangle when it is out of sight.
inline QRect reachableRect(QWidget* w, QWidget* root) {
    for (QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(p);
        if (area != nullptr && area->widget() != nullptr && area->widget()->isAncestorOf(w))
            area->ensureWidgetVisible(w, 0, 0);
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
    QRect seen(w->mapTo(root, QPoint(0, 0)), w->size());
    QRect clip = root->rect();
    for (QWidget* p = w->parentWidget(); p != nullptr && p != root; p = p->parentWidget())
        clip &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
    return clip.contains(seen);
}

}  // namespace vesk::ui::qt::testing
