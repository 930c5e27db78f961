#pragma once

// Headless state of the input controls a group screen shows: a numeric entry box and a choice
// list. The Qt view mirrors them into widgets; tests read and set them directly.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::editors {

// A numeric entry box: its text (unit included), unit, range and format, as the entry control
// keeps them.
struct NumericField {
    std::string text;
    std::string units;
    float minValue = 0;
    float maxValue = 100;
    // Whole numbers only.
    bool natural = true;
    std::string decFormat = "0";
    bool enabled = true;
    bool visible = true;
    // Decimal comma: shown and typed.
    int16_t europe = 0;
    // Text set by the program: a whole-number box refuses a text with a fraction; a number
    // outside the range shows the limit instead (a plain number, without the unit). A text that
    // groups thousands ("10,000 kg/yr") is read, shown and edited as it stands.
    void setText(std::string_view newText);
    // Text typed by the user, taken as it stands.
    void type(std::string_view typed) { text = typed; }
    // The number before the text's unit (grid::numberBeforeUnit), read as every typed number is
    // (grid::readTypedNumber): with the decimal comma a "," is the decimal point, otherwise it
    // only groups thousands ("1,500" is 1500). nullopt when that is no number.
    std::optional<double> value() const;
    // The number the text starts with, as a range check reads it (0 when there is none).
    double leadingNumber() const;
};

// A drop-down list. A text that is not among the entries is kept as it stands, so a record
// value outside the list is shown and written back unchanged.
struct ChoiceField {
    std::vector<std::string> entries;
    std::string text;
    bool enabled = true;
    bool visible = true;

    void clear() {
        entries.clear();
        text.clear();
    }
    void setEntries(std::vector<std::string> list) {
        entries = std::move(list);
        text.clear();
    }
    // The position of the text among the entries, -1 when it is none of them.
    int selectedIndex() const;
    void select(int index) { text = index >= 0 && index < static_cast<int>(entries.size()) ? entries[index] : ""; }
};

}  // namespace vesk::editors
