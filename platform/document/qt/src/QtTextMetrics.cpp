#include "document/qt/QtTextMetrics.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace vesk::document::qt {

QString resolveFamily(const std::string& name) {
    const QString given = QString::fromStdString(name).trimmed();
    struct Twin {
        const char* windows;
        const char* liberation;
    };
    static const Twin twins[] = {
        {"Times New Roman", "Liberation Serif"},
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
    };
    for (const Twin& t : twins)
        if (given.compare(QLatin1String(t.windows), Qt::CaseInsensitive) == 0) return QString::fromLatin1(t.liberation);
    return given;
}

QFont twipFont(const FontSpec& font) {
    QFont f(resolveFamily(font.name));
    // A zero or negative size would make Qt fall back to its default size silently.
    const int twips = std::max(1, static_cast<int>(std::lround(font.size * 20.0)));
    f.setPixelSize(twips);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    // Hinting would round advances to whole pixels of the size above; the page must lay
    // out the same wherever it is drawn.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

double QtTextMetrics::textWidth(const FontSpec& font, const std::string& text) const {
    if (text.empty()) return 0.0;
    return QFontMetricsF(twipFont(font)).horizontalAdvance(QString::fromStdString(text));
}

double QtTextMetrics::lineHeight(const FontSpec& font) const {
    return QFontMetricsF(twipFont(font)).lineSpacing();
}

}  // namespace vesk::document::qt
