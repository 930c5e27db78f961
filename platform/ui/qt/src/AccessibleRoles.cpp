#include "ui/qt/AccessibleRoles.h"

#include "ui/qt/Labels.h"

#include "BusEvents.h"
#include "Guarded.h"
#include "ItemViewAccessible.h"
#include "Untold.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace vesk::ui::qt {

namespace {

constexpr char kRoleProperty[] = "veskAccessibleRole";
constexpr char kAsideProperty[] = "veskKeptAside";
constexpr char kNameAsTextProperty[] = "veskNameAsText";
constexpr char kEntryAnnouncedProperty[] = "veskEntryAnnounced";
constexpr char kReadOnlyTextProperty[] = "veskReadOnlyText";
constexpr char kUnavailableMenusToldProperty[] = "veskUnavailableMenusTold";
constexpr char kTurnOnArrivalToldProperty[] = "veskTurnOnArrivalTold";
constexpr char kFocusSelectionQuietProperty[] = "veskFocusSelectionQuiet";
constexpr char kUnavailableProperty[] = "veskUnavailable";

// A text as assistive tools read it. Its one run of attributes (it has none) spans the whole text:
// a run given as empty, as Qt gives a line edit's, makes a screen reader leave out the text's last
// character.
class ShownText : public QAccessibleTextInterface {
public:
    virtual QString wholeText() const = 0;

    QString text(int startOffset, int endOffset) const override {
        const QString t = wholeText();
        if (endOffset < 0 || endOffset > t.size()) endOffset = int(t.size());
        if (startOffset < 0 || startOffset >= endOffset) return {};
        return t.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(wholeText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
};

// A read-only text, all of it selected, with no caret: what a screen reader speaks as new text
// coming in on the control it is on.
class WholeTextSelected : public ShownText {
public:
    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = index == 0 ? characterCount() : 0;
    }
    int selectionCount() const override { return characterCount() > 0 ? 1 : 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
};

// The selection a text box makes and drops by itself as the keyboard comes and goes: all its text
// selected as it is entered by Tab, Shift+Tab or an access key, none as it is left. Made untold just
// before the box would make it, so a screen reader says the box, its text and its selection once, as
// the box takes the keyboard, and nothing ("Text unselected") as the keyboard moves on. An editable
// combo box hands its focus to its text box past Qt's event filters: it is watched on the combo.
class QuietFocusSelection : public QObject {
public:
    explicit QuietFocusSelection(QWidget* watched) : QObject(watched), watched_(watched) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != watched_.get() || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
            return false;
        QLineEdit* box = boxOf(watched_);
        if (box == nullptr) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (event->type() == QEvent::FocusIn) {
            const bool selectsAll =
                reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
            // A box shown as read-only text is entered unselected (EnteredUnselected).
            const bool shownAsText = box->isReadOnly() && box->property(kReadOnlyTextProperty).toBool();
            if (selectsAll && !shownAsText && !box->hasSelectedText() && box->inputMask().isEmpty()) {
                const UntoldChanges quiet(box);
                box->selectAll();
            }
        } else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && box->hasSelectedText()) {
            const UntoldChanges quiet(box);
            box->deselect();
        }
        return false;
    }

private:
    static QLineEdit* boxOf(QWidget* w) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
        return qobject_cast<QLineEdit*>(w);
    }
    Guarded<QWidget> watched_;
};

// Once per box, however often its interface is made. A combo box's text box may be asked for its
// interface before the combo has taken it as its own.
void quietFocusSelection(QLineEdit* box) {
    auto* combo = qobject_cast<QComboBox*>(box->parentWidget());
    QWidget* watched = combo != nullptr ? static_cast<QWidget*>(combo) : box;
    if (watched->property(kFocusSelectionQuietProperty).toBool()) return;
    watched->setProperty(kFocusSelectionQuietProperty, true);
    watched->installEventFilter(new QuietFocusSelection(watched));
}

