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
        if (given.compare(QLatin1String(t.windows), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t.liberation);
    return given;
}

namespace {
// Font size in whole twips; sizes the document would refuse still give a usable font.
int twipSize(double points) {
    if (!std::isfinite(points)) return 200;
    return static_cast<int>(std::lround(std::clamp(points * 20.0, 1.0, 32760.0)));
}
}  // namespace

QFont twipFont(const FontSpec& font) {
    QFont f(resolveFamily(font.name));
    f.setPixelSize(twipSize(font.size));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    // Hinting would round advances to whole pixels of the size above; the page must lay
    // out the same wherever it is drawn.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

QtTextMetrics::Font& QtTextMetrics::fontFor(const FontSpec& font) const {
    // Underlining changes no measure; the size counts in whole twips, as the font is built.
    const Key key{font.name, twipSize(font.size), font.bold, font.italic};
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(key, Font{QFontMetricsF(twipFont(font)), {}}).first;
    return it->second;
}

double QtTextMetrics::textWidth(const FontSpec& font, const std::string& text) const {
    if (text.empty()) return 0.0;
    std::lock_guard lock(mutex_);
    Font& f = fontFor(font);
    if (auto hit = f.widths.find(text); hit != f.widths.end()) return hit->second;
    // A bound on what is kept: a document of many thousand distinct texts starts afresh.
    if (f.widths.size() > 100000) f.widths.clear();
    const double width = f.metrics.horizontalAdvance(QString::fromStdString(text));
    f.widths.emplace(text, width);
    return width;
}

double QtTextMetrics::lineHeight(const FontSpec& font) const {
    std::lock_guard lock(mutex_);
    return fontFor(font).metrics.lineSpacing();
}

}  // namespace vesk::document::qt
