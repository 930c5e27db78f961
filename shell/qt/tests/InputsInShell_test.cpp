// The all-inputs window in the main window: modal from the toolbar and from View > All Inputs, the
// toolbar's request returning once Return has written the edits back.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "ShellTestSupport.h"
#include "WindowInput.h"
#include "editors/FeedsGrid.h"
#include "editors/qt/FeedsScreen.h"
#include "editors/qt/GroupsView.h"
#include "editors/qt/InputsWindow.h"
#include "grid/qt/GridWidget.h"
#include "quillet/Quillet.h"
#include "reports/qt/frmReportText.h"
#include "reports/qt/frmReports.h"
#include "shell/qt/MainWindow.h"
#include "shell/qt/frmSimParameters.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/FeedClass.h"
#include "simulation/SimulationFile.h"

namespace vesk::shell {
namespace {

TEST(InputsInTheShell, TheInputsRequestOpensTheWindowUntilReturn) {
    testing::ShellWorld world;
    world.registry.add(ScreenKind::Inputs, editors::views::makeInputsScreen);
    MainWindow& w = world.start();
    AnimalGroupClass* group = world.sim().currentGroup();
    ASSERT_NE(group, nullptr);

    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        auto* window = w.findChild<editors::views::InputsWindow*>();
        if (!window) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<editors::views::InputsWindow*>(top)) window = found;
        }
        ASSERT_NE(window, nullptr);
        wasModal = window->isVisible() && window->windowModality() == Qt::ApplicationModal;
        grid::Grid& grid = window->groupGrid()->grid();
        grid.setCurrent(1, 4);
        ASSERT_TRUE(grid.beginEdit());
        grid.setEditText("37");
        EXPECT_EQ(grid.commitEdit(), grid::Verdict::Accept);
        window->returnButton()->click();
    });
    w.MoveTo("Inputs");
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(group->Age, 37.0f);
}

// Asked for again while it is open (the program's own request: the window being modal, no menu or
// button can), the window stays as it is with the edit typed into it, and Return stores the edit.
TEST(InputsInTheShell, TheToolbarsInputsKeepsTheEditOfTheWindowAlreadyOpen) {
    testing::ShellWorld world;
    world.registry.add(ScreenKind::Inputs, editors::views::makeInputsScreen);
    MainWindow& w = world.start();
    AnimalGroupClass* group = world.sim().currentGroup();
    ASSERT_NE(group, nullptr);
    QAction* allInputs = w.menuAction("mnuEditSimulation");
    ASSERT_NE(allInputs, nullptr);
    allInputs->trigger();
    auto* window = dynamic_cast<editors::views::InputsWindow*>(w.screen(ScreenKind::Inputs)->widget());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    grid::Grid& grid = window->groupGrid()->grid();
    grid.setCurrent(1, 4);
    ASSERT_TRUE(grid.beginEdit());
    grid.setEditText("41");
    ASSERT_EQ(grid.commitEdit(), grid::Verdict::Accept);

    std::string seen;
    QTimer::singleShot(0, [&] {
        seen = grid.text(1, 4);
        window->returnButton()->click();
    });
    w.MoveTo("Inputs");
    EXPECT_EQ(seen, "41");
    EXPECT_TRUE(world.prompts.messages().empty()) << world.prompts.lastMessage().text;
    EXPECT_EQ(group->Age, 41.0f);
}

// The inputs of every group and feed that differ between two saved simulations, "record field"
// (the dry matter fed is the current group's run's).
std::set<std::string> differences(const SimulationFileContent& before, const SimulationFileContent& after) {
    std::set<std::string> out;
    // Each record of one collection against the record of its name in the other.
    const auto compare = [&](const auto& was, const auto& now, const auto& fields, const auto& name) {
        for (const auto& record : was) {
            const auto* other = now.find((*record).*name);
            if (other == nullptr) {
                out.insert((*record).*name + " gone");
                continue;
            }
            for (const auto& f : fields)
                if (std::string_view(f.name) != "TotalDMFed" &&
                    !std::visit([&](auto m) { return (*record).*m == (**other).*m; }, f.member))
                    out.insert((*record).*name + " " + std::string(f.name));
        }
    };
    compare(before.groups, after.groups, animalGroupInputFields(), &AnimalGroupClass::Name);
    compare(before.feeds, after.feeds, feedFields(), &FeedClass::FeedName);
    for (const auto& g : before.groups)
        if (const auto* now = after.groups.find(g->Name))
            for (int i = 1; i <= g->QtyFed.count(); ++i) {
                const float* q = (*now)->QtyFed.find(g->QtyFed.keyAt(i));
                if (q == nullptr || *q != g->QtyFed.item(i)) out.insert(g->Name + " QtyFed " + g->QtyFed.keyAt(i));
            }
    return out;
}

