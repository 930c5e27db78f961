#include "TextUtil.h"
#include "document/Output.h"

namespace vesk::document {

double FixedMetrics::textWidth(const FontSpec& font, const std::string& text) const {
    const double w = static_cast<double>(detail::codePointCount(text)) * font.size * 20.0 * widthFactor_;
    return font.bold ? w * 1.1 : w;
}

double FixedMetrics::lineHeight(const FontSpec& font) const {
    return font.size * 20.0 * heightFactor_;
}

}  // namespace vesk::document