// A line edit, editable or read-only: its text with the caret and the selection, and for an
// editable box the edits an assistive tool asks for, made as typing makes them (the box's checks
// apply and the screen hears of the new text as of the user's). Qt's own interface gives the text's
// one run of attributes as empty, which makes a screen reader leave out the text's last character.
class TextBoxAccessible : public QAccessibleWidget, public ShownText, public QAccessibleEditableTextInterface {
public:
    explicit TextBoxAccessible(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {
        quietFocusSelection(box);
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface && !box()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // While the program changes the box on its own it is no object to be told of (Untold.h).
    bool isValid() const override { return QAccessibleWidget::isValid() && !untold(box()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            if (box()->echoMode() == QLineEdit::Normal) return box()->text();
            if (box()->echoMode() != QLineEdit::NoEcho) return QString(box()->text().size(), u'*');
            return {};
        }
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Description && s.isEmpty()) s = box()->placeholderText();
        return s;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = box()->isReadOnly();
        s.editable = !box()->isReadOnly();
        s.passwordEdit = box()->echoMode() != QLineEdit::Normal;
        s.selectableText = true;
        return s;
    }
    // A hidden text is not given out.
    QString wholeText() const override { return box()->echoMode() == QLineEdit::Normal ? box()->text() : QString(); }
    int offsetAtPoint(const QPoint& point) const override {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }

    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (index != 0 || !box()->hasSelectedText()) return;
        *startOffset = box()->selectionStart();
        *endOffset = box()->selectionEnd();
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int index) override {
        if (index == 0) box()->deselect();
    }
    void setSelection(int index, int startOffset, int endOffset) override {
        if (index == 0) box()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    void deleteText(int startOffset, int endOffset) override {
        if (!select(startOffset, endOffset) || !box()->hasSelectedText()) return;
        box()->del();
    }
    void insertText(int offset, const QString& text) override {
        if (select(offset, offset)) box()->insert(text);
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (select(startOffset, endOffset)) box()->insert(text);
    }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
    // Selects from `start` to `end` (the caret there when they meet), as the user would before
    // typing; false for a read-only box or offsets outside the text.
    bool select(int start, int end) const {
        const int size = int(box()->text().size());
        if (box()->isReadOnly() || start < 0 || end < start || end > size) return false;
        if (start == end)
            box()->setCursorPosition(start);
        else
            box()->setSelection(start, end - start);
        return true;
    }
};

// Hands a read-only box its focus as given by the program rather than by Tab or an access key, the
// ways in on which a line edit selects all its text.
class EnteredUnselected : public QObject {
public:
    explicit EnteredUnselected(QLineEdit* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_ || event->type() != QEvent::FocusIn || !box_->isReadOnly()) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason)
            return false;
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(box_, &plain);
        return true;
    }

private:
    QLineEdit* box_;
};

