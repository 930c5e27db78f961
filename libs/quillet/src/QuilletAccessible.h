#pragma once
// How assistive tools read the control's number box.

#include <QAccessible>

namespace quillet {

// Makes assistive tools read every Quillet's number box through the control's own interface.
void installNumberBoxAccessible();

}  // namespace quillet
