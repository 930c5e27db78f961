#include "ui/qt/Labels.h"

#include "ui/qt/AccessibleRoles.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QWidget>

namespace vesk::ui::qt {

QString withMnemonic(const QString& caption, QChar letter) {
    QString text = caption;
    text.replace("&", "&&");
    int at = -1;
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        // Only a letter of the caption itself, never one of an escaped "&&".
        for (int i = 0; i < text.size() && at < 0; ++i) {
            if (text[i] == '&') {
                ++i;
                continue;
            }
            if (QString(text[i]).compare(QString(letter), cs) == 0) at = i;
        }
        if (at >= 0) break;
    }
    if (at >= 0) text.insert(at, '&');
    return text;
}

QString captionText(QString text) {
    // "&&" is a literal "&"; a single "&" only marks the access key.
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    // A caption over two lines reads as one.
    return out.replace("\r\n", " ").replace('\n', ' ').simplified();
}

void setAccessibleNames(QWidget* field, const QString& name) {
    installAccessibleInterfaces();
    field->setAccessibleName(name);
    if (QWidget* inner = field->focusProxy()) inner->setAccessibleName(name);
    if (auto* list = qobject_cast<QListView*>(field)) announceCurrentEntryOnEntry(list);
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        useComboBoxInterface(combo);
        // An editable combo's text box takes the focus and is read on its own.
        if (combo->lineEdit()) combo->lineEdit()->setAccessibleName(name);
    }
}

void nameByLabel(QLabel* label, QWidget* field) {
    // A field that only passes its focus on (a number box) has the box inside as the buddy.
    QWidget* inner = field->focusProxy();
    label->setBuddy(inner != nullptr && field->focusPolicy() == Qt::NoFocus ? inner : field);
    setAccessibleNames(field, captionText(label->text()));
}

namespace {

// Takes a framed group's access key, which Qt sends to the group's checked option button or first
// control, to the control the caption is about.
class AccessKeyTarget : public QObject {
public:
    AccessKeyTarget(QGroupBox* frame, QWidget* target) : QObject(frame), target_(target) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut || target_ == nullptr) return QObject::eventFilter(watched, event);
        target_->setFocus(Qt::ShortcutFocusReason);
        return true;
    }

private:
    QPointer<QWidget> target_;
};

}  // namespace

void sendAccessKeyTo(QGroupBox* frame, QWidget* target) {
    frame->installEventFilter(new AccessKeyTarget(frame, target));
}

}  // namespace vesk::ui::qt
