#include "editors/GroupFields.h"

#include <cmath>

#include "basic/NumberText.h"
#include "grid/EntryRefusals.h"

namespace vesk::editors {

double NumericField::leadingNumber() const {
    // A text that holds no whole number (a half-typed entry) gives the number it starts with.
    if (const auto v = value()) return *v;
    std::string t = text;
    if (europe != 0) {
        const auto comma = t.find(',');
        if (comma != std::string::npos) t[comma] = '.';
    }
    return basic::Val(t);
}

void NumericField::setText(std::string_view newText) {
    // Read as the box reads it: with the decimal comma "1.250" groups thousands, "2,5" is a fraction.
    if (natural) {
        NumericField read = *this;
        read.text = newText;
        if (const auto v = read.value(); v && std::isfinite(*v) && std::floor(*v) != *v) return;
    }
    text = newText;
    const double v = leadingNumber();
    if (v < minValue) {
        text = basic::textForm(minValue);
    } else if (v > maxValue) {
        text = basic::textForm(maxValue);
    }
}

std::optional<double> NumericField::value() const {
    double v = 0;
    if (grid::readTypedNumber(grid::numberBeforeUnit(text), europe != 0, v) != grid::TypedNumber::Number)
        return std::nullopt;
    return v;
}

int ChoiceField::selectedIndex() const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == text) return static_cast<int>(i);
    return -1;
}

}  // namespace vesk::editors
