#pragma once
// The program's number boxes: the entry control reading everything it is given, shows and is typed
// with the one reading of a typed number the grids use (grid/EntryRefusals.h), so "3.8", "1.250"
// and "1 200" mean in a box what they mean in a cell, under either decimal-comma option.

#include <QString>

#include "quillet/Quillet.h"

class QWidget;

namespace vesk::ui {
class Prompts;
}

namespace vesk::editors::views {

// A box's text read as a cell's is: the number before its unit, read as every typed number is.
// What the reading refuses (a separator out of place, a number too large to keep, a text that is
// no number) is refused in the grids' words, naming the value `what`; only a box left empty or at
// a lone sign is refused without a word.
quillet::NumberReading readBoxText(const QString& text, bool decimalComma, const QString& what);

// A number box of the program's: named `name`, its refusals naming the value `what` (its
// TextBoxName), the grids' reading installed, and what it refuses (the reading, its range)
// shown by `prompts` as a critical message. The host sets its range, format and unit.
quillet::Quillet* numberBox(const char* name, const char* what, vesk::ui::Prompts& prompts,
                            QWidget* parent = nullptr);

}  // namespace vesk::editors::views
