#pragma once
// How assistive tools read the control's number box.

#include <QAccessible>

class QLineEdit;

namespace quillet {

// Makes assistive tools read every Quillet's number box through the control's own interface.
void installNumberBoxAccessible();

// Has assistive tools meet the box as a new object from now on. A screen reader says a selection
// only where it differs from the last it saw on that object, and the box drops its selection
// unheard when it is left: met anew as it is entered, the box has its number selected said each
// time.
void renewNumberBoxAccessible(QLineEdit* box);

// Whether the box's text is being written unheard: by the program, or by the box itself as it is
// left (not by the user, nor by the box on entry).
bool beingFilled(const QLineEdit* box);

}  // namespace quillet