// View > All Inputs by its keys, and the window once it is active with the keyboard in its grid.
editors::views::InputsWindow* openByKeys(MainWindow& w) {
    namespace input = vesk::ui::qt::testing;
    input::key(&w, Qt::Key_V, Qt::AltModifier);
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 30000)) return nullptr;
    input::key(QApplication::activePopupWidget(), Qt::Key_A);
    auto* window = dynamic_cast<editors::views::InputsWindow*>(w.screen(ScreenKind::Inputs)->widget());
    if (window == nullptr || !QTest::qWaitForWindowActive(window)) return nullptr;
    return window;
}

// What is typed in the main window stays where it was typed: the all-inputs window, opened from the
// View menu or the toolbar, is modal, so the main window takes no click, key or command while it is
// open (its File menu's shortcuts included), and the window's Return or Cancel drops nothing typed
// before it opened. Save As then differs from the simulation as it was in the field typed alone.
TEST(InputsInTheShell, WhileTheWindowIsOpenTheMainWindowTakesNothingAndWhatWasTypedStays) {
    namespace input = vesk::ui::qt::testing;
    const struct Place {
        const char* name;
        ScreenKind screen;
        int page;           // of the group screen
        const char* box;    // null: the feeds screen's grid
        const char* typed;
        const char* field;  // "record field" as differences() names it, the record filled in below
        float kept;
    } places[] = {
        {"Age", ScreenKind::Groups, 0, "txtAge", "40", "Age", 40},
        {"Milk Fat", ScreenKind::Groups, 1, "txtMilkFat", "4.25", "MilkFat", 4.25f},
        {"Wind Speed", ScreenKind::Groups, 2, "txtWindSpeed", "7", "WindSpeed", 7},
        {"Current Temperature", ScreenKind::Groups, 2, "txtTemp", "18", "Temp", 18},
        {"Number In Group", ScreenKind::Parameters, 0, "txtNumberInGroup", "77", "NumberInGroup", 77},
        {"a feed's Cost", ScreenKind::Feeds, 0, nullptr, "123", "Cost", 123},
    };
    for (const bool byToolbar : {false, true}) {
        for (const bool byReturn : {true, false}) {
            for (const Place& p : places) {
                SCOPED_TRACE(std::string(p.name) + (byToolbar ? ", toolbar" : ", View menu") +
                             (byReturn ? ", Return" : ", Cancel"));
                testing::ShellWorld world;
                MainWindow* shown = testing::startOnRealScreens(world);
                ASSERT_NE(shown, nullptr);
                MainWindow& w = *shown;
                Simulation& sim = world.sim();
                const std::string group = sim.CurrentGroupName;
                const std::string feed = sim.FeedsCollection.item(1)->FeedName;
                // A dairy cow's grade as the production page keeps it once edited.
                sim.currentGroup()->Grade = "N/A";
                ASSERT_EQ(w.MoveTo(std::string(screenTarget(p.screen))), "OK");
                quillet::Quillet* box = nullptr;
                if (p.screen == ScreenKind::Groups) {
                    w.screen(ScreenKind::Groups)->showPage(p.page);
                    box = w.findChild<editors::views::GroupsView*>("frmGroups")->numericBox(p.box);
                } else if (p.screen == ScreenKind::Parameters) {
                    box = dynamic_cast<screens::frmSimParameters*>(w.screen(ScreenKind::Parameters)->widget())
                              ->txtNumberInGroup;
                }
                // The simulation as it stands with the screen shown, before anything is typed.
                const auto before = testing::savedAs(world, world.home->root() / "before.vsks");
                ASSERT_TRUE(before.has_value());
                world.prompts.clearRecord();
                if (box != nullptr) {
                    ASSERT_TRUE(QTest::qWaitFor([&] { return box->isVisible(); }));
                    input::click(box->txtValue());
                    ASSERT_TRUE(QTest::qWaitFor([&] { return box->txtValue()->hasFocus(); }));
                    input::key(&w, Qt::Key_A, Qt::ControlModifier);
                    input::type(&w, p.typed);
                    input::key(&w, Qt::Key_Tab);
                } else {
                    auto* feeds = w.findChild<editors::views::FeedsScreen*>();
                    grid::qt::GridWidget* g = feeds->gridWidget();
                    input::click(g->viewport(), g->cellRect(editors::kCostRow, 1).center());
                    input::type(&w, p.typed);
                    input::key(&w, Qt::Key_Return);
                    ASSERT_TRUE(QTest::qWaitFor([&] { return g->lineEditor() == nullptr; }));
                }
                const QString typedText = box != nullptr ? box->Text() : QString();
                const double typedValue = box != nullptr ? box->Value() : 0;

                // While the window is open: a click and keys on the main window, and the File
                // menu's Load and New by their keys in the window, reach nothing.
                bool tried = false;
                const auto whileOpen = [&](editors::views::InputsWindow* window) {
                    ASSERT_NE(window, nullptr);
                    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
                    if (box != nullptr) {
                        input::click(box->txtValue());
                        input::type(&w, "9");
                        EXPECT_EQ(box->Text(), typedText);
                    }
                    input::key(&w, Qt::Key_F, Qt::AltModifier);
                    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                    input::key(window, Qt::Key_L, Qt::ControlModifier);
                    input::key(window, Qt::Key_N, Qt::ControlModifier);
                    EXPECT_TRUE(input::runQueued());
                    EXPECT_TRUE(window->isVisible());
                    EXPECT_TRUE(world.prompts.messages().empty()) << world.prompts.lastMessage().text;
                    tried = true;
                    if (!byReturn) world.prompts.queueAnswer(ui::Answer::OK);  // "Exit without saving changes?"
                    input::click(byReturn ? window->returnButton() : window->cancelButton());
                };
                if (byToolbar) {
                    // The toolbar's request waits for the window: the test goes on inside it.
                    auto* window = dynamic_cast<editors::views::InputsWindow*>(w.screen(ScreenKind::Inputs)->widget());
                    QTimer::singleShot(0, &w, [&] {
                        if (QTest::qWaitForWindowActive(window))
                            whileOpen(window);
                        else
                            window->hide();  // ends the request's wait
                    });
                    auto* button = qobject_cast<QToolButton*>(
                        w.findChild<QToolBar*>("Toolbar")->widgetForAction(w.toolbarAction("Inputs")));
                    ASSERT_NE(button, nullptr);
                    input::click(button);
                } else {
                    whileOpen(openByKeys(w));
                }
                ASSERT_TRUE(tried);
                auto* window = w.screen(ScreenKind::Inputs)->widget();
                ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
                if (box != nullptr) {
                    EXPECT_EQ(box->Value(), typedValue) << "the box shows what was typed there";
                }
                const auto after = testing::savedAs(world, world.home->root() / "after.vsks");
                ASSERT_TRUE(after.has_value());
                const std::string record = p.screen == ScreenKind::Feeds ? feed : group;
                EXPECT_EQ(differences(*before, *after), (std::set<std::string>{record + " " + p.field}));
                if (p.screen == ScreenKind::Feeds) {
                    EXPECT_FLOAT_EQ(after->feeds.item(feed)->Cost, p.kept);
                } else {
                    const auto& f = *findField(animalGroupInputFields(), p.field);
                    EXPECT_FLOAT_EQ(static_cast<float>(f.number(*after->groups.item(group))), p.kept);
                }
                EXPECT_EQ(world.trapped, 0);
            }
        }
    }
}

