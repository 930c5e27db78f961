#pragma once
// Screen tests' check that every text a user is meant to read shows whole: no visible label,
// button, option, tick box, list box, entry box, frame title, tab or dialog title is narrower
// (or lower) than its text, measured with the widget's own font and style as Qt lays it out.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace vesk::ui::qt::testing {

namespace detail {

inline QString shownText(QString text) {
    // "&&" shows one "&"; a single "&" marks the accelerator and shows nothing.
    text.replace("&&", "\x01");
    text.remove('&');
    text.replace('\x01', '&');
    return text;
}

inline int widest(const QFontMetrics& fm, const QString& text) {
    int most = 0;
    for (const QString& line : text.split(QRegularExpression("\r\n|\r|\n"))) most = std::max(most, fm.horizontalAdvance(line));
    return most;
}

inline std::string name(const QWidget* w) {
    QString n = w->objectName();
    for (const QWidget* p = w->parentWidget(); n.isEmpty() && p; p = p->parentWidget()) n = p->objectName() + "/?";
    return (n.isEmpty() ? QString(w->metaObject()->className()) : n).toStdString();
}

}  // namespace detail

// One line for each text that does not fit ("cboBreedingSystem: 'Straightbred' needs 84 px across,
// has 61"); empty when every text under root shows whole. Only widgets shown on screen count.
inline std::vector<std::string> clippedTexts(QWidget* root) {
    std::vector<std::string> out;
    const auto report = [&](const QWidget* w, const QString& text, const char* what, int need, int has) {
        out.push_back(detail::name(w) + ": '" + text.toStdString() + "' needs " + std::to_string(need) + " px " +
                      what + ", has " + std::to_string(has));
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!w->isVisible() || w->width() <= 0) continue;
        const QFontMetrics fm = w->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty() || label->pixmap().isNull() == false) continue;
            const QRect r = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                           -label->margin());
            QString text = label->text();
            if (Qt::mightBeRichText(text)) {
                QTextDocument doc;
                doc.setDefaultFont(label->font());
                doc.setHtml(text);
                text = doc.toPlainText();
            }
            text = detail::shownText(text);
            if (label->wordWrap()) {
                const int need = label->heightForWidth(label->width());
                if (need > label->height()) report(w, text, "down", need, label->height());
                continue;
            }
            const int lines = static_cast<int>(text.split(QRegularExpression("\r\n|\r|\n")).size());
            const int across = detail::widest(fm, text);
            if (across > r.width()) report(w, text, "across", across, r.width());
            if (lines * fm.height() > r.height() + 1) report(w, text, "down", lines * fm.height(), r.height());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (qobject_cast<QToolButton*>(w) || button->text().isEmpty()) continue;
            const QString text = detail::shownText(button->text());
            QStyleOptionButton opt;
            opt.initFrom(button);
            QStyle::SubElement contents = QStyle::SE_PushButtonContents;
            if (qobject_cast<QRadioButton*>(w)) contents = QStyle::SE_RadioButtonContents;
            if (qobject_cast<QCheckBox*>(w)) contents = QStyle::SE_CheckBoxContents;
            const QRect r = w->style()->subElementRect(contents, &opt, w);
            int across = detail::widest(fm, text);
            if (!button->icon().isNull()) across += button->iconSize().width() + 4;
            if (across > r.width()) report(w, text, "across", across, r.width());
            if (fm.height() > r.height() + 1) report(w, text, "down", fm.height(), r.height());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            opt.editable = combo->isEditable();
            const QRect r = w->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, w);
            // A list the user chooses from shows each of its entries whole.
            QString longest = combo->currentText();
            if (!combo->isEditable())
                for (int i = 0; i < combo->count(); ++i)
                    if (fm.horizontalAdvance(combo->itemText(i)) > fm.horizontalAdvance(longest))
                        longest = combo->itemText(i);
            const int across = fm.horizontalAdvance(longest) + (combo->isEditable() ? 4 : 0);
            if (across > r.width()) report(w, longest, "across", across, r.width());
            if (fm.height() > r.height() + 1) report(w, longest, "down", fm.height(), r.height());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (qobject_cast<QComboBox*>(w->parentWidget()) || edit->text().isEmpty()) continue;
            QStyleOptionFrame opt;
            opt.initFrom(edit);
            opt.lineWidth = edit->hasFrame() ? w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, w) : 0;
            const QMargins m = edit->textMargins();
            const QRect r = w->style()->subElementRect(QStyle::SE_LineEditContents, &opt, w);
            const int has = r.width() - m.left() - m.right() - 2 * 2;  // the edit's own margin each side
            const int across = fm.horizontalAdvance(edit->text());
            if (across > has) report(w, edit->text(), "across", across, has);
            if (fm.height() > r.height() - m.top() - m.bottom() + 1)
                report(w, edit->text(), "down", fm.height(), r.height());
        } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
            if (frame->title().isEmpty()) continue;
            const int across = fm.horizontalAdvance(detail::shownText(frame->title())) + 16;
            if (across > frame->width()) report(w, frame->title(), "across", across, frame->width());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const int need = fm.horizontalAdvance(detail::shownText(tabs->tabText(i))) +
                                 w->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, w);
                const int has = tabs->tabRect(i).width();
                if (has < need) report(w, tabs->tabText(i), "across", need, has);
            }
        }
        // Nothing is cut off by a parent too small for it; a scrolled area's parts are in reach.
        for (QWidget* child = w; !child->isWindow() && child->parentWidget();) {
            QWidget* parent = child->parentWidget();
            if (qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) &&
                static_cast<QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent)
                break;
            if (!parent->rect().contains(child->geometry()) && child->geometry().width() > 0 &&
                !child->isHidden() && !(child->geometry() & parent->rect()).isEmpty()) {
                out.push_back(detail::name(child) + ": cut off by " + detail::name(parent));
                break;
            }
            child = parent;
        }
        // A dialog's title shows whole in its title bar beside the icon and the close box.
        if (w->isWindow() && !w->windowTitle().isEmpty() && w->windowType() == Qt::Dialog) {
            QFont titleFont = QApplication::font();
            titleFont.setBold(true);
            // The icon, the close box and the title bar's margins take about 180 px.
            const int across = QFontMetrics(titleFont).horizontalAdvance(w->windowTitle()) + 180;
            if (across > w->width()) report(w, w->windowTitle(), "across (title)", across, w->width());
        }
    }
    return out;
}

}  // namespace vesk::ui::qt::testing
