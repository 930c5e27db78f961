// Looking through the program changes nothing: a simulation saved, then shown on every screen,
// page, group, feed, mix and report without an edit, and saved again is byte-identical, and the
// settings the program keeps are as they were.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "HerdWorld.h"
#include "ShellTestSupport.h"
#include "editors/qt/GroupsView.h"
#include "editors/qt/InputsWindow.h"
#include "editors/qt/FeedsScreen.h"
#include "editors/qt/MixFeedsScreen.h"
#include "shell/qt/frmSimParameters.h"
#include "reports/qt/frmReports.h"

namespace vesk::shell {
namespace {

using testing::buildHerd;
using testing::expectKept;
using testing::keepHerd;
using testing::KeptHerd;
using testing::ProgramWorld;

// Every screen the shell reaches, every page of every group, every feed and mix, the all-inputs
// window (closed with Return) and every report, without typing anything.
void walkEverywhere(ProgramWorld& w) {
    MainWindow& win = *w.window;
    ShellPresenter& shell = win.presenter();
    Simulation& sim = w.program.simulation;
    std::vector<std::string> groups, feeds;
    for (const auto& g : sim.AnimalGroupsCollection) groups.push_back(g->Name);
    for (const auto& f : sim.FeedsCollection) feeds.push_back(f->FeedName);
    const auto settle = [] { QApplication::processEvents(); };

    for (const char* target : {"Parameters", "Feeds", "Groups", "Options", "Optimizer", "Reports"}) {
        ASSERT_EQ(win.MoveTo(target), "OK") << target;
        settle();
    }
    for (TreeNodeKind kind : {TreeNodeKind::Root, TreeNodeKind::Parameters, TreeNodeKind::Feeds,
                              TreeNodeKind::Mixes, TreeNodeKind::Groups}) {
        shell.treeNodeClicked(TreeNodeRef{kind, {}});
        settle();
    }
    for (const auto& mix : sim.MixesCollection) {
        shell.treeNodeClicked(TreeNodeRef{TreeNodeKind::Mix, mix->MixName});
        for (const auto& component : mix->MixFeeds)
            shell.treeNodeClicked(TreeNodeRef{TreeNodeKind::MixComponent, component->FeedName});
        settle();
    }

    // Each group's four pages through the tree, and its quick reports from the ration page.
    for (const std::string& name : groups) {
        shell.treeNodeClicked(TreeNodeRef{TreeNodeKind::Group, name});
        settle();
        for (int page : {0, 1, 2, 3, 2, 1, 0, 3}) {
            shell.treeNodeClicked(TreeNodeRef{TreeNodeKind::GroupPage, name, page});
            settle();
        }
        auto* view = dynamic_cast<editors::views::GroupsView*>(win.screen(ScreenKind::Groups)->widget());
        ASSERT_NE(view, nullptr);
        editors::GroupsScreen& screen = view->screen();
        ASSERT_EQ(sim.CurrentGroupName, name);
        for (const std::string& report : screen.cboQuickPrint.entries) {
            screen.cboQuickPrint.text = report;
            screen.cmdQuickView_Click();
            settle();
            screen.cmdCancel_Click();
        }
        // The optimizer's two tabs for this group, run by no one.
        ASSERT_EQ(win.MoveTo("Optimizer"), "OK");
        for (int page : {0, 1, 0}) win.screen(ScreenKind::Optimizer)->showPage(page);
        settle();
    }

    // Each feed, and each mix in the mix editor.
    for (const std::string& name : feeds) {
        shell.treeNodeClicked(TreeNodeRef{TreeNodeKind::Feed, name});
        settle();
    }
    auto* feedsView = dynamic_cast<editors::views::FeedsScreen*>(win.screen(ScreenKind::Feeds)->widget());
    ASSERT_NE(feedsView, nullptr);
    feedsView->button("goToMixes")->click();
    settle();
    ASSERT_TRUE(shell.mixEditorOpen());
    auto* mixView = dynamic_cast<editors::views::MixFeedsScreen*>(win.screen(ScreenKind::MixFeeds)->widget());
    ASSERT_NE(mixView, nullptr);
    for (const auto& mix : sim.MixesCollection) {
        mixView->presenter().selectMix(mix->MixName);
        mixView->refresh();
        settle();
    }
    mixView->button("cmdReturn")->click();
    settle();
    ASSERT_FALSE(shell.mixEditorOpen()) << w.prompts.lastMessage().title << ": " << w.prompts.lastMessage().text;

    // The parameters with each group chosen in its list, and the four options pages.
    ASSERT_EQ(win.MoveTo("Parameters"), "OK");
    auto* parameters = dynamic_cast<screens::frmSimParameters*>(win.screen(ScreenKind::Parameters)->widget());
    ASSERT_NE(parameters, nullptr);
    for (int i = 0; i < static_cast<int>(groups.size()); ++i) {
        parameters->presenter().selectGroup(i);
        settle();
    }
    ASSERT_EQ(win.MoveTo("Options"), "OK");
    for (int page : {0, 1, 2, 3, 0}) {
        win.screen(ScreenKind::Options)->showPage(page);
        settle();
    }

    // Every report of every group and of the herd, previewed and put away.
    ASSERT_EQ(win.MoveTo("Reports"), "OK");
    settle();
    auto* reports = dynamic_cast<reports::ui::frmReports*>(win.screen(ScreenKind::Reports)->widget());
    ASSERT_NE(reports, nullptr);
    using List = reports::ui::ReportsPresenter::List;
    for (List list : {List::Groups, List::GroupComponents, List::HerdComponents}) reports->presenter().selectAll(list);
    reports->presenter().ViewReport();
    settle();
    EXPECT_TRUE(reports->presenter().previewShown());
    reports->presenter().Return();
    settle();

    // The all-inputs window from View > All Inputs, closed with Return.
    shell.showInputs(false);
    settle();
    auto* inputs = win.findChild<editors::views::InputsWindow*>("frmInputs");
    if (inputs == nullptr) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<editors::views::InputsWindow*>(top)) inputs = candidate;
    }
    ASSERT_NE(inputs, nullptr);
    inputs->returnButton()->click();
    settle();

    // Back where the walk began: the first group's first page, then the parameters.
    shell.treeNodeClicked(TreeNodeRef{TreeNodeKind::GroupPage, groups.front(), 0});
    ASSERT_EQ(win.MoveTo("Parameters"), "OK");
    settle();
}

struct Display {
    const char* name;
    bool metric;
    bool decimalComma;
};

class ViewingWritesNothing : public ::testing::TestWithParam<Display> {};

TEST_P(ViewingWritesNothing, SimulationAndSettingsStayByteIdentical) {
    ProgramWorld w;
    ASSERT_NO_FATAL_FAILURE(buildHerd(w, GetParam().metric, GetParam().decimalComma));
    KeptHerd kept;
    ASSERT_NO_FATAL_FAILURE(keepHerd(w, kept));
    ASSERT_EQ(w.program.simulation.AnimalGroupsCollection.count(), 7);
    ASSERT_NO_FATAL_FAILURE(walkEverywhere(w));
    expectKept(w, kept, "looking");
}

INSTANTIATE_TEST_SUITE_P(Displays, ViewingWritesNothing,
                         ::testing::Values(Display{"Metric", true, false}, Display{"English", false, false},
                                           Display{"MetricDecimalComma", true, true}),
                         [](const ::testing::TestParamInfo<Display>& info) { return info.param.name; });

}  // namespace
}  // namespace vesk::shell