// Qt's own combo box interface on Linux gives the entry shown as the combo's name, so a screen
// reader says "Cow" where the user needs "Animal Type". Here the name is the label (the accessible
// name, else the buddy label) and the entry shown is the value and the combo's text, which is how
// the bridge to the bus carries it (it has no text value for a combo); the list of entries has the
// entry shown selected. The children and actions are those Qt's interface offers: the list of
// entries and, when editable, the text box.
class ComboBoxAccessible : public QAccessibleWidget, public WholeTextSelected {
public:
    explicit ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {
        followCurrentEntry(box);
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    bool isValid() const override { return QAccessibleWidget::isValid() && !untold(box()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return box()->currentText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view() != nullptr && box()->view()->isVisible();
        s.editable = box()->isEditable();
        return s;
    }
    int childCount() const override { return box()->isEditable() && box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) {
            // The screens refill their combos with signals held back: the list is brought in line
            // with the entry shown whenever it is read.
            selectCurrentEntry(box());
            return QAccessible::queryAccessibleInterface(box()->view());
        }
        if (index == 1 && box()->isEditable() && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        if (c == nullptr) return -1;
        if (c->object() == box()->view()) return 0;
        if (box()->isEditable() && c->object() == box()->lineEdit()) return 1;
        return -1;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (box()->view() && box()->view()->isVisible())
                box()->hidePopup();
            else
                box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    // The entry shown, read as text, whole and selected, as the box shows it highlighted: a screen
    // reader reads a new entry that comes in selected (an entry chosen), where it would take new
    // text alone for an edit nobody typed and say nothing. There is no caret to move.
    QString wholeText() const override { return box()->currentText(); }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    // Keeps the list's selection on the entry shown as it changes, and announces a new entry as
    // the combo's new text (Qt's own announcement names the combo again and points at no entry).
    // The old entry's removal is not announced: a screen reader hears a selected text removed as
    // "selection deleted", said before the new entry. Once per combo, however often its interface
    // is made.
    static void followCurrentEntry(QComboBox* box) {
        if (box->property(kFollowedProperty).toBool()) return;
        box->setProperty(kFollowedProperty, true);
        selectCurrentEntry(box);
        // The drop-down list takes the keyboard as it opens, with the entry shown current.
        if (box->view() != nullptr) announceCurrentEntryOnEntry(box->view());
        QObject::connect(box, &QComboBox::currentIndexChanged, box,
                         [box, shown = box->currentText()]() mutable {
                             const QString now = box->currentText();
                             const bool changed = now != shown;
                             shown = now;
                             // An entry the program sets untold is brought into the list as the
                             // list is read.
                             if (untold(box)) return;
                             selectCurrentEntry(box);
                             if (!changed || now.isEmpty()) return;
                             QAccessibleTextInsertEvent event(box, 0, now);
                             QAccessible::updateAccessibility(&event);
                         });
    }
    static void selectCurrentEntry(QComboBox* box) {
        QAbstractItemView* list = box->view();
        if (list == nullptr || list->selectionModel() == nullptr || list->isVisible()) return;
        const QModelIndex entry =
            box->model()->index(box->currentIndex(), box->modelColumn(), box->rootModelIndex());
        const QModelIndexList selected = list->selectionModel()->selectedIndexes();
        if (selected.size() == (entry.isValid() ? 1 : 0) && (!entry.isValid() || selected.front() == entry))
            return;
        // Selected, not made current: a list's new current entry is announced as having the focus,
        // which stays with the combo.
        if (entry.isValid())
            list->selectionModel()->select(entry, QItemSelectionModel::ClearAndSelect);
        else
            list->selectionModel()->clear();
    }
    static constexpr char kFollowedProperty[] = "veskComboFollowed";
};

// A control in a role of the program's choosing, named as its class names it. One whose name
// changes as it is used reads its caption as its text, all of it selected, so that a new caption
// can be told as that text coming in.
class RoleAccessible : public QAccessibleWidget, public WholeTextSelected {
public:
    RoleAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    bool isValid() const override { return QAccessibleWidget::isValid() && !untold(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface && widget()->property(kNameAsTextProperty).toBool())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString wholeText() const override { return caption(); }

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty()) {
            if (auto* label = qobject_cast<QLabel*>(widget()))
                s = captionText(label->text());
            else if (auto* button = button_())
                s = captionText(button->text());
        }
        return s;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (widget()->property(kAsideProperty).toBool()) s.invisible = true;
        if (widget()->property(kUnavailableProperty).toBool()) s.disabled = true;
        // A button shown held down (the current one of a set) is pressed, not ticked.
        if (QAbstractButton* b = button_(); b && b->isCheckable()) s.pressed = b->isChecked();
        return s;
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (button_()) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& action) override {
        if (widget()->property(kUnavailableProperty).toBool()) return;
        if (QAbstractButton* b = button_(); b && action == pressAction()) {
            b->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button_() const { return qobject_cast<QAbstractButton*>(widget()); }
    QString caption() const {
        if (auto* label = qobject_cast<QLabel*>(widget())) return captionText(label->text());
        if (QAbstractButton* b = button_()) return captionText(b->text());
        return {};
    }
};

// A tab control hands its focus to its tabs and is never a Tab stop itself: Qt's interface calls
// it focusable, and focused while its tabs are.
class TabWidgetAccessible : public QAccessibleWidget {
public:
    explicit TabWidgetAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Client) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        s.focused = false;
        return s;
    }
};

// A stack of pages as a plain container, which screen readers pass over (Qt tells it as a layered
// pane, which they say by its role alone before the page). The page shown is its first child: a
// screen reader that starts by looking for the first focused object of the window finds the
// shown page's before a hidden page's (the current tab of a hidden tab control calls itself
// focused).
class StackAccessible : public QAccessibleWidget {
public:
    explicit StackAccessible(QStackedWidget* stack) : QAccessibleWidget(stack, QAccessible::Client) {}

    int childCount() const override { return stack()->count(); }
    QAccessibleInterface* child(int index) const override {
        QWidget* page = stack()->widget(stackIndex(index));
        return page ? QAccessible::queryAccessibleInterface(page) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        const int at = c && c->object() && c->object()->isWidgetType() ? stack()->indexOf(static_cast<QWidget*>(c->object())) : -1;
        if (at < 0) return -1;
        const int current = stack()->currentIndex();
        return current < 0 || at > current ? at : at == current ? 0 : at + 1;
    }

private:
    QStackedWidget* stack() const { return static_cast<QStackedWidget*>(widget()); }
    // The stack's index of child `index`.
    int stackIndex(int index) const {
        const int current = stack()->currentIndex();
        if (index < 0 || index >= stack()->count()) return -1;
        if (current < 0 || index > current) return index;
        return index == 0 ? current : index - 1;
    }
};

// Qt keeps an object's interface once made, and may make it as the control is built (when an
// assistive tool listens): one made before the program's interfaces applied is dropped, so the
// next reading makes it anew.
template <class Wanted>
void dropStaleInterface(QWidget* w) {
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w);
    if (made != nullptr && dynamic_cast<Wanted*>(made) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

QAccessibleInterface* programInterfaces(const QString& className, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (w == nullptr) return nullptr;
    const QVariant role = w->property(kRoleProperty);
    if (role.isValid()) return new RoleAccessible(w, static_cast<QAccessible::Role>(role.toInt()));
    // Every text box but a spin box's, which Qt reads through the spin box.
    if (className == QLatin1String("QLineEdit") && w->objectName() != QLatin1String("qt_spinbox_lineedit"))
        return new TextBoxAccessible(static_cast<QLineEdit*>(w));
    if (className == QLatin1String("QComboBox")) return new ComboBoxAccessible(static_cast<QComboBox*>(w));
    if (className == QLatin1String("QTabWidget")) return new TabWidgetAccessible(w);
    if (className == QLatin1String("QStackedWidget")) return new StackAccessible(static_cast<QStackedWidget*>(w));
    // The program's own lists and trees; Qt's dialogs and combo boxes use the plain views.
    if (className == QLatin1String("QListWidget") || className == QLatin1String("QTreeWidget"))
        return new ItemViewAccessible(static_cast<QAbstractItemView*>(w));
    return nullptr;
}

// Tells assistive tools of a list's or tree's current entry once the view itself has been
// announced on taking the keyboard: Qt announces the view last, and a screen reader then says the
// view (a list and how many entries it has, a tree by its name) but not the entry the keys will
// act on. A list that gives the focus to its entry rather than keeping it is said with that entry
// already: told again, the entry would be said twice. Not so an entry the user ticks: the list is
// said with the entry's name alone, so the entry is told with its state.
class CurrentEntryOnEntry : public QObject {
public:
    explicit CurrentEntryOnEntry(QAbstractItemView* view) : QObject(view), view_(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view_.get() && event->type() == QEvent::FocusIn && QAccessible::isActive())
            QMetaObject::invokeMethod(this, &CurrentEntryOnEntry::announce, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    void announce() {
        if (view_ == nullptr || !view_->hasFocus() || !view_->currentIndex().isValid()) return;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view_);
        if (iface == nullptr) return;
        // The program's lists and trees give their current entry as the focus; a view read
        // through Qt's own interface, by its row and column.
        QAccessibleInterface* entry = iface->focusChild();
        if (iface->role() == QAccessible::List && !iface->state().focused && !(entry && entry->state().checkable))
            return;
        if (QAccessibleTableInterface* table = iface->tableInterface(); entry == nullptr && table != nullptr)
            entry = table->cellAt(view_->currentIndex().row(), view_->currentIndex().column());
        const int child = entry ? iface->indexOfChild(entry) : -1;
        if (child < 0) return;
        QAccessibleEvent focus(view_, QAccessible::Focus);
        focus.setChild(child);
        QAccessible::updateAccessibility(&focus);
    }

    Guarded<QAbstractItemView> view_;
};

// Tells assistive tools of a menu the keyboard reaches on the menu bar while the menu is
// unavailable: Qt tells only of a menu it can open, so an access key to an unavailable menu would
// be met with silence. The menu is told as having the focus, with its state: unavailable.
class UnavailableMenuTold : public QObject {
public:
    explicit UnavailableMenuTold(QMenuBar* bar) : QObject(bar), bar_(bar) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != bar_.get()) return false;
        switch (event->type()) {
            case QEvent::Shortcut:
            case QEvent::KeyPress:
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                // Looked at once the bar has dealt with the event.
                QMetaObject::invokeMethod(this, &UnavailableMenuTold::tell, Qt::QueuedConnection);
                break;
            default:
                break;
        }
        return false;
    }

private:
    void tell() {
        QMenuBar* bar = bar_;
        if (bar == nullptr) return;
        QAction* current = bar->hasFocus() ? bar->activeAction() : nullptr;
        if (current == told_) return;
        told_ = current;
        if (current == nullptr || current->isEnabled() || !QAccessible::isActive()) return;
        QAccessibleEvent focus(bar, QAccessible::Focus);
        focus.setChild(int(bar->actions().indexOf(current)));
        QAccessible::updateAccessibility(&focus);
    }

    Guarded<QMenuBar> bar_;
    QPointer<QAction> told_;
};

// Tells assistive tools of a page the program turns to while the keyboard has just come to the
// tab bar (a menu that shows a screen on a given page) as the bar having the focus, on that page.
// Qt tells the new tab alone as focused, which a screen reader says without the screen it is on,
// so the user would not hear which screen the keyboard came into. A page the user turns (keys,
// clicks) is told as Qt tells it, by its tab.
class TurnOnArrivalTold : public QObject {
public:
    explicit TurnOnArrivalTold(QTabBar* bar) : QObject(bar), bar_(bar) {
        bar->installEventFilter(this);
        connect(bar, &QTabBar::currentChanged, this, &TurnOnArrivalTold::turned);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != bar_.get()) return false;
        switch (event->type()) {
            case QEvent::FocusIn:
                arriving_ = true;
                break;
            case QEvent::KeyPress:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::Wheel:
                arriving_ = false;
                break;
            default:
                break;
        }
        return false;
    }

private:
    // Qt has told the new tab as focused by now: the bar, told after it, is what the keyboard is on.
    void turned() {
        QTabBar* bar = bar_;
        if (bar == nullptr || !arriving_ || !bar->hasFocus() || !QAccessible::isActive()) return;
        QAccessibleEvent focus(bar, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }

    Guarded<QTabBar> bar_;
    bool arriving_ = false;
};

}  // namespace

