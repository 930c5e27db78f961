#include "shell/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace vesk::shell {

namespace {

int toPixels(double twips, double pixelsPerTwip) { return static_cast<int>(std::lround(twips * pixelsPerTwip)); }

// lo wins over hi when the two cross, so a window too large for the screen keeps its top-left
// corner on the screen.
int clampLowFirst(int value, int lo, int hi) { return std::max(lo, std::min(value, hi)); }

}  // namespace

WindowFit fitMainWindow(const WindowFitInput& in) {
    WindowFit fit;
    const WindowPlacement& s = in.stored;
    fit.maximized = s.state == 1 || s.state == 2;
    const double left = s.left < 1 ? 10 : s.left;
    const double top = s.top < 1 ? 10 : s.top;
    const double width = s.width < 1 ? 14000 : s.width;
    const double height = s.height < 1 ? 10500 : s.height;

    const FrameMargins& f = in.frame;
    const PixelRect& a = in.available;
    const int roomWidth = std::max(1, a.width - f.left - f.right);
    const int roomHeight = std::max(1, a.height - f.top - f.bottom);
    fit.minimum = {std::min(in.minimum.width, roomWidth), std::min(in.minimum.height, roomHeight)};
    fit.size = {std::clamp(toPixels(width, in.pixelsPerTwip), fit.minimum.width, roomWidth),
                std::clamp(toPixels(height, in.pixelsPerTwip), fit.minimum.height, roomHeight)};

    const int outerWidth = fit.size.width + f.left + f.right;
    const int outerHeight = fit.size.height + f.top + f.bottom;
    fit.x = clampLowFirst(toPixels(left, in.pixelsPerTwip), a.x, a.x + a.width - outerWidth);
    fit.y = clampLowFirst(toPixels(top, in.pixelsPerTwip), a.y, a.y + a.height - outerHeight);
    fit.frame = f;
    return fit;
}

}  // namespace vesk::shell
