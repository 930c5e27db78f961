#pragma once

#include "simulation/ShellServices.h"

namespace vesk::shell {

// Rectangles and sizes in the window system's logical pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
struct PixelSize {
    int width = 0, height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};
// The window manager's frame around the window's inside (the title bar is the top).
struct FrameMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The main window's smallest inside: fits a 1366 x 768 screen at 100 % with its panel and frame.
inline constexpr PixelSize kMainWindowMinimum{800, 560};

struct WindowFitInput {
    // As the settings file holds it: state, left and top of the frame, width and height of the
    // inside, in twips.
    WindowPlacement stored;
    double pixelsPerTwip = 96.0 / 1440.0;
    // The screen's area left free by panels.
    PixelRect available;
    FrameMargins frame;
    // What the window's contents need at least.
    PixelSize minimum = kMainWindowMinimum;
};

struct WindowFit {
    bool maximized = false;
    // Frame's top-left corner, inside's size: the normal placement (also what a maximised window
    // is restored to).
    int x = 0, y = 0;
    PixelSize size;
    // The smallest inside the window may take on this screen.
    PixelSize minimum;
    // The frame the fit allowed for: the inside's corner is (x + frame.left, y + frame.top).
    FrameMargins frame;
};

// The stored placement fitted to the screen: state 1 or 2 maximised (any other value is normal);
// a left or top below 1 becomes 10 twips, a width below 1 14000, a height below 1 10500; then the
// window is made no larger than the available area, frame included, and no smaller than its
// minimum (itself cut to the area), and moved so that the whole frame, title bar first, lies on
// the available area.
WindowFit fitMainWindow(const WindowFitInput& input);

}  // namespace vesk::shell
