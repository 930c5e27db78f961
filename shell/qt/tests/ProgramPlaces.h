#pragma once
// Every screen and dialog of the running program, shown one after another as a user reaches them,
// for the tests that read what assistive tools are told of each.

#include <functional>
#include <string>

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "WindowInput.h"
#include "editors/qt/AddFeedsDialog.h"
#include "editors/qt/CreateFeedDialog.h"
#include "editors/qt/CreateGroupView.h"
#include "editors/qt/FeedsScreen.h"
#include "editors/qt/GroupsView.h"
#include "grid/qt/GridWidget.h"
#include "optimizer/qt/frmOptimizer.h"
#include "reports/qt/frmReportText.h"
#include "reports/qt/frmReports.h"
#include "shell/DocumentOpener.h"
#include "shell/WebUpdatePresenter.h"
#include "shell/qt/ShellWindows.h"
#include "shell/qt/frmOptions.h"

namespace vesk::shell::testing {

// The program started on its real screens, with ways to reach each of them.
struct ProgramPlaces : ::testing::Test {
    ShellWorld world;
    MainWindow* w = nullptr;

    void SetUp() override {
        world.settings().ShowReportOptions = false;
        w = startOnRealScreens(world);
        ASSERT_NE(w, nullptr);
        world.settings().ShowReportOptions = false;  // the preview opens without the headers dialog
    }

    QWidget* shown() const { return w->shownScreen(); }
    QWidget* open(const char* screen, int page = -1) {
        if (auto* back = shown()->findChild<QPushButton*>("cmdReturn");
            back && shown()->objectName() == "frmMixFeeds")
            back->click();
        EXPECT_EQ(w->MoveTo(screen), "OK") << screen;
        if (page >= 0) {
            auto* tabs = shown()->findChild<QTabWidget*>();
            EXPECT_NE(tabs, nullptr) << screen;
            if (tabs) tabs->setCurrentIndex(page);
        }
        QApplication::processEvents();
        return shown();
    }
    template <class T>
    T* view() const {
        T* v = dynamic_cast<T*>(shown());
        if (v == nullptr) v = shown()->findChild<T*>();
        EXPECT_NE(v, nullptr);
        return v;
    }
    // Shows a window of its own and waits for it.
    static void showWindow(QWidget& d) {
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        QApplication::processEvents();
    }

    // What `read` is given: the place, the window to read as the user now sees it (the main
    // window, or a window of its own), and whether it holds controls that take the focus.
    using Reader = std::function<void(const std::string& what, QWidget* window, bool controls)>;

