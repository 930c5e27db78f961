#pragma once
// Ctrl+PgDn / Ctrl+PgUp and Ctrl+Tab / Ctrl+Shift+Tab turn the page of a tabbed screen from any
// of its controls, also from a list box that would otherwise take the keys for itself.

#include <functional>

class QWidget;

namespace vesk::ui::qt {

// The control a page is entered at (nullptr: none of the screen's choosing).
using PageEntry = std::function<QWidget*(QWidget* page)>;

// Installs the four keys on a screen. They turn the pages of the tab control nearest around the
// focus (the screen's first one where the focus is in none), skipping hidden and disabled pages
// and going round from the last page to the first; a tab control whose tab bar is disabled keeps
// its page. The page changes as a click on its tab changes it. In a grid (read-only ones too)
// Ctrl+Tab and Ctrl+Shift+Tab go to the grid first (there they leave it); only keys it passes on
// turn the page.
// A page turned from a control outside the tab control takes the keyboard, as a page turned from
// one of its own controls does: at `entry`'s control, else at the first its focus order offers
// that is shown and enabled. On the tab bar the keyboard stays.
void addPageKeys(QWidget* screen, PageEntry entry = {});

// The first control of `page` in the focus order after `after` (the page itself when none) that
// takes Tab and is shown and enabled.
QWidget* firstControlOf(QWidget* page, QWidget* after = nullptr);

}  // namespace vesk::ui::qt
