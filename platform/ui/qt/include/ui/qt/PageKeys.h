#pragma once
// Ctrl+PgDn / Ctrl+PgUp and Ctrl+Tab / Ctrl+Shift+Tab turn the page of a tabbed screen from any
// of its controls, also from a list box that would otherwise take the keys for itself.

class QWidget;

namespace vesk::ui::qt {

// Installs the four keys on a screen. They turn the pages of the tab control nearest around the
// focus (the screen's first one where the focus is in none), skipping hidden and disabled pages
// and going round from the last page to the first; a tab control whose tab bar is disabled keeps
// its page. The page changes as a click on its tab changes it. In an editable grid Ctrl+Tab and
// Ctrl+Shift+Tab go to the grid first (there they leave it); only keys it passes on turn the page.
void addPageKeys(QWidget* screen);

}  // namespace vesk::ui::qt
