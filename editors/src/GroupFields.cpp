#include "editors/GroupFields.h"

#include <cctype>
#include <cstdlib>

#include "basic/NumberText.h"

namespace vesk::editors {

std::optional<double> parseNumber(std::string_view text) {
    const std::string_view t = basic::trimBlanks(text);
    if (t.empty()) return std::nullopt;
    // Only digits, one sign, one point and an exponent make a number here; "," never does.
    for (char c : t)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return std::nullopt;
    double out = 0;
    if (basic::tryToDouble(t, out) != 0) return std::nullopt;
    return out;
}

double NumericField::leadingNumber() const {
    std::string t = text;
    if (europe != 0) {
        const auto comma = t.find(',');
        if (comma != std::string::npos) t[comma] = '.';
    }
    return basic::Val(t);
}

void NumericField::setText(std::string_view newText) {
    if (natural && newText.find('.') != std::string_view::npos) return;
    text = newText;
    const double v = leadingNumber();
    if (v < minValue) {
        text = basic::textForm(minValue);
    } else if (v > maxValue) {
        text = basic::textForm(maxValue);
    }
}

std::optional<double> NumericField::value() const {
    std::string t = text;
    // Leading blanks are not the end of the number.
    const auto start = t.find_first_not_of(" \t");
    if (start == std::string::npos) return std::nullopt;
    t = t.substr(start);
    const auto blank = t.find(' ');
    if (blank != std::string::npos) t.resize(blank);
    if (europe != 0) {
        const auto comma = t.find(',');
        if (comma != std::string::npos) t[comma] = '.';
    } else {
        std::string bare;
        for (char c : t)
            if (c != ',') bare += c;
        t = bare;
    }
    return parseNumber(t);
}

int ChoiceField::selectedIndex() const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == text) return static_cast<int>(i);
    return -1;
}

}  // namespace vesk::editors