// Asked to end from outside (the desktop's log-off, which lets the program ask) while a window of
// the program's is open over the main one, the program first closes that window as its close box
// does: the all-inputs window asks "Exit without saving changes?", and Cancel keeps the program, the
// window and the edit typed in it, the end answered "no"; OK lets the end go on, the program's own
// question next. The report headers dialog stores its choices as it closes; the report it was
// opened for is made, and only then does the exit ask, so the settings written at the end hold them.
TEST(InputsInTheShell, AnEndFromOutsideClosesTheWindowsOverTheMainOneAsTheirCloseBoxesDo) {
    {
        SCOPED_TRACE("the all-inputs window");
        testing::ShellWorld world;
        MainWindow* shown = testing::startOnRealScreens(world);
        ASSERT_NE(shown, nullptr);
        MainWindow& w = *shown;
        AnimalGroupClass* group = world.sim().currentGroup();
        const float age = group->Age;
        editors::views::InputsWindow* window = openByKeys(w);
        ASSERT_NE(window, nullptr);
        grid::Grid& grid = window->groupGrid()->grid();
        grid.setCurrent(1, 4);
        ASSERT_TRUE(grid.beginEdit("37"));
        ASSERT_EQ(grid.commitEdit(), grid::Verdict::Accept);
        world.prompts.clearRecord();

        std::optional<bool> ends;
        world.prompts.queueAnswer(ui::Answer::Cancel);
        w.endFromOutside([&](bool answer) { ends = answer; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return ends.has_value(); }));
        EXPECT_FALSE(*ends);
        ASSERT_EQ(world.prompts.messages().size(), 1u);
        EXPECT_EQ(world.prompts.messages()[0].title, "Cancel Changes?");
        EXPECT_EQ(world.prompts.messages()[0].text, "Exit without saving changes?");
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(grid.text(1, 4), "37");
        EXPECT_FALSE(w.presenter().exiting());

        ends.reset();
        world.prompts.queueAnswer(ui::Answer::OK);  // without the window's changes
        world.prompts.queueAnswer(ui::Answer::OK);  // "Are you sure you wish to quit?"
        w.endFromOutside([&](bool answer) { ends = answer; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return ends.has_value(); }));
        EXPECT_TRUE(*ends);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(world.prompts.messages().size(), 3u);
        EXPECT_EQ(world.prompts.lastMessage().title, "Confirm Exit");
        EXPECT_TRUE(w.presenter().exiting());
        EXPECT_EQ(group->Age, age);
        EXPECT_EQ(world.trapped, 0);
    }
    {
        SCOPED_TRACE("the report headers dialog");
        testing::ShellWorld world;
        MainWindow* shown = testing::startOnRealScreens(world);
        ASSERT_NE(shown, nullptr);
        MainWindow& w = *shown;
        world.settings().ShowReportOptions = true;
        ASSERT_EQ(w.MoveTo("Reports"), "OK");
        auto* reports = dynamic_cast<reports::ui::frmReports*>(w.screen(ScreenKind::Reports)->widget());
        ASSERT_NE(reports, nullptr);
        using List = reports::ui::ReportsPresenter::List;
        for (List list : {List::Groups, List::GroupComponents, List::HerdComponents}) reports->presenter().selectAll(list);
        std::optional<bool> ends;
        bool metDialog = false;
        QTimer::singleShot(0, &w, [&] {
            auto* dialog = dynamic_cast<reports::ui::frmReportText*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            metDialog = true;
            dialog->leftHeader->setCurrentText("Kelmor Farm, Barn 2");
            w.endFromOutside([&](bool answer) { ends = answer; });
        });
        bool askedWhileMaking = false;
        world.prompts.onMessage = [&](const ui::ScriptedPrompts::Message& m) {
            if (m.title == "Confirm Exit") askedWhileMaking = reports->presenter().renderer().building();
        };
        reports->presenter().ViewReport();
        ASSERT_TRUE(metDialog);
        // The report was made; the end asks once it has been.
        EXPECT_FALSE(reports->document().journal().pages().empty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return ends.has_value(); }));
        world.prompts.onMessage = nullptr;
        EXPECT_TRUE(*ends);
        EXPECT_EQ(world.prompts.lastMessage().title, "Confirm Exit");
        EXPECT_FALSE(askedWhileMaking);
        std::ifstream in(world.home->settingsFile(), std::ios::binary);
        const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_NE(written.find("Kelmor Farm, Barn 2"), std::string::npos);
        EXPECT_EQ(world.trapped, 0);
    }
}

}  // namespace
}  // namespace vesk::shell
