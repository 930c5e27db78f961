#pragma once
// Lists and trees show which of them has the keyboard: a list without the focus draws its
// selected item in the palette's Inactive colours, which this makes a quiet grey, so the
// current item's highlight turns from the highlight colour to grey as the focus leaves.

namespace vesk::ui::qt {

// Sets the application's palette once, before the first window is made.
void useFocusHighlight();

}  // namespace vesk::ui::qt
