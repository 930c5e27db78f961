// The main window paints what the shell presenter says and hands it the user's commands: menu
// states, the recent files kept in the user's settings, the mix editor's locks, the modal inputs
// window and the close request.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "ShellTestSupport.h"
#include "WindowInput.h"

namespace vesk::shell {
namespace {

using testing::ShellWorld;

QString settingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Kelmor/Vesk.conf";
}

std::vector<std::string> recentShown(MainWindow& w) {
    std::vector<std::string> out;
    for (int i = 0; i < 10; ++i)
        if (w.recentFileAction(i)->isVisible() && !w.recentFileAction(i)->text().isEmpty())
            out.push_back(w.recentFileAction(i)->text().toStdString());
    return out;
}

TEST(MainWindowView, RecentFilesLiveInTheUsersSettings) {
    std::shared_ptr<testing::TempHome> home;
    std::string first, second;
    {
        ShellWorld world;
        home = world.home;
        MainWindow& w = world.start();
        first = (world.home->root() / "herd.vsks").string();
        second = (world.home->root() / "heifers.vsks").string();
        for (const std::string& path : {first, second}) {
            world.prompts.queueFile(path);
            w.menuAction("mnuSaveAs")->trigger();
        }
        EXPECT_EQ(recentShown(w), (std::vector<std::string>{second, first}));
        QSettings store(settingsFile(), QSettings::IniFormat);
        EXPECT_EQ(store.value("Recent Files/RecentFile1").toString().toStdString(), second);
        EXPECT_EQ(store.value("Recent Files/RecentFile2").toString().toStdString(), first);
        world.prompts.queueAnswer(ui::Answer::OK);
        w.close();
    }
    {
        // The next start lists them; an entry chosen loads its file.
        ShellWorld world(home);
        MainWindow& w = world.start();
        EXPECT_EQ(recentShown(w), (std::vector<std::string>{second, first}));
        EXPECT_TRUE(w.menuAction("mnuRecentFiles")->isEnabled());
        w.recentFileAction(1)->trigger();
        EXPECT_EQ(w.windowTitle().toStdString(), "Vesk - herd.vsks");
        w.menuAction("mnuClearRecent")->trigger();
        EXPECT_TRUE(recentShown(w).empty());
        // An empty list shows no blank entry: the submenu is unavailable instead.
        for (int i = 0; i < 10; ++i) EXPECT_FALSE(w.recentFileAction(i)->isVisible()) << i;
        EXPECT_FALSE(w.menuAction("mnuRecentFiles")->isEnabled());
        EXPECT_FALSE(QSettings(settingsFile(), QSettings::IniFormat).contains("Recent Files/RecentFile1"));
    }
    {
        // A number two without a number one shows nothing.
        ShellWorld world(home);
        QSettings(settingsFile(), QSettings::IniFormat).setValue("Recent Files/RecentFile2", "/somewhere/x.vsks");
        MainWindow& w = world.start();
        EXPECT_TRUE(recentShown(w).empty());
        EXPECT_FALSE(w.presenter().OnRecentFilesList("/somewhere/x.vsks"));
    }
}

TEST(MainWindowView, MenusAndToolbarShowThePresentersState) {
    ShellWorld world;
    MainWindow& w = world.start();
    // A check mark follows the setting, not the click.
    w.menuAction("mnuAutoSave")->trigger();
    EXPECT_FALSE(world.settings().AutoSaveOnExit);
    EXPECT_FALSE(w.menuAction("mnuAutoSave")->isChecked());
    w.menuAction("mnuTree")->trigger();
    EXPECT_TRUE(w.tree()->isHidden());
    EXPECT_FALSE(w.menuAction("mnuTree")->isChecked());
    w.menuAction("mnuTree")->trigger();
    EXPECT_FALSE(w.tree()->isHidden());
    // A toolbar button shows pressed only while its screen is current.
    w.toolbarAction("Save")->trigger();
    EXPECT_FALSE(w.toolbarAction("Save")->isChecked());
    EXPECT_TRUE(w.toolbarAction("Parameters")->isChecked());
    w.toolbarAction("Parameters")->trigger();
    EXPECT_TRUE(w.toolbarAction("Parameters")->isChecked());

    // The mix editor locks menus, toolbar and tree, and lets go of them again.
    w.toolbarAction("Feeds")->trigger();
    w.presenter().setMixEditorOpen(true);
    EXPECT_EQ(w.shownScreen(), world.screen(ScreenKind::MixFeeds).widget());
    EXPECT_FALSE(w.toolbar()->isEnabled());
    EXPECT_FALSE(w.tree()->isEnabled());
    for (const char* menu : {"mnuFile", "mnuView", "mnuOptions"}) EXPECT_FALSE(w.menu(menu)->menuAction()->isEnabled());
    EXPECT_TRUE(w.menu("mnuHelp")->menuAction()->isEnabled());
    w.presenter().setMixEditorOpen(false);
    EXPECT_TRUE(w.toolbar()->isEnabled());
    EXPECT_TRUE(w.tree()->isEnabled());
    EXPECT_TRUE(w.menu("mnuFile")->menuAction()->isEnabled());
    EXPECT_EQ(w.shownScreen(), world.screen(ScreenKind::Feeds).widget());
}

// The frame the screens sit in takes no keys, so Tab never stops on it where nothing shows focus.
TEST(MainWindowView, TabNeverStopsOnTheScreenFrame) {
    ShellWorld world;
    MainWindow& w = world.start();
    ASSERT_TRUE(ui::qt::testing::showActive(&w));
    for (const char* screen : {"Parameters", "Groups", "Feeds"}) {
        ASSERT_EQ(w.MoveTo(screen), "OK");
        for (int i = 0; i < 30; ++i) {
            ui::qt::testing::key(&w, Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << screen;
            EXPECT_NE(focus->objectName(), "ScreenScroll") << screen << " after " << i + 1 << " Tab";
            EXPECT_NE(focus->objectName(), "ScreenArea") << screen;
        }
    }
}

TEST(MainWindowView, TheModalInputsWindowIsWaitedForUntilItCloses) {
    ShellWorld world;
    MainWindow& w = world.start();
    QWidget* inputs = world.screen(ScreenKind::Inputs).widget();
    bool modalWhileOpen = false;
    QTimer::singleShot(0, [&] {
        modalWhileOpen = inputs->isVisible() && inputs->windowModality() == Qt::ApplicationModal;
        inputs->hide();
    });
    w.toolbarAction("Inputs")->trigger();
    EXPECT_TRUE(modalWhileOpen);
    EXPECT_FALSE(inputs->isVisible());
    EXPECT_TRUE(w.toolbarAction("Parameters")->isChecked());
    EXPECT_FALSE(w.toolbarAction("Inputs")->isChecked());
    // View > All Inputs opens it modal too, without waiting; closing the program closes it too.
    w.menuAction("mnuEditSimulation")->trigger();
    EXPECT_TRUE(inputs->isVisible());
    EXPECT_EQ(inputs->windowModality(), Qt::ApplicationModal);
    world.prompts.queueAnswer(ui::Answer::OK);
    bool granted = false;
    QObject::connect(&w, &MainWindow::exitGranted, [&] { granted = true; });
    w.menuAction("mnuExit")->trigger();
    EXPECT_TRUE(granted);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(inputs->isVisible());
}

TEST(MainWindowView, CancelAtTheExitQuestionKeepsTheWindow) {
    ShellWorld world;
    MainWindow& w = world.start();
    w.toolbarAction("Groups")->trigger();
    world.prompts.queueAnswer(ui::Answer::Cancel);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(world.flags().GroupsScreenActive);
    // A second instance refused at start closes without a question.
    world.prompts.clearRecord();
    w.setClosingAtStart(true);
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(world.prompts.messages().empty());
}

}  // namespace
}  // namespace vesk::shell
