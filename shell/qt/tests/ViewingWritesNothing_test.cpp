// Looking through the program changes nothing: a simulation saved, then shown on every screen,
// page, group, feed, mix and report without an edit, and saved again is byte-identical, and the
// settings the program keeps are as they were.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <QApplication>
#include <QPushButton>

#include "../../../model/tests/EngineFixtures.h"
#include "ShellTestSupport.h"
#include "editors/qt/GroupsView.h"
#include "editors/qt/InputsWindow.h"
#include "editors/qt/FeedsScreen.h"
#include "editors/qt/MixFeedsScreen.h"
#include "shell/qt/frmSimParameters.h"
#include "model/GroupOutput.h"
#include "reports/qt/frmReports.h"
#include "simulation/Defaults.h"
#include "simulation/SettingsFile.h"
#include "simulation/SimulationFile.h"

namespace vesk::shell {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines where two texts differ, numbered, for a failure message.
std::string lineDiff(const std::string& before, const std::string& after) {
    std::istringstream a(before), b(after);
    std::string la, lb, out;
    int n = 0;
    for (;;) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB) break;
        ++n;
        if (!moreA) la = "<none>";
        if (!moreB) lb = "<none>";
        if (la != lb) out += "line " + std::to_string(n) + ": '" + la + "' -> '" + lb + "'\n";
    }
    return out;
}

struct AppFirst {
    AppFirst() { testing::ensureApp(); }
};

// The real program's main window and screens over an empty home.
struct ProgramWorld : AppFirst {
    ProgramWorld() {
        registerScreens(registry);
        registry.hooks = {};  // no splash, no network
        window = std::make_unique<MainWindow>(program.state, registry);
        StartOptions quick;
        quick.secondInstance = true;
        window->startUp(quick);
        window->resize(1280, 860);
        window->show();
        QApplication::processEvents();
    }
    ~ProgramWorld() { window.reset(); }

    testing::TempHome home;
    ui::ScriptedPrompts prompts;
    Program program{prompts, [](int) {}};
    ScreenRegistry registry;
    std::unique_ptr<MainWindow> window;
};

