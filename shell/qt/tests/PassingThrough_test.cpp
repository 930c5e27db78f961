// Passing through the number boxes changes nothing: the keyboard taken by Tab round every page of
// Simulation Parameters, Options and the group screen (every group), with the decimal comma off
// and on, leaves the settings and the simulation as they were, byte for byte, whatever more
// decimals a value holds than its box shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <set>
#include <variant>

#include "HerdWorld.h"
#include "ShellTestSupport.h"
#include "WindowInput.h"
#include "editors/qt/GroupsView.h"
#include "quillet/Quillet.h"
#include "shell/qt/frmOptions.h"
#include "shell/qt/frmSimParameters.h"
#include "simulation/SimulationFile.h"

namespace vesk::shell {
namespace {

namespace input = vesk::ui::qt::testing;
using testing::buildHerd;
using testing::expectKept;
using testing::keepHerd;
using testing::KeptHerd;
using testing::ProgramWorld;

// The keyboard put on the first control of `page` the Tab order reaches, then taken by Tab round
// the window's whole order until it is back there.
void tabRound(MainWindow& window, QWidget* page, const std::string& where) {
    SCOPED_TRACE(where);
    QWidget* start = page;
    do start = start->nextInFocusChain();
    while (start != page && !(start->isVisible() && start->isEnabled() && (start->focusPolicy() & Qt::TabFocus)));
    ASSERT_NE(start, page) << "no control takes the keyboard";
    start->setFocus(Qt::TabFocusReason);
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    std::set<QWidget*> passed{first};
    int presses = 0;
    // A grid keeps the keyboard from cell to cell: the round ends back at the first control once
    // the keyboard has been elsewhere.
    do {
        input::key(&window, Qt::Key_Tab);
        ++presses;
        passed.insert(QApplication::focusWidget());
    } while ((passed.size() < 2 || QApplication::focusWidget() != first) && presses < 600);
    EXPECT_LT(presses, 600) << "the Tab order never came back to where it began";
    // Every number box the page shows was passed through.
    for (quillet::Quillet* box : page->findChildren<quillet::Quillet*>()) {
        if (!box->isVisible() || !box->Enabled()) continue;
        EXPECT_TRUE(passed.count(box->txtValue())) << box->objectName().toStdString() << " was not passed through";
    }
}

struct Display {
    const char* name;
    bool metric;
    bool decimalComma;
};

class PassingThrough : public ::testing::TestWithParam<Display> {};

TEST_P(PassingThrough, TabRoundEveryPageChangesNothing) {
    ProgramWorld w;
    ASSERT_NO_FATAL_FAILURE(buildHerd(w, GetParam().metric, GetParam().decimalComma));
    KeptHerd kept;
    ASSERT_NO_FATAL_FAILURE(keepHerd(w, kept));
    MainWindow& win = *w.window;
    ASSERT_TRUE(input::showActive(&win));

    ASSERT_EQ(win.MoveTo("Parameters"), "OK");
    tabRound(win, win.screen(ScreenKind::Parameters)->widget(), "Parameters");

    ASSERT_EQ(win.MoveTo("Options"), "OK");
    auto* options = dynamic_cast<screens::frmOptions*>(win.screen(ScreenKind::Options)->widget());
    ASSERT_NE(options, nullptr);
    for (int page = 0; page < 4; ++page) {
        win.screen(ScreenKind::Options)->showPage(page);
        tabRound(win, options->OptionTabs->widget(page), "Options page " + std::to_string(page));
    }

    std::vector<std::string> groups;
    for (const auto& g : w.program.simulation.AnimalGroupsCollection) groups.push_back(g->Name);
    for (const std::string& name : groups) {
        for (int page = 0; page < 4; ++page) {
            win.presenter().treeNodeClicked(TreeNodeRef{TreeNodeKind::GroupPage, name, page});
            QApplication::processEvents();
            auto* view = dynamic_cast<editors::views::GroupsView*>(win.screen(ScreenKind::Groups)->widget());
            ASSERT_NE(view, nullptr);
            ASSERT_EQ(w.program.simulation.CurrentGroupName, name);
            tabRound(win, view->tabs()->widget(page), name + " page " + std::to_string(page));
        }
    }

    // Back on the first group's first page, then the parameters: every screen passed stores.
    win.presenter().treeNodeClicked(TreeNodeRef{TreeNodeKind::GroupPage, groups.front(), 0});
    ASSERT_EQ(win.MoveTo("Parameters"), "OK");
    QApplication::processEvents();
    expectKept(w, kept, "passing through");
}

// The groups of a simulation file, read back.
AnimalGroupCollection groupsIn(const std::filesystem::path& file) {
    SimulationFileReader reader;
    SimulationFileContent content;
    EXPECT_TRUE(reader.read(file, content)) << reader.errorDescription();
    return content.groups;
}

// One box of a page typed into by keys, with every other field of the group holding more decimals
// than its box shows: the saved simulation differs from the one kept in that box's field alone.
TEST_P(PassingThrough, AnEditOfOneBoxChangesThatFieldAlone) {
    ProgramWorld w;
    ASSERT_NO_FATAL_FAILURE(buildHerd(w, GetParam().metric, GetParam().decimalComma));
    AnimalGroupClass& fresh = *w.program.simulation.findGroup("Fresh Cows");
    fresh.TimeStanding = 13.4f;
    fresh.SlopedDistanceWalked = 12.25f;
    fresh.MinNightTemp = 12.34f;
    fresh.RH = 65.125f;
    // As the production page stores the grade of a cow, whose grade list it hides.
    fresh.Grade = "N/A";
    KeptHerd kept;
    ASSERT_NO_FATAL_FAILURE(keepHerd(w, kept));
    const AnimalGroupCollection before = groupsIn(kept.file);
    MainWindow& win = *w.window;
    ASSERT_TRUE(input::showActive(&win));
    struct Edit {
        int page;
        const char* box;
        const char* typed;  // with "." for the decimal separator
        const char* field;
    };
    for (const Edit& e : {Edit{2, "txtWindSpeed", "3.5", "WindSpeed"}, Edit{0, "txtAge", "50.5", "Age"},
                          Edit{1, "txtMilkFat", "4.1", "MilkFat"}}) {
        SCOPED_TRACE(e.box);
        win.presenter().treeNodeClicked(TreeNodeRef{TreeNodeKind::GroupPage, "Fresh Cows", e.page});
        QApplication::processEvents();
        auto* view = dynamic_cast<editors::views::GroupsView*>(win.screen(ScreenKind::Groups)->widget());
        ASSERT_NE(view, nullptr);
        quillet::Quillet* box = view->numericBox(e.box);
        input::click(box->txtValue());
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->txtValue()->hasFocus(); }));
        QString typed = QString::fromLatin1(e.typed);
        if (GetParam().decimalComma) typed.replace(QLatin1Char('.'), QLatin1Char(','));
        input::type(&win, typed);
        input::key(&win, Qt::Key_Tab);
        ASSERT_EQ(win.MoveTo("Parameters"), "OK");
        win.presenter().saveSimulation();
        const AnimalGroupCollection after = groupsIn(kept.file);
        ASSERT_EQ(after.count(), before.count());
        std::set<std::string> changed;
        for (int i = 1; i <= before.count(); ++i)
            for (const auto& f : animalGroupInputFields())
                if (!std::visit([&](auto m) { return (*before.item(i)).*m == (*after.item(i)).*m; }, f.member))
                    changed.insert(before.item(i)->Name + " " + std::string(f.name));
        EXPECT_EQ(changed, std::set<std::string>{"Fresh Cows " + std::string(e.field)});
        // Back as the file was, for the next edit.
        std::ofstream(kept.file, std::ios::binary | std::ios::trunc) << kept.simulation;
        w.window->presenter().loadSimulation(kept.file.string());
        QApplication::processEvents();
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, PassingThrough,
                         ::testing::Values(Display{"Metric", true, false}, Display{"English", false, false},
                                           Display{"MetricDecimalComma", true, true},
                                           Display{"EnglishDecimalComma", false, true}),
                         [](const ::testing::TestParamInfo<Display>& info) { return info.param.name; });

}  // namespace
}  // namespace vesk::shell
