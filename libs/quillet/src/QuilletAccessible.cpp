#include "QuilletAccessible.h"

#include <QAccessibleWidget>
#include <QLineEdit>

#include "quillet/Quillet.h"

namespace quillet {

namespace {

// The box as assistive tools read it: a spin button, named as the box is (its label), whose text
// is the number and whose description is the unit, which the box takes off its text while it is
// being edited. A screen reader then says name, number and unit on entering the box; it reads no
// spin button's text changes as typing, so the box's own rewrites of its text (the unit taken off
// on entry, the number formatted on leaving) are not read out before the box. Its selection is the
// box's: a screen reader says the number selected on entry and each selection the user makes.
class NumberBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    NumberBoxAccessible(QLineEdit* box, Quillet* owner)
        : QAccessibleWidget(box, QAccessible::SpinBox), owner_(owner) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return box()->text();
        if (t == QAccessible::Description) {
            const QString own = QAccessibleWidget::text(t);
            if (owner_ == nullptr || owner_->Units().trimmed().isEmpty()) return own;
            return own.isEmpty() ? owner_->Units().trimmed() : owner_->Units().trimmed() + ". " + own;
        }
        return QAccessibleWidget::text(t);
    }
    // While the box is written unheard (beingFilled), it is no object to be told of: Qt then sends
    // none of that write's text, caret and selection events (a screen's fill would flood a screen
    // reader with them).
    bool isValid() const override { return QAccessibleWidget::isValid() && !beingFilled(box()); }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !box()->isReadOnly();
        s.readOnly = box()->isReadOnly();
        return s;
    }

    QString text(int startOffset, int endOffset) const override {
        const QString t = box()->text();
        if (endOffset < 0 || endOffset > t.size()) endOffset = int(t.size());
        if (startOffset < 0 || startOffset >= endOffset) return {};
        return t.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(box()->text().size()); }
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
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // One run without attributes over the whole text: a run given as empty makes a screen reader
    // leave out the last character of a line it reads.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
    Quillet* owner_;
};

QAccessibleInterface* numberBoxInterface(const QString& className, QObject* object) {
    // Asked by the box's own class name, before any factory is asked about line edits.
    if (className != QLatin1String("quillet::NumberBox")) return nullptr;
    auto* box = qobject_cast<QLineEdit*>(object);
    if (box == nullptr) return nullptr;
    auto* owner = qobject_cast<Quillet*>(box->parentWidget());
    if (owner == nullptr || owner->txtValue() != box) return nullptr;
    return new NumberBoxAccessible(box, owner);
}

}  // namespace

void renewNumberBoxAccessible(QLineEdit* box) {
    if (!QAccessible::isActive()) return;
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(box))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void installNumberBoxAccessible() {
    // Qt keeps each factory once, however often it is installed.
    QAccessible::installFactory(numberBoxInterface);
}

}  // namespace quillet
