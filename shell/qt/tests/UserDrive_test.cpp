// The window driven as a user drives it: mouse clicks on toolbar, tree and menus, keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "ShellTestSupport.h"

namespace vesk::shell {
namespace {

using testing::ShellWorld;

void clickToolbar(MainWindow& w, const std::string& key) {
    QWidget* button = w.toolbar()->widgetForAction(w.toolbarAction(key));
    ASSERT_NE(button, nullptr) << key;
    QTest::mouseClick(button, Qt::LeftButton);
}

void clickNode(MainWindow& w, QTreeWidgetItem* item) {
    ASSERT_NE(item, nullptr);
    w.tree()->scrollToItem(item);
    QTest::mouseClick(w.tree()->viewport(), Qt::LeftButton, {}, w.tree()->visualItemRect(item).center());
}

TEST(UserDrive, ToolbarTreeAndMenuByMouse) {
    ShellWorld world;
    MainWindow& w = world.start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    clickToolbar(w, "Feeds");
    EXPECT_TRUE(world.flags().FeedsScreenActive);
    EXPECT_TRUE(w.toolbarAction("Feeds")->isChecked());
    EXPECT_FALSE(w.toolbarAction("Parameters")->isChecked());

    // Typed on the feeds screen, stored when the tree takes the user elsewhere.
    QTest::keyClicks(world.screen(ScreenKind::Feeds).edit(), "dry matter 35");
    clickNode(w, w.tree()->node(TreeNodeKind::Group, "Default Animal Group"));
    EXPECT_TRUE(world.flags().GroupsScreenActive);
    EXPECT_EQ(world.sim().SimulationComments, "dry matter 35");
    EXPECT_TRUE(w.toolbarAction("Groups")->isChecked());

    clickNode(w, w.tree()->node(TreeNodeKind::Units));
    EXPECT_FALSE(world.sim().MetricUnits);
    EXPECT_EQ(w.tree()->node(TreeNodeKind::Units)->text(0).toStdString(), "English Units");

    clickNode(w, w.tree()->node(TreeNodeKind::Parameters));
    EXPECT_TRUE(world.flags().ParametersScreenActive);
    EXPECT_EQ(w.statusLocation().toStdString(), "Simulation Parameters");
    EXPECT_EQ(w.statusText().toStdString(), "Ready");

    // Save as from the toolbar, through the scripted dialog.
    const auto file = world.home->root() / "by mouse.vsks";
    world.prompts.queueFile(file.string());
    clickToolbar(w, "SaveAs");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(w.toolbarAction("Parameters")->isChecked());
    EXPECT_FALSE(w.toolbarAction("SaveAs")->isChecked());
    EXPECT_EQ(w.windowTitle().toStdString(), "Vesk - by mouse.vsks");

    // The View menu's Tree item hides the tree, and shows it again.
    w.menuAction("mnuTree")->trigger();
    EXPECT_TRUE(w.tree()->isHidden());
    w.menuAction("mnuTree")->trigger();
    EXPECT_FALSE(w.tree()->isHidden());
}

TEST(UserDrive, ShortcutSavesTheSimulation) {
    ShellWorld world;
    MainWindow& w = world.start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    world.sim().SimulationComments = "saved by Ctrl+S";
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(std::filesystem::exists(world.home->defaultSimulation()));
}

}  // namespace
}  // namespace vesk::shell
