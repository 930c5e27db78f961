#pragma once

// A simulation with the engine tests' feeds, the standard settings, an engine, a report
// document and the animal group screen's presenter over them.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../reports/tests/ReportFixtures.h"
#include "editors/GroupsScreen.h"
#include "simulation/Units.h"
#include "support/RecordingGroupsShell.h"

namespace vesk::editors::testing {

// A lactating cow's inputs holding a fraction wherever its field can, more decimals than any box
// or column shows; whole fields whole, a cow's grade as her production page stores it.
inline void holdFractions(AnimalGroupClass& g) {
    g.Age = 40.257f;
    g.SBW = 612.37f;
    g.FBW = units::fullBodyWeight(g.SBW);
    g.MW = 650.123f;
    g.DaysPregnant = 120;
    g.DaysSinceCalving = 45;
    g.LactationNumber = 2.25f;
    g.CalvingInterval = 12.345f;
    g.CBW = 41.234f;
    g.AgeAtFirstCalving = 24.567f;
    g.RollingHerdAverage = 10000.5f;
    g.MilkProduction = 35.456f;
    g.MilkFat = 3.456f;
    g.MilkProtein = 3.123f;
    g.MilkPrice = 0.35123f;
    g.CS5 = 2.777f;
    g.CS9 = 4.61f;
    g.WindSpeed = 1.61f;
    g.PrevTemp = 15.56f;
    g.PrevRH = 70.375f;
    g.Temp = 16.54f;
    g.RH = 65.125f;
    g.HoursOfSunlight = 10.125f;
    g.HairDepth = 1.234f;
    g.MudDepth = 2.345f;
    g.MinNightTemp = 12.34f;
    g.NightCooling = "Maybe";
    g.Grade = "N/A";
    g.TimeStanding = 13.4f;
    g.BodyPositionChanges = 6;
    g.FlatDistanceWalked = 1234.5f;
    g.SlopedDistanceWalked = 12.25f;
}

class GroupsWorld : public reports::testing::ReportWorld {
public:
    RecordingGroupsShell groupsShell;
    GroupsScreen screen{GroupsScreenContext{sim, settings, prompts, engine, groupsShell, ctx, vp}};

    GroupsWorld() {
        settings.RunCompOnChange = true;
        settings.DefaultSummaryByAnimalType = true;
        settings.ShowReportOptions = false;
    }

    GroupPageControls& c() { return screen.controls(); }
    GroupPages& pages() { return screen.pages; }
    AnimalGroupClass& current() { return *sim.currentGroup(); }

    // Makes a group of the type current and shows it on the screen as the shell sets it up.
    AnimalGroupClass& showGroup(const std::string& name, const std::string& type = "Lactating Dairy Cow",
                                bool fed = true) {
        if (sim.findGroup(name) == nullptr) addGroup(name, type, fed);
        sim.CurrentGroupName = name;
        screen.SetUpInputs();
        return current();
    }
    // The row of a feed or mix name in the ration grid, -1 when none.
    int rowOf(const std::string& name) const {
        for (int r = 1; r < screen.grid.rows(); ++r)
            if (screen.grid.text(r, 0) == name) return r;
        return -1;
    }
    // A mix of copies of fixture feeds at the given dry-matter shares (as-fed shares alike),
    // added to the simulation with a 0 entry in every ration.
    MixClass& addMix(const std::string& name, const std::vector<std::pair<std::string, float>>& parts) {
        auto mix = std::make_shared<MixClass>();
        mix->MixName = name;
        for (const auto& [feedName, share] : parts) {
            auto c = std::make_shared<FeedClass>(*sim.FeedsCollection.item(feedName));
            c->FeedName = name + " - " + feedName + " (M)";
            c->MixName = name;
            c->MixFeed = true;
            c->MixPercent = share;
            c->MixAFPercent = share;
            sim.addFeed(c);
            mix->MixFeeds.add(c, c->FeedName);
            ++mix->NumMixFds;
        }
        sim.MixesCollection.add(mix, name);
        sim.NumMixes = static_cast<int16_t>(sim.MixesCollection.count());
        return *mix;
    }
    // Every group's ration lists one entry per feed, in the feeds' order.
    ::testing::AssertionResult rationsAligned() const {
        for (const auto& g : sim.AnimalGroupsCollection) {
            if (g->QtyFed.count() != sim.FeedsCollection.count())
                return ::testing::AssertionFailure() << g->Name << " has " << g->QtyFed.count() << " entries for "
                                                     << sim.FeedsCollection.count() << " feeds";
            for (int i = 1; i <= sim.FeedsCollection.count(); ++i)
                if (g->QtyFed.keyAt(i) != sim.FeedsCollection.item(i)->FeedName)
                    return ::testing::AssertionFailure() << g->Name << " entry " << i << " is " << g->QtyFed.keyAt(i)
                                                         << ", feed is " << sim.FeedsCollection.item(i)->FeedName;
        }
        return ::testing::AssertionSuccess();
    }
};

}  // namespace vesk::editors::testing
