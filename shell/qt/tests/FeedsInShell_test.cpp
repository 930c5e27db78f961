// The feeds screen inside the main window: reached through the switcher, filled from the
// simulation, and the base libraries made when it is first shown.
#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <filesystem>

#include "ShellTestSupport.h"
#include "editors/qt/FeedsScreen.h"
#include "editors/qt/FeedsShellScreen.h"
#include "shell/qt/MainWindow.h"

namespace vesk::shell {
namespace {

TEST(FeedsInTheShell, TheSwitcherShowsTheFeedsScreen) {
    testing::ShellWorld world;
    world.registry.add(ScreenKind::Feeds, editors::views::makeFeedsScreen);
    MainWindow& w = world.start();
    w.resize(1100, 720);
    w.MoveTo("Feeds");
    const auto folder =
        std::filesystem::path(world.flags().DocumentsFolder) / "Kelmor/Vesk Files/Feed Libraries";
    for (const char* file : {"Pelto Feed Library.sqlite", "Pelto Tropical Feed Library.sqlite",
                             "Pelto - Osk Feed Library.sqlite", "Pelto User-Created Feeds Library.sqlite"})
        EXPECT_TRUE(std::filesystem::exists(folder / file)) << file;

    QApplication::processEvents();
    auto* view = w.findChild<editors::views::FeedsScreen*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->feedList()->count(), world.sim().FeedsCollection.count());
    EXPECT_EQ(view->grid().text(0, 1), world.sim().CurrentFeedName);
    EXPECT_EQ(world.settings().CurrentScreenName, "Feeds");

    // An edit on the screen reaches the feed when the user moves on.
    grid::Grid& grid = view->grid();
    grid.setCurrent(11, 1);
    ASSERT_TRUE(grid.beginEdit());
    grid.setEditText("15");
    EXPECT_EQ(grid.commitEdit(), grid::Verdict::Accept);
    EXPECT_EQ(grid.text(11, 1), "15.00");
    w.MoveTo("Groups");
    EXPECT_EQ(world.sim().findFeed(world.sim().CurrentFeedName)->CP, 15.0f);
    w.MoveTo("Feeds");
    QApplication::processEvents();
    QDir().mkpath(VESK_SCREENSHOTS);
    EXPECT_TRUE(w.grab().save(QString(VESK_SCREENSHOTS) + "/shell-feeds-screen.png"));
}

}  // namespace
}  // namespace vesk::shell
