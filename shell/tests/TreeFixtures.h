#pragma once
// Records for the program-tree tests, among them names that look like the tree's own nodes.

#include <memory>
#include <string>

#include "simulation/Defaults.h"
#include "simulation/Simulation.h"

namespace vesk::shell::testing {

inline std::shared_ptr<FeedClass> feed(const std::string& name, bool mixFeed = false, float percent = 0) {
    auto f = std::make_shared<FeedClass>();
    f->FeedName = name;
    f->MixFeed = mixFeed;
    f->MixPercent = percent;
    return f;
}

inline void addGroup(Simulation& sim, const std::string& name) {
    auto group = General::DefaultAnimalGroup(sim);
    group->Name = name;
    sim.AnimalGroupsCollection.add(group, name);
}

// Names that look like the tree's own nodes: a feed "Parameters", a feed "Corn Basis", a group
// "Level A", a group "Ration", a mix "Groups" with a component "Hay".
inline void addLookAlikes(Simulation& sim) {
    sim.addFeed(feed("Parameters"));
    sim.addFeed(feed("Corn Basis"));
    auto hay = feed("Hay", true, 0.453f);
    sim.addFeed(hay);
    auto mix = std::make_shared<MixClass>();
    mix->MixName = "Groups";
    mix->MixFeeds.add(hay, "Hay");
    sim.MixesCollection.add(mix, "Groups");
    addGroup(sim, "Level A");
    addGroup(sim, "Ration");
}

}  // namespace vesk::shell::testing
