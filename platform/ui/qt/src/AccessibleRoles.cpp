#include "ui/qt/AccessibleRoles.h"

#include "ui/qt/Labels.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace vesk::ui::qt {

namespace {

constexpr char kRoleProperty[] = "veskAccessibleRole";

// Qt's own combo box interface on Linux gives the entry shown as the combo's name, so a screen
// reader says "Cow" where the user needs "Animal Type". Here the name is the label (the accessible
// name, else the buddy label) and the entry shown is the value; the children and actions are
// those Qt's interface offers: the list of entries and, when editable, the text box.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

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
        if (index == 0) return QAccessible::queryAccessibleInterface(box()->view());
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

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

// A control in a role of the program's choosing, named as its class names it.
class RoleAccessible : public QAccessibleWidget {
public:
    RoleAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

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
        if (QAbstractButton* b = button_(); b && action == pressAction()) {
            b->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button_() const { return qobject_cast<QAbstractButton*>(widget()); }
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
    if (className == QLatin1String("QComboBox")) return new ComboBoxAccessible(static_cast<QComboBox*>(w));
    return nullptr;
}

}  // namespace

void installAccessibleInterfaces() {
    // Qt asks the factory installed last first.
    QAccessible::installFactory(programInterfaces);
}

void setAccessibleRole(QWidget* w, QAccessible::Role role) {
    installAccessibleInterfaces();
    w->setProperty(kRoleProperty, int(role));
    dropStaleInterface<RoleAccessible>(w);
}

void useComboBoxInterface(QComboBox* box) {
    installAccessibleInterfaces();
    dropStaleInterface<ComboBoxAccessible>(box);
}

}  // namespace vesk::ui::qt
