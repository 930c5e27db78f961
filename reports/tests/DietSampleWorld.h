#pragma once

// A simulation that every diet and feed report has something to say about: the default group,
// a lactating herd fed a two-feed mix and its own Min/Vit feed, and one group of each other
// animal type; every fed group run at Level Two.

#include <memory>
#include <stdexcept>
#include <string>

#include "ReportFixtures.h"
#include "simulation/Defaults.h"

namespace vesk::reports::testing {

inline constexpr const char* kMixedHerd = "Mixed Herd";

// A copy of a feed under another name, as a mix component with its share when share > 0.
inline void copyFeed(ReportWorld& w, const std::string& from, const std::string& name, float share) {
    auto f = std::make_shared<FeedClass>(*w.sim.FeedsCollection.item(from));
    f->FeedName = name;
    f->MixFeed = share > 0;
    f->MixPercent = share;
    if (share > 0) f->MixName = "Grain Blend";
    w.sim.addFeed(f);
}

inline void addSampleHerd(ReportWorld& w, int extraGroups = 0) {
    ReportWorld::feed(w.group(General::kDefaultGroupName), {{General::kDefaultFeedName, 9},
                                                             {"Soybean Meal 48", 1.5f},
                                                             {"Ground Corn", 3},
                                                             {"Mineral Premix", 0.1f}});
    copyFeed(w, "Ground Corn", "Blend Corn", 0.7f);
    copyFeed(w, "Soybean Meal 48", "Blend Soy", 0.3f);
    copyFeed(w, "Mineral Premix", std::string(kMixedHerd) + " Min/Vit", 0);
    auto mix = std::make_shared<MixClass>();
    mix->MixName = "Grain Blend";
    mix->MixFeeds.add(w.sim.FeedsCollection.item("Blend Corn"), "Blend Corn");
    mix->MixFeeds.add(w.sim.FeedsCollection.item("Blend Soy"), "Blend Soy");
    mix->NumMixFds = 2;
    w.sim.MixesCollection.add(mix, mix->MixName);

    auto& herd = w.addGroup(kMixedHerd, "Lactating Dairy Cow");
    ReportWorld::feed(herd, {{"Corn Silage", 8},
                             {"Alfalfa Haylage", 4},
                             {"Blend Corn", 3.5f},
                             {"Blend Soy", 1.5f},
                             {"Whole Cottonseed", 1},
                             {"Mixed Herd Min/Vit", 0.2f}});
    herd.NumberInGroup = 120;
    for (const char* type : {"Lactating Beef Cow", "Dry Cow", "Replacement Heifer", "Growing/Finishing"})
        w.addGroup(type, type);
    for (int i = 1; i <= extraGroups; ++i) w.addGroup("Pen " + std::to_string(i), kAnimalTypes[i % 5]);
    w.runAll(false);
}

}  // namespace vesk::reports::testing
