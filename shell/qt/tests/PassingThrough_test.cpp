// Passing through the number boxes changes nothing: the keyboard taken by Tab round every page of
// Simulation Parameters, Options and the group screen (every group), with the decimal comma off
// and on, leaves the settings and the simulation as they were, byte for byte, whatever more
// decimals a value holds than its box shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>

#include <set>

#include "HerdWorld.h"
#include "ShellTestSupport.h"
#include "WindowInput.h"
#include "editors/qt/GroupsView.h"
#include "quillet/Quillet.h"
#include "shell/qt/frmOptions.h"
#include "shell/qt/frmSimParameters.h"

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

INSTANTIATE_TEST_SUITE_P(Displays, PassingThrough,
                         ::testing::Values(Display{"Metric", true, false}, Display{"English", false, false},
                                           Display{"MetricDecimalComma", true, true},
                                           Display{"EnglishDecimalComma", false, true}),
                         [](const ::testing::TestParamInfo<Display>& info) { return info.param.name; });

}  // namespace
}  // namespace vesk::shell