    // Shows every screen of the main window (and each page of those with pages), the previews,
    // the mix editor and Add Feeds, one after another, and reads each.
    void visitScreens(const Reader& read) {
        struct Place {
            std::string what;
            std::function<QWidget*()> show;
        };
        const auto screen = [this](const char* name, int page = -1) {
            return [this, name, page] {
                open(name, page);
                return static_cast<QWidget*>(w);
            };
        };
        const Place places[] = {
            {"Parameters", screen("Parameters")},
            {"Feeds", screen("Feeds")},
            {"Groups Description", screen("Groups", 0)},
            {"Groups Production", screen("Groups", 1)},
            {"Groups Mgt/Environment", screen("Groups", 2)},
            {"Groups Ration", screen("Groups", 3)},
            {"Options Summary Results", screen("Options", 0)},
            {"Options Reports", screen("Options", 1)},
            {"Options Feed Libraries", screen("Options", 2)},
            {"Options Miscellaneous", screen("Options", 3)},
            {"Optimizer linear", screen("Optimizer", 0)},
            {"Optimizer step search", screen("Optimizer", 1)},
            {"Reports", screen("Reports")},
            {"Optimizer linear constraints",
             [this] {
                 open("Optimizer", 0);
                 view<optimizer_ui::qt::frmOptimizer>()->lpTabs->setCurrentIndex(1);
                 QApplication::processEvents();
                 return static_cast<QWidget*>(w);
             }},
            {"Ration grid with its editor open",
             [this] {
                 open("Groups", 3);
                 grid::qt::GridWidget* grid = view<editors::views::GroupsView>()->rationGrid();
                 ui::qt::testing::click(grid->viewport(), grid->cellRect(1, 1).center());
                 ui::qt::testing::type(grid, "7");
                 // Keys may reach the grid only once an assistive tool has had them.
                 EXPECT_TRUE(QTest::qWaitFor([grid] { return grid->editor() != nullptr; }, 5000));
                 return static_cast<QWidget*>(w);
             }},
            {"Quick report preview",
             [this] {
                 open("Groups", 3);
                 view<editors::views::GroupsView>()->button("cmdQuickView")->click();
                 QApplication::processEvents();
                 EXPECT_TRUE(view<editors::views::GroupsView>()->previewShowing());
                 return static_cast<QWidget*>(w);
             }},
            {"Reports preview",
             [this] {
                 open("Reports");
                 auto* reports = view<reports::ui::frmReports>();
                 reports->lstGrpReportComp->item(0)->setCheckState(Qt::Checked);
                 reports->cmdPrintPreview->click();
                 QApplication::processEvents();
                 EXPECT_TRUE(reports->presenter().previewShown());
                 return static_cast<QWidget*>(w);
             }},
            {"Mix Feeds",
             [this] {
                 open("Feeds");
                 view<editors::views::FeedsScreen>()->button("goToMixes")->click();
                 QApplication::processEvents();
                 EXPECT_EQ(shown()->objectName().toStdString(), "frmMixFeeds");
                 return static_cast<QWidget*>(w);
             }},
            {"Add Feeds",
             [this] {
                 open("Feeds");
                 auto* feeds = view<editors::views::FeedsScreen>();
                 feeds->button("addFeed")->click();
                 QApplication::processEvents();
                 EXPECT_NE(feeds->addFeedsDialog(), nullptr) << world.prompts.lastMessage().text;
                 return feeds->addFeedsDialog() ? static_cast<QWidget*>(feeds->addFeedsDialog()) : nullptr;
             }},
        };
        for (const Place& p : places) {
            QWidget* window = p.show();
            EXPECT_NE(window, nullptr) << p.what;
            if (window == nullptr) continue;
            read(p.what, window, true);
            if (window != w) window->close();
            if (QWidget* editor = w->findChild<QWidget*>("gridTextEditor"); editor && editor->isVisible()) {
                QPointer<QWidget> open(editor);
                ui::qt::testing::key(editor, Qt::Key_Escape);
                EXPECT_TRUE(QTest::qWaitFor([&open] { return !open || !open->isVisible(); }, 5000)) << p.what;
            }
        }
    }

    // Shows the program's dialogs and windows of their own one by one (Create Group, Create
    // Feed, Edit Inputs, Headers/Footers, the splash, About, the download window) and reads each.
    void visitDialogs(const Reader& read) {
        open("Parameters");
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<editors::views::CreateGroupView*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            read("Create Group", dialog, true);
            seen = true;
            dialog->reject();
        });
        shown()->findChild<QPushButton*>("cmdCreateAnimalGroup")->click();
        EXPECT_TRUE(seen);
        {
            editors::views::CreateFeedDialog dialog(w);
            showWindow(dialog);
            read("Create Feed", &dialog, true);
        }
        {
            Screen* inputs = w->screen(ScreenKind::Inputs);
            inputs->refill();
            showWindow(*inputs->widget());
            read("Edit Inputs", inputs->widget(), true);
            world.prompts.queueAnswer(ui::Answer::OK);
            inputs->widget()->close();
        }
        seen = false;
        reports::ui::showReportText(world.settings(), w, [&](reports::ui::frmReportText& d) {
            showWindow(d);
            read("Headers/Footers", &d, true);
            seen = true;
            return int(QDialog::Accepted);
        });
        EXPECT_TRUE(seen);
        {
            screens::frmSplash splash(screens::disclaimerText(), {}, w);
            showWindow(splash);
            read("splash", &splash, false);
        }
        {
            screens::UpdateChecker checker;
            screens::DocumentOpener opener(world.program->systemFolder, world.prompts);
            screens::frmAbout about(world.program->state, checker, opener, w);
            showWindow(about);
            read("About", &about, true);
        }
        {
            screens::frmWebUpdate download(testDownload(world), w);
            download.showState();
            showWindow(download);
            read("download", &download, true);
        }
    }
};

}  // namespace vesk::shell::testing
