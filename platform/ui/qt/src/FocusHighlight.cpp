#include "ui/qt/FocusHighlight.h"

#include <QApplication>
#include <QPalette>

namespace vesk::ui::qt {

void useFocusHighlight() {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Button).darker(125));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
    QApplication::setPalette(palette);
}

}  // namespace vesk::ui::qt