// A herd as a user keeps it: a group of every animal type and a bull, one left as the default
// group comes (no grade), values that no box shows exactly, feeds of full composition and a mix
// that two groups eat. Every group has been run, as an edited group is.
void buildHerd(ProgramWorld& w, bool metric, bool decimalComma) {
    Simulation& sim = w.program.simulation;
    sim.MetricUnits = metric;
    w.program.settings.EuropeSettings = decimalComma ? 1 : 0;
    sim.SimulationComments = "Spring herd\r\n\r\nSilage from the north bunker";
    for (const auto& feed : vesk::testing::loadFeeds()) sim.addFeed(feed);
    auto mix = std::make_shared<MixClass>();
    mix->MixName = "Grain Mix";
    mix->MixTotal = 1000;
    const std::pair<const char*, float> parts[] = {{"Ground Corn", 0.7f}, {"Soybean Meal 48", 0.3f}};
    double asFedTotal = 0;
    for (auto [part, share] : parts) asFedTotal += share / (sim.findFeed(part)->DM / 100.0);
    for (auto [part, share] : parts) {
        auto component = std::make_shared<FeedClass>(*sim.findFeed(part));
        component->FeedName = std::string("Grain Mix - ") + part;
        component->MixName = mix->MixName;
        component->MixFeed = true;
        component->MixPercent = share;
        component->MixAFPercent = static_cast<float>(share / (component->DM / 100.0) / asFedTotal);
        sim.addFeed(component);
        mix->MixFeeds.add(component, component->FeedName);
        ++mix->NumMixFds;
    }
    sim.MixesCollection.add(mix, mix->MixName);
    sim.NumMixes = 1;

    const auto feed = [&](AnimalGroupClass& g, bool withMix) {
        for (auto& q : g.QtyFed) q = 0;
        g.QtyFed.item("Corn Silage") = 6.37f;
        g.QtyFed.item("Alfalfa Haylage") = 3.113f;
        g.QtyFed.item("Mineral Premix") = 0.1f;
        if (withMix) {
            g.QtyFed.item("Grain Mix - Ground Corn") = 2.1f;
            g.QtyFed.item("Grain Mix - Soybean Meal 48") = 0.9f;
        }
    };
    // The group the program starts with keeps its empty grade.
    AnimalGroupClass& first = *sim.AnimalGroupsCollection.item(1);
    ASSERT_EQ(first.Grade, "");
    feed(first, true);

    struct Kind {
        const char* name;
        const char* type;
    };
    for (const Kind k : {Kind{"Fresh Cows", "Lactating Dairy Cow"}, Kind{"Dry Cows", "Dry Cow"},
                         Kind{"Heifers", "Replacement Heifer"}, Kind{"Beef Cows", "Lactating Beef Cow"},
                         Kind{"Steers", "Growing/Finishing"}, Kind{"Bulls", "Growing/Finishing"}}) {
        auto g = General::DefaultAnimalGroup(sim);
        g->Name = k.name;
        General::SetDefaultsByAnimalType(*g, k.type);
        sim.AnimalGroupsCollection.add(g, k.name);
        feed(*g, g->Name == std::string("Fresh Cows"));
    }
    sim.NumAnimalGroups = static_cast<int16_t>(sim.AnimalGroupsCollection.count());
    AnimalGroupClass& fresh = *sim.findGroup("Fresh Cows");
    fresh.SBW = 612.37f;
    fresh.Age = 47.333f;
    fresh.MilkFat = 3.873f;
    fresh.MilkPrice = 0.3117f;
    fresh.WindSpeed = 1.234f;
    fresh.Temp = 15.55f;
    fresh.HairDepth = 0.637f;
    fresh.FlatDistanceWalked = 1234.56f;
    fresh.CS5 = 2.77f;
    fresh.CS9 = 5.31f;
    // A heifer gives no milk: the group is kept as its page shows it.
    AnimalGroupClass& heifers = *sim.findGroup("Heifers");
    heifers.MilkFat = heifers.MilkProduction = heifers.MilkProtein = heifers.MilkPrice = 0;
    heifers.RollingHerdAverage = 0;
    AnimalGroupClass& bulls = *sim.findGroup("Bulls");
    bulls.Sex = "Bull";
    bulls.Grade = "25% Body Fat";
    bulls.SBW = 451.2f;
    for (const auto& g : sim.AnimalGroupsCollection) {
        g->FBW = static_cast<float>(static_cast<double>(g->SBW) / 0.96);
        g->TotalDMFed = 0;
        for (float q : g->QtyFed) g->TotalDMFed += q;
        std::string message;
        ASSERT_EQ(General::GroupOutputComputations(sim, w.program.settings, w.program.engine, g->Name, "", &message),
                  "OK")
            << g->Name << ": " << message;
    }
    // Dialogs that ask before a report stay closed. The summary lines follow the type of the group
    // shown when the lines are chosen by type: they are the user's own choice here.
    w.program.settings.ShowReportOptions = false;
    w.program.settings.DefaultSummaryByAnimalType = false;
}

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

    // The all-inputs window beside the main window, closed with Return.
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
    const fs::path file = w.home.documents() / "Herd.vsks";
    fs::create_directories(file.parent_path());
    SimulationFileWriter writer;
    ASSERT_TRUE(writer.write(file, w.program.simulation)) << writer.errorString();
    w.window->presenter().loadSimulation(file.string());
    QApplication::processEvents();
    ASSERT_EQ(w.program.simulation.AnimalGroupsCollection.count(), 7);

    // As the program itself saves it.
    ASSERT_EQ(w.window->MoveTo("Parameters"), "OK");
    w.window->presenter().saveSimulation();
    const std::string saved = readAll(file);
    ASSERT_FALSE(saved.empty());
    const fs::path conf = w.home.root() / ".config" / "Kelmor" / "Vesk.conf";
    const std::string confBefore = readAll(conf);
    SettingsFile settingsFile;
    const fs::path settingsBefore = w.home.root() / "settings-before.def";
    const fs::path settingsAfter = w.home.root() / "settings-after.def";
    ASSERT_TRUE(settingsFile.save(settingsBefore, w.program.settings, w.program.simulation));
    const size_t messagesBefore = w.prompts.messages().size();

    ASSERT_NO_FATAL_FAILURE(walkEverywhere(w));

    for (size_t i = messagesBefore; i < w.prompts.messages().size(); ++i)
        ADD_FAILURE() << "looking asked: " << w.prompts.messages()[i].title << ": " << w.prompts.messages()[i].text;
    EXPECT_FALSE(w.window->presenter().changedSinceSaved());
    ASSERT_TRUE(settingsFile.save(settingsAfter, w.program.settings, w.program.simulation));
    EXPECT_TRUE(readAll(settingsAfter) == readAll(settingsBefore))
        << lineDiff(readAll(settingsBefore), readAll(settingsAfter));
    EXPECT_TRUE(readAll(conf) == confBefore) << lineDiff(confBefore, readAll(conf));

    w.window->presenter().saveSimulation();
    const std::string again = readAll(file);
    EXPECT_TRUE(again == saved) << lineDiff(saved, again);
}

INSTANTIATE_TEST_SUITE_P(Displays, ViewingWritesNothing,
                         ::testing::Values(Display{"Metric", true, false}, Display{"English", false, false},
                                           Display{"MetricDecimalComma", true, true}),
                         [](const ::testing::TestParamInfo<Display>& info) { return info.param.name; });

}  // namespace
}  // namespace vesk::shell