void tellUnavailableMenus(QMenuBar* bar) {
    if (bar->property(kUnavailableMenusToldProperty).toBool()) return;
    bar->setProperty(kUnavailableMenusToldProperty, true);
    bar->installEventFilter(new UnavailableMenuTold(bar));
}

void announceCurrentEntryOnEntry(QAbstractItemView* view) {
    if (view->property(kEntryAnnouncedProperty).toBool()) return;
    view->setProperty(kEntryAnnouncedProperty, true);
    view->installEventFilter(new CurrentEntryOnEntry(view));
}

void installAccessibleInterfaces() {
    // Qt asks the factory installed last first.
    QAccessible::installFactory(programInterfaces);
}

void setAccessibleRole(QWidget* w, QAccessible::Role role) {
    installAccessibleInterfaces();
    w->setProperty(kRoleProperty, int(role));
    dropStaleInterface<RoleAccessible>(w);
}

void nameAsPage(QWidget* page, const QString& name) {
    setAccessibleRole(page, QAccessible::PropertyPage);
    page->setAccessibleName(name);
}

void namePagesByTheirTabs(QTabWidget* tabs) {
    installAccessibleInterfaces();
    // The stack that holds the pages, also where Qt made its interface first.
    if (auto* stack = tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        dropStaleInterface<StackAccessible>(stack);
    for (int i = 0; i < tabs->count(); ++i) nameAsPage(tabs->widget(i), captionText(tabs->tabText(i)));
    if (QTabBar* bar = tabs->tabBar(); !bar->property(kTurnOnArrivalToldProperty).toBool()) {
        bar->setProperty(kTurnOnArrivalToldProperty, true);
        new TurnOnArrivalTold(bar);
    }
}

void tellNameChanges(QWidget* w) {
    w->setProperty(kNameAsTextProperty, true);
}

void setToldAccessibleName(QWidget* w, const QString& name) {
    // Qt tells every name set, the same one too.
    if (name == w->accessibleName()) return;
    w->setAccessibleName(name);
    if (!w->hasFocus() || !QAccessible::isActive()) return;
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    QAccessibleTextInterface* t = i ? i->textInterface() : nullptr;
    if (t == nullptr || t->characterCount() == 0) return;
    // Qt's bridge sends a name change without the name, which Orca cannot say.
    QAccessibleTextInsertEvent event(w, 0, t->text(0, t->characterCount()));
    QAccessible::updateAccessibility(&event);
}

void setAccessibleUnavailable(QWidget* w, bool unavailable) {
    if (w->property(kUnavailableProperty).toBool() == unavailable) return;
    w->setProperty(kUnavailableProperty, unavailable);
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(w, changed);
    QAccessible::updateAccessibility(&event);
}

void setToldAccessibleDescription(QWidget* w, const QString& description) {
    const QString old = w->accessibleDescription();
    w->setAccessibleDescription(description);
    if (description == old || !w->hasFocus()) return;
    sayAsDescription(QAccessible::queryAccessibleInterface(w), description);
}

void sayAsDescription(QAccessibleInterface* object, const QString& text) {
    if (object == nullptr || text.isEmpty() || !QAccessible::isActive()) return;
    sendObjectEvent(object, QStringLiteral("PropertyChange"), QStringLiteral("accessible-description"), 0, text);
}

void keepAsideFromAssistiveTools(QLabel* label, const QString& name) {
    installAccessibleInterfaces();
    // A label with a name of its own does not announce its new texts.
    label->setAccessibleName(name);
    label->setProperty(kAsideProperty, true);
    label->setProperty(kRoleProperty, int(QAccessible::StaticText));
    dropStaleInterface<RoleAccessible>(label);
}

void showAsReadOnlyText(QLineEdit* box) {
    installAccessibleInterfaces();
    box->setReadOnly(true);
    if (box->property(kReadOnlyTextProperty).toBool()) return;
    box->setProperty(kReadOnlyTextProperty, true);
    box->installEventFilter(new EnteredUnselected(box));
    dropStaleInterface<TextBoxAccessible>(box);
}

void fillUntold(QWidget* screen, const std::function<void()>& fill) {
    QList<QWidget*> controls = screen->findChildren<QWidget*>();
    controls.prepend(screen);
    const UntoldChanges quiet(controls);
    fill();
}

void useComboBoxInterface(QComboBox* box) {
    installAccessibleInterfaces();
    dropStaleInterface<ComboBoxAccessible>(box);
}

}  // namespace vesk::ui::qt
