// Pictures of the main window, its tree and its menus for people to look at.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QTreeWidget>

#include "ShellTestSupport.h"
#include "simulation/Defaults.h"

namespace vesk::shell {
namespace {

QString shotPath(const QString& name) {
    QDir().mkpath(VESK_SCREENSHOTS);
    return QString(VESK_SCREENSHOTS) + "/" + name;
}

// A simulation as a user has it after a while: a few feeds, a mix, three groups.
void fillSimulation(Simulation& sim) {
    for (const char* name : {"Alfalfa Hay - Mid Maturity", "Corn Grain - Ground", "Soybean Meal 48%"}) {
        auto f = std::make_shared<FeedClass>();
        f->FeedName = name;
        sim.addFeed(f);
    }
    auto mix = std::make_shared<MixClass>();
    mix->MixName = "Lactation Premix";
    for (auto [name, share] : {std::pair{"Limestone", 0.6f}, std::pair{"Salt", 0.4f}}) {
        auto f = std::make_shared<FeedClass>();
        f->FeedName = name;
        f->MixFeed = true;
        f->MixPercent = share;
        sim.addFeed(f);
        mix->MixFeeds.add(f, name);
    }
    sim.MixesCollection.add(mix, mix->MixName);
    for (const char* name : {"Early Lactation", "Late Lactation"}) {
        auto g = General::DefaultAnimalGroup(sim);
        g->Name = name;
        sim.AnimalGroupsCollection.add(g, name);
    }
}

TEST(Screenshots, MainWindowTreeAndMenus) {
    testing::ShellWorld world;
    // The program's own frames, as a user sees them today.
    world.registry = ScreenRegistry();
    registerScreens(world.registry);
    world.registry.hooks = {};  // no splash, no network
    MainWindow& w = world.start();
    fillSimulation(world.sim());
    w.SetUpTree();
    w.resize(1100, 720);
    w.tree()->expandAll();
    QTreeWidgetItem* group = w.tree()->node(TreeNodeKind::Group, "Early Lactation");
    w.presenter().treeNodeClicked(ProgramTree::refOf(group));
    QApplication::processEvents();

    EXPECT_TRUE(w.grab().save(shotPath("shell-main-window.png")));
    EXPECT_TRUE(w.tree()->grab().save(shotPath("shell-tree.png")));
    for (const char* name : {"mnuFile", "mnuView", "mnuOptions", "mnuHelp"}) {
        QMenu* menu = w.menu(name);
        ASSERT_NE(menu, nullptr) << name;
        menu->popup(w.mapToGlobal(QPoint(10, 10)));
        QApplication::processEvents();
        EXPECT_TRUE(menu->grab().save(shotPath(QString("shell-menu-%1.png").arg(QString(name).mid(3).toLower()))));
        menu->hide();
    }
    // The recent-files submenu after three simulations were saved.
    for (const char* name : {"Spring herd", "Summer herd", "Heifers 2026"}) {
        world.prompts.queueFile((world.home->root() / name).string());
        w.presenter().saveSimulationAs();
    }
    QMenu* recent = w.menu("mnuRecentFiles");
    ASSERT_NE(recent, nullptr);
    recent->popup(w.mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    EXPECT_TRUE(recent->grab().save(shotPath("shell-menu-recent-files.png")));
    recent->hide();

    w.presenter().SetToolbarText(false);
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(shotPath("shell-main-window-no-captions.png")));
    w.MoveTo("Tree");
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(shotPath("shell-main-window-no-tree.png")));
}

}  // namespace
}  // namespace vesk::shell
