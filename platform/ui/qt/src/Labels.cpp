#include "ui/qt/Labels.h"

#include <QLabel>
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

namespace {

QString stripped(QString text) {
    // "&&" is a literal "&"; a single "&" only marks the access key.
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    // A caption over two lines reads as one.
    return out.replace("\r\n", " ").replace('\n', ' ').simplified();
}

}  // namespace

void setAccessibleNames(QWidget* field, const QString& name) {
    field->setAccessibleName(name);
    if (QWidget* inner = field->focusProxy()) inner->setAccessibleName(name);
}

void nameByLabel(QLabel* label, QWidget* field) {
    // A field that only passes its focus on (a number box) has the box inside as the buddy.
    QWidget* inner = field->focusProxy();
    label->setBuddy(inner != nullptr && field->focusPolicy() == Qt::NoFocus ? inner : field);
    setAccessibleNames(field, stripped(label->text()));
}

}  // namespace vesk::ui::qt
