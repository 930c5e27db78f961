#include "ui/qt/PageKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <utility>

namespace vesk::ui::qt {

namespace {

QTabWidget* tabsAroundFocus(QWidget* screen) {
    for (QWidget* w = QApplication::focusWidget(); w != nullptr && w != screen->parentWidget();
         w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) return tabs;
    return screen->findChild<QTabWidget*>();
}

// Every grid, a read-only one too, keeps Ctrl+Tab and Ctrl+Shift+Tab: there they leave the grid.
QWidget* gridAroundFocus() {
    for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget())
        if (w->inherits("vesk::grid::qt::GridWidget")) return w;
    return nullptr;
}

void turnPage(QWidget* screen, int step, const PageEntry& entry) {
    QTabWidget* tabs = tabsAroundFocus(screen);
    if (tabs == nullptr || !tabs->tabBar()->isEnabled() || tabs->count() == 0) return;
    const int n = tabs->count();
    for (int i = 1; i < n; ++i) {
        const int page = ((tabs->currentIndex() + step * i) % n + n) % n;
        if (!tabs->isTabVisible(page) || !tabs->isTabEnabled(page)) continue;
        tabs->setCurrentIndex(page);
        // The page is shown by now, and filled by a screen that fills it as it changes; a
        // keyboard left outside it would turn pages unheard, nothing said of the page reached.
        QWidget* shown = tabs->currentWidget();
        QWidget* focus = QApplication::focusWidget();
        if (shown == nullptr || (focus != nullptr && (focus == tabs->tabBar() || shown->isAncestorOf(focus)))) return;
        QWidget* to = entry ? entry(shown) : nullptr;
        if (to == nullptr) to = firstControlOf(shown);
        if (to != nullptr) to->setFocus(Qt::TabFocusReason);
        return;
    }
}

}  // namespace

QWidget* firstControlOf(QWidget* page, QWidget* after) {
    if (after == nullptr) after = page;
    for (QWidget* w = after->nextInFocusChain(); w != nullptr && w != after; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->focusProxy() == nullptr &&
            w->isVisibleTo(page) && w->isEnabled())
            return w;
    return nullptr;
}

void addPageKeys(QWidget* screen, PageEntry entry) {
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1}, {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
        // Shift+Tab arrives as Backtab, which the shortcuts also match to this one.
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}};
    for (const auto& [sequence, step] : keys) {
        auto* shortcut = new QShortcut(sequence, screen);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        const bool tab = sequence[0].key() == Qt::Key_Tab;
        QObject::connect(shortcut, &QShortcut::activated, screen, [screen, step = step, tab, entry] {
            if (QWidget* grid = tab ? gridAroundFocus() : nullptr) {
                QKeyEvent press(QEvent::KeyPress, step > 0 ? Qt::Key_Tab : Qt::Key_Backtab,
                                step > 0 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
                // Straight to the grid: through the application it would meet this shortcut again.
                static_cast<QObject*>(grid)->event(&press);
                if (press.isAccepted()) return;
            }
            turnPage(screen, step, entry);
        });
    }
}

}  // namespace vesk::ui::qt
