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

// The editable grids keep Ctrl+Tab and Ctrl+Shift+Tab: there they leave the grid.
QWidget* gridAroundFocus() {
    for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget())
        if (w->inherits("vesk::grid::qt::GridWidget")) return w;
    return nullptr;
}

void turnPage(QWidget* screen, int step) {
    QTabWidget* tabs = tabsAroundFocus(screen);
    if (tabs == nullptr || !tabs->tabBar()->isEnabled() || tabs->count() == 0) return;
    const int n = tabs->count();
    for (int i = 1; i < n; ++i) {
        const int page = ((tabs->currentIndex() + step * i) % n + n) % n;
        if (tabs->isTabVisible(page) && tabs->isTabEnabled(page)) {
            tabs->setCurrentIndex(page);
            return;
        }
    }
}

}  // namespace

void addPageKeys(QWidget* screen) {
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1}, {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
        // Shift+Tab arrives as Backtab, which the shortcuts also match to this one.
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}};
    for (const auto& [sequence, step] : keys) {
        auto* shortcut = new QShortcut(sequence, screen);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        const bool tab = sequence[0].key() == Qt::Key_Tab;
        QObject::connect(shortcut, &QShortcut::activated, screen, [screen, step = step, tab] {
            if (QWidget* grid = tab ? gridAroundFocus() : nullptr) {
                QKeyEvent press(QEvent::KeyPress, step > 0 ? Qt::Key_Tab : Qt::Key_Backtab,
                                step > 0 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
                // Straight to the grid: through the application it would meet this shortcut again.
                static_cast<QObject*>(grid)->event(&press);
                if (press.isAccepted()) return;
            }
            turnPage(screen, step);
        });
    }
}

}  // namespace vesk::ui::qt
