#pragma once
// How assistive tools read the control's number box.

#include <QAccessible>

class QLineEdit;

namespace quillet {

// Makes assistive tools read every Quillet's number box through the control's own interface.
void installNumberBoxAccessible();

// Whether the program is writing the box's text (not the user, nor the box itself on entry or
// exit).
bool beingFilled(const QLineEdit* box);

}  // namespace quillet
