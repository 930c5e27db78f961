#pragma once
// The real program's main window over an empty home, with a herd as a user keeps it, for the tests
// that look through or pass through every screen and check that nothing changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include <QApplication>

#include "../../../model/tests/EngineFixtures.h"
#include "ShellTestSupport.h"
#include "model/GroupOutput.h"
#include "simulation/Defaults.h"
#include "simulation/SettingsFile.h"
#include "simulation/SimulationFile.h"

namespace vesk::shell::testing {

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines where two texts differ, numbered, for a failure message.
inline std::string lineDiff(const std::string& before, const std::string& after) {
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
inline void buildHerd(ProgramWorld& w, bool metric, bool decimalComma) {
    Simulation& sim = w.program.simulation;
    sim.MetricUnits = metric;
    w.program.settings.EuropeSettings = decimalComma ? 1 : 0;
    // Settings with more decimals than their boxes show, the advanced ones shown.
    w.program.settings.ShowAdvancedOptions = true;
    w.program.settings.YG_FC = 0.437f;
    w.program.settings.YG_NFC = 0.3333f;
    w.program.settings.MPUtilMilkFactor = 0.6543f;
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

// What looking or passing through may not change: the simulation as the program saves it, the
// settings and the program's configuration file.
struct KeptHerd {
    std::filesystem::path file;
    std::string simulation, settings, conf;
    size_t messages = 0;
};

inline std::filesystem::path confFile(ProgramWorld& w) { return w.home.root() / ".config" / "Kelmor" / "Vesk.conf"; }

inline std::string settingsText(ProgramWorld& w) {
    const std::filesystem::path path = w.home.root() / "settings-now.def";
    SettingsFile settingsFile;
    EXPECT_TRUE(settingsFile.save(path, w.program.settings, w.program.simulation));
    return readAll(path);
}

// The herd saved, opened and saved again by the program on its Parameters screen, and what it
// keeps noted.
inline void keepHerd(ProgramWorld& w, KeptHerd& kept) {
    kept.file = w.home.documents() / "Herd.vsks";
    std::filesystem::create_directories(kept.file.parent_path());
    SimulationFileWriter writer;
    ASSERT_TRUE(writer.write(kept.file, w.program.simulation)) << writer.errorString();
    w.window->presenter().loadSimulation(kept.file.string());
    QApplication::processEvents();
    ASSERT_EQ(w.window->MoveTo("Parameters"), "OK");
    w.window->presenter().saveSimulation();
    kept.simulation = readAll(kept.file);
    ASSERT_FALSE(kept.simulation.empty());
    kept.conf = readAll(confFile(w));
    kept.settings = settingsText(w);
    kept.messages = w.prompts.messages().size();
}

// Nothing was asked, the simulation is unchanged and saves byte for byte as before, and so are
// the settings and the configuration.
inline void expectKept(ProgramWorld& w, const KeptHerd& kept, const char* doing) {
    for (size_t i = kept.messages; i < w.prompts.messages().size(); ++i)
        ADD_FAILURE() << doing << " asked: " << w.prompts.messages()[i].title << ": " << w.prompts.messages()[i].text;
    EXPECT_FALSE(w.window->presenter().changedSinceSaved());
    const std::string settings = settingsText(w);
    EXPECT_TRUE(settings == kept.settings) << lineDiff(kept.settings, settings);
    const std::string conf = readAll(confFile(w));
    EXPECT_TRUE(conf == kept.conf) << lineDiff(kept.conf, conf);
    w.window->presenter().saveSimulation();
    const std::string again = readAll(kept.file);
    EXPECT_TRUE(again == kept.simulation) << lineDiff(kept.simulation, again);
}

}  // namespace vesk::shell::testing
