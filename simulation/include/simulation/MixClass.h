#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "basic/KeyedCollection.h"
#include "simulation/FeedClass.h"

namespace vesk {

// The feeds of a simulation or of a mix, keyed by FeedName. Members are shared records: a mix's
// components are the very records of the simulation's feeds collection.
using FeedCollection = basic::KeyedCollection<std::shared_ptr<FeedClass>>;

// One feed mix and its component feeds.
struct MixClass {
    std::string MixName;
    int16_t NumMixFds = 0;
    FeedCollection MixFeeds;
    float MixTotal = 0;
};

using MixCollection = basic::KeyedCollection<std::shared_ptr<MixClass>>;

}  // namespace vesk
