// The main window's stored placement fitted to the screen it opens on.
#include <gtest/gtest.h>

#include "shell/WindowFit.h"

namespace vesk::shell {
namespace {

// 96 dpi: 15 twips a pixel.
constexpr double kPx = 96.0 / 1440.0;
WindowPlacement px(int state, int x, int y, int w, int h) { return {state, x * 15.0, y * 15.0, w * 15.0, h * 15.0}; }

TEST(WindowFit, StoredPlacementsOnScreens) {
    const FrameMargins none{};
    const FrameMargins titled{1, 30, 1, 1};
    struct Case {
        const char* name;
        WindowPlacement stored;
        PixelRect available;
        FrameMargins frame;
        PixelSize minimum;
        // The fit's placement; its frame is the case's own.
        struct {
            bool maximized;
            int x, y;
            PixelSize size, minimum;
        } expected;
    };
    const Case cases[] = {
        {"fits as stored", px(0, 100, 80, 1000, 700), {0, 0, 1920, 1040}, titled, kMainWindowMinimum,
         {false, 100, 80, {1000, 700}, {800, 560}}},
        // Saved on a large screen, reopened on a small one: made as large as the small one allows,
        // frame included, with its title bar at the top.
        {"3196 x 1950 on 1600 x 1000", px(0, 40, 20, 3196, 1950), {0, 0, 1600, 1000}, titled, kMainWindowMinimum,
         {false, 0, 0, {1598, 969}, {800, 560}}},
        {"same, no frame yet", px(0, 40, 20, 3196, 1950), {0, 0, 1600, 1000}, none, kMainWindowMinimum,
         {false, 0, 0, {1600, 1000}, {800, 560}}},
        // A panel at the top: the title bar never goes above the free area.
        {"top above the free area", px(0, 200, -300, 900, 600), {0, 32, 1366, 736}, titled, kMainWindowMinimum,
         {false, 200, 32, {900, 600}, {800, 560}}},
        {"right and bottom off the screen", px(0, 1200, 700, 900, 600), {0, 0, 1366, 768}, titled, kMainWindowMinimum,
         {false, 464, 137, {900, 600}, {800, 560}}},
        // A left below 1 twip is 10 twips.
        {"left of the screen", px(0, -2500, 100, 900, 600), {0, 0, 1366, 768}, titled, kMainWindowMinimum,
         {false, 1, 100, {900, 600}, {800, 560}}},
        {"smaller than the minimum", px(0, 50, 50, 300, 200), {0, 0, 1366, 768}, titled, kMainWindowMinimum,
         {false, 50, 50, {800, 560}, {800, 560}}},
        // 1366 x 768 at 200 %: 683 x 384 logical pixels; the minimum gives way, the whole window
        // (status bar included) stays on the screen.
        {"200 % on 1366 x 768", px(0, 10, 10, 1000, 700), {0, 0, 683, 384}, {1, 15, 1, 1}, kMainWindowMinimum,
         {false, 0, 0, {681, 368}, {681, 368}}},
        {"minimum fits 1366 x 768 at 100 %", px(0, 10, 10, 100, 100), {0, 27, 1366, 741}, titled,
         kMainWindowMinimum, {false, 10, 27, {800, 560}, {800, 560}}},
        // Stored values below 1 take the standard place and size: 10, 10, 14000 x 10500 twips.
        {"nothing stored", WindowPlacement{0, 0, -5, 0, -1}, {0, 0, 1920, 1080}, none, kMainWindowMinimum,
         {false, 1, 1, {933, 700}, {800, 560}}},
        {"minimised at exit", px(1, 100, 80, 1000, 700), {0, 0, 1920, 1040}, titled, kMainWindowMinimum,
         {true, 100, 80, {1000, 700}, {800, 560}}},
        {"maximised at exit, too large", px(2, 100, 80, 3000, 2000), {0, 0, 1600, 1000}, titled, kMainWindowMinimum,
         {true, 0, 0, {1598, 969}, {800, 560}}},
        {"unknown state counts as normal", px(7, 100, 80, 1000, 700), {0, 0, 1920, 1040}, titled,
         kMainWindowMinimum, {false, 100, 80, {1000, 700}, {800, 560}}},
        // Saved on a screen that is gone: onto the one there is.
        {"screen not at the origin", px(0, 100, 50, 1000, 700), {1920, 0, 1280, 1024}, titled, kMainWindowMinimum,
         {false, 1920, 50, {1000, 700}, {800, 560}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowFit fit = fitMainWindow({c.stored, kPx, c.available, c.frame, c.minimum});
        EXPECT_EQ(fit.maximized, c.expected.maximized);
        EXPECT_EQ(fit.x, c.expected.x);
        EXPECT_EQ(fit.y, c.expected.y);
        EXPECT_EQ(fit.size, c.expected.size);
        EXPECT_EQ(fit.minimum, c.expected.minimum);
        // Whatever was stored, the whole frame lies on the free area.
        EXPECT_GE(fit.x, c.available.x);
        EXPECT_GE(fit.y, c.available.y);
        EXPECT_LE(fit.x + fit.size.width + c.frame.left + c.frame.right, c.available.x + c.available.width);
        EXPECT_LE(fit.y + fit.size.height + c.frame.top + c.frame.bottom, c.available.y + c.available.height);
    }
}

}  // namespace
}  // namespace vesk::shell
