#pragma once
// What assistive tools are told of controls whose own Qt interfaces tell it wrongly: a combo box
// named by its label rather than by the entry it shows, lists and trees whose current item is
// focused whether or not they have the keyboard, controls that play a role other than their
// class's (a status line, a window, a slot that is a button, not a tick box), and text boxes, whose
// text Qt gives with its last character cut off the run of attributes a screen reader reads it by.

#include <QAccessible>

#include <functional>

class QAbstractItemView;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QString;
class QTabWidget;
class QWidget;

namespace vesk::ui::qt {

// Puts the program's accessible interfaces in front of Qt's own. Idempotent; call it once the
// application object exists and before assistive tools first read the controls (the naming
// helpers in Labels.h call it). A list or tree widget's current item is then focused only while
// the list or tree has the keyboard: a screen reader that looks for the focus as it starts would
// otherwise speak the item while the keys are elsewhere. A stack of pages (QStackedWidget) is a
// plain container, which screen readers pass over (Qt tells it as a layered pane, which they say
// by its role alone before the page), with the page shown as its first child. Every text box, the
// program's own and those of Qt's dialogs (an input box, a file dialog's file name), is read whole
// in one run of attributes; the selection a box makes by itself as the keyboard comes in (all its
// text, by Tab or an access key) and drops as it leaves is not told, so a screen reader says the
// box and its text once, selected, and nothing as the keyboard moves on.
// An entry of a list or tree that the user ticks (Qt::ItemIsUserCheckable) is a check box with its
// state, its tick or untick told.
void installAccessibleInterfaces();

// The role assistive tools are given for `w`; its name stays its accessible name, else its caption
// (a label's text, a button's caption). Set it before the control is first read.
void setAccessibleRole(QWidget* w, QAccessible::Role role);

// `w`, given its role by setAccessibleRole, is told to assistive tools as unavailable while it stays
// enabled, and does nothing they ask of it: a control that keeps the keyboard where it can do no
// more (Qt takes the keyboard off a disabled control). The change is told.
void setAccessibleUnavailable(QWidget* w, bool unavailable);

// `w`, given its role by setAccessibleRole, reads its caption as its text, all of it selected;
// setToldAccessibleName then tells a new name, while `w` has the keyboard, as its caption coming
// in, which a screen reader says of the control it is on (it says nothing for a bare name change).
// Set the caption first.
void tellNameChanges(QWidget* w);
void setToldAccessibleName(QWidget* w, const QString& name);

// Sets `w`'s description; while `w` has the keyboard a new one is told to assistive tools with its
// text, so a screen reader says it on the control it is on (Qt's bridge tells a description change
// without the text, which Orca cannot say). A screen reader also says the description as the
// keyboard comes to `w`.
void setToldAccessibleDescription(QWidget* w, const QString& description);

// Says `text` to assistive tools as a new description of `object`, the control (or a part of one,
// such as a grid's cell) that has the keyboard: a screen reader says it there and then, again on
// each call, whatever description `object` gives when asked.
void sayAsDescription(QAccessibleInterface* object, const QString& text);

// A label that repeats what another control already tells (a screen's copy of the status bar's
// line): assistive tools are told it is not shown and hear none of its changes; `name` is what it
// is, for tools that list hidden controls.
void keepAsideFromAssistiveTools(QLabel* label, const QString& name);

// `page` is told as a page named `name`, the container of the controls on it, so a screen reader
// says the name once as the keyboard enters one of them from outside the page (Qt tells a plain
// widget as a nameless filler, which screen readers pass over).
void nameAsPage(QWidget* page, const QString& name);

// Each page of `tabs` is told as a page named by its tab (nameAsPage). Call it once the tabs are
// added. A page the program turns to as the keyboard comes to the tabs (a menu that shows a screen
// on a given page) is told with the tab bar having the focus, so a screen reader says the screen
// the tabs are on, as it does when the keyboard comes to tabs already on that page; a page the user
// turns to is said by its tab alone.
void namePagesByTheirTabs(QTabWidget* tabs);

// Makes `box` read-only, a text the user reads (a file's name or folder) and cannot change: it is
// entered, by Tab or an access key, without its text selected, as there is nothing to type over,
// and a screen reader says its name and its whole text once, with no selection made on the way in
// and undone on the way out. The user can still select and copy the text.
void showAsReadOnlyText(QLineEdit* box);

// Makes sure assistive tools read `box` through the program's combo box interface, also where Qt
// made its own before the program's were installed.
void useComboBoxInterface(QComboBox* box);

// Runs `fill`, the program's own writes to the controls of `screen` (its fill from the records),
// untold: its text boxes, drop-down lists and named buttons tell assistive tools nothing of what the
// fill changes, as a number box tells nothing of the program's writes, so a screen filled as it is
// shown does not keep a screen reader working through a flood of changes before it says where the
// keyboard is. What the user does, and a name told as it changes (setToldAccessibleName) outside a
// fill, is told.
void fillUntold(QWidget* screen, const std::function<void()>& fill);

// A menu of `bar` that the keyboard reaches (by its access key, or the arrows along the bar) while
// it is unavailable is told to assistive tools as having the focus, so a screen reader says it is
// unavailable (Qt tells only of the menus it can open, and the key would be met with silence).
void tellUnavailableMenus(QMenuBar* bar);

// Has assistive tools told of a list's or tree's current entry each time the view takes the
// keyboard, after the view itself (Qt tells only of the view, and of the entry when it moves). A
// list read through the program's interface, where the entry has the focus and not the list, is
// read with its focused entry as the list is told: nothing more is told of it, unless the entry is
// one the user ticks, whose state the list is not read with.
void announceCurrentEntryOnEntry(QAbstractItemView* view);

}  // namespace vesk::ui::qt
