#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "basic/KeyedCollection.h"
#include "simulation/AnimalGroupClass.h"
#include "simulation/FeedClass.h"
#include "simulation/MixClass.h"

namespace vesk {

using AnimalGroupCollection = basic::KeyedCollection<std::shared_ptr<AnimalGroupClass>>;

// A ration with one entry per feed, in feed order: the quantity quantities holds under the feed's
// name, else 0.
basic::KeyedCollection<float> rationFor(const FeedCollection& feeds,
                                        const basic::KeyedCollection<float>& quantities = {});

// The whole simulation in memory: groups, feeds and mixes with the document fields and the
// names of the records the screens show. One instance lives for the program's run.
struct Simulation {
    // Groups keyed by Name, in the user's order.
    AnimalGroupCollection AnimalGroupsCollection;
    // Feeds keyed by FeedName: ordinary feeds first, then mix components; a feed's position
    // is the feed index of every per-feed array.
    FeedCollection FeedsCollection;
    // Mixes keyed by MixName.
    MixCollection MixesCollection;

    std::string CurrentGroupName;
    std::string CurrentFeedName;
    std::string CurrentMixName;

    // Work references left by the routines that build records (default group, copy, default
    // feed); only meaningful right after the call that set them.
    std::shared_ptr<AnimalGroupClass> CurrentAnimalGroup;
    std::shared_ptr<FeedClass> CurrentFeed;
    std::shared_ptr<MixClass> CurrentMix;

    int16_t NumAnimalGroups = 0;
    int16_t NumMixes = 0;

    std::string SimulationName;
    std::string SimulationFileName;
    std::string SimulationFolder;
    // Lines joined by CR LF.
    std::string SimulationComments;

    bool MetricUnits = false;
    bool DryMatterBasis = false;
    bool CalorieUnits = false;
    bool LevelOneSolution = false;

    // The group, feed or mix under a name (without regard to letter case), or nullptr.
    AnimalGroupClass* findGroup(std::string_view name) const;
    FeedClass* findFeed(std::string_view name) const;
    MixClass* findMix(std::string_view name) const;
    // The group named CurrentGroupName, or nullptr.
    AnimalGroupClass* currentGroup() const { return findGroup(CurrentGroupName); }

    // Adds a feed and keeps every ration in step: an ordinary feed goes before the first mix
    // component, a mix component (MixFeed) at the end, and every group's QtyFed gets a 0 entry at
    // the same position. A name already taken (without regard to case) raises error 457 and
    // changes nothing.
    void addFeed(std::shared_ptr<FeedClass> feed);
    // Removes a feed and its entry from every ration; a name not held raises error 5.
    void removeFeed(std::string_view name);
    // Rebuilds a ration to hold one entry per feed in feed order: quantities of known feeds are
    // kept, missing feeds get 0, entries for names that are no feed are dropped.
    void alignRation(AnimalGroupClass& group) const;
};

}  // namespace vesk
