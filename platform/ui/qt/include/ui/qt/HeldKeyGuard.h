#pragma once
// One key press acts once, also when an assistive tool listens.
//
// With a tool listening on the accessibility bus, Qt's bridge holds each key press the window
// system delivers until the tool has answered, then posts a copy of it to the window it was going
// to. The press has by then already passed the window's shortcut check, where some controls act on
// it (a combo box's open list takes Return or Escape there, a menu bar its access key), and Qt
// checks a posted press for shortcuts once more before the control gets it: the same press would
// act twice, choosing an entry again behind the box its first action opened. The guard lets each
// held press through once, without that second check, and drops a copy that lands in a window no
// longer shown. It also keeps the main window's rule for Alt: an Alt press handed back after a key
// typed with it has done its work (an access key) is not delivered, so it neither closes the menu
// that key opened nor leaves the menu bar waiting for Alt's release.

#include <QObject>

class QWindow;

namespace vesk::ui::qt {

// Guards every window of the program that takes the keyboard from its construction on (the
// windows Qt makes itself, a combo box's list or a menu, as well), and the windows given to watch.
class HeldKeyGuard : public QObject {
public:
    explicit HeldKeyGuard(QObject* parent = nullptr);
    // Guards `window` too (once, however often asked); the guard goes with the window.
    static void watch(QWindow* window);
};

}  // namespace vesk::ui::qt
