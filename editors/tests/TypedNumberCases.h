#pragma once
// The texts every grid and box reads alike, typed as a feed's Cost (shown as "0.00"), with the
// decimal-comma option off and on.

#include <string>

#include "grid/EntryRefusals.h"

namespace vesk::editors::testing {

struct TypedCostCase {
    const char* typed;
    const char* off;  // the cell's text once taken, or nullptr: refused for a separator
    const char* on;
    float offValue, onValue;
};

inline constexpr TypedCostCase kTypedCosts[] = {
    {"1,200", "1200.00", "1,20", 1200, 1.2f}, {"2,5", nullptr, "2,50", 0, 2.5f},
    {"3,5", nullptr, "3,50", 0, 3.5f},        {"1.5", "1.50", "1,50", 1.5f, 1.5f},
    {"12,345.5", "12345.50", nullptr, 12345.5f, 0}, {"1,20", nullptr, "1,20", 0, 1.2f},
    {"1.200,5", nullptr, "1200,50", 0, 1200.5f},    {"1.250", "1.25", "1250,00", 1.25f, 1250},
    {"1 200", "1200.00", "1200,00", 1200, 1200},    {"1 200,5", nullptr, "1200,50", 0, 1200.5f},
    {"1 20", nullptr, nullptr, 0, 0},               {"1.25,5", nullptr, nullptr, 0, 0},
};

// What every grid and box says of a text refused for a separator, as the one reading finds it.
inline std::string separatorRefusal(const char* typed, bool decimalComma) {
    double v = 0;
    return grid::separatorText(typed, grid::readTypedNumber(typed, decimalComma, v));
}

}  // namespace vesk::editors::testing
