#pragma once
// Text measurement for the report document with Qt's font engine, in twips.

#include <QFont>
#include <QString>

#include <document/Output.h>

namespace vesk::document::qt {

// The family that stands in for a report font name: the Liberation fonts are the metric
// twins of the Windows report fonts, so layouts measure the same as the original printouts.
QString resolveFamily(const std::string& name);

// A QFont for `font` whose pixel size is its size in twips (20 per point), so metrics
// and drawing in twip coordinates never depend on a screen's resolution.
QFont twipFont(const FontSpec& font);

class QtTextMetrics : public TextMetrics {
public:
    double textWidth(const FontSpec& font, const std::string& text) const override;
    double lineHeight(const FontSpec& font) const override;
};

}  // namespace vesk::document::qt
