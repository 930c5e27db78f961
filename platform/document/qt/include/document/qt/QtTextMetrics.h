#pragma once
// Text measurement for the report document with Qt's font engine, in twips.

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include <document/Output.h>

namespace vesk::document::qt {

// The family that stands in for a report font name: the Liberation fonts are the metric
// twins of the Windows report fonts, so a report measures the same here as in a word processor
// that opens its RTF with the Windows fonts.
QString resolveFamily(const std::string& name);

// A QFont for `font` whose pixel size is its size in twips (20 per point), so metrics
// and drawing in twip coordinates never depend on a screen's resolution.
QFont twipFont(const FontSpec& font);

class QtTextMetrics : public TextMetrics {
public:
    double textWidth(const FontSpec& font, const std::string& text) const override;
    double lineHeight(const FontSpec& font) const override;

private:
    // Reports measure thousands of texts in a handful of fonts, most of them many times over
    // (labels, figures, the blank samples that size columns): each font keeps the widths it
    // has shaped, since shaping a text costs far more than looking it up.
    struct Font {
        QFontMetricsF metrics;
        std::unordered_map<std::string, double> widths;
    };
    Font& fontFor(const FontSpec& font) const;
    using Key = std::tuple<std::string, int, bool, bool>;
    mutable std::mutex mutex_;
    mutable std::map<Key, Font> cache_;
};

}  // namespace vesk::document::qt
