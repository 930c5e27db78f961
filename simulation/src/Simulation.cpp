#include "simulation/Simulation.h"

namespace vesk {

AnimalGroupClass* Simulation::findGroup(std::string_view name) const {
    const auto* p = AnimalGroupsCollection.find(name);
    return p ? p->get() : nullptr;
}

FeedClass* Simulation::findFeed(std::string_view name) const {
    const auto* p = FeedsCollection.find(name);
    return p ? p->get() : nullptr;
}

MixClass* Simulation::findMix(std::string_view name) const {
    const auto* p = MixesCollection.find(name);
    return p ? p->get() : nullptr;
}

}  // namespace vesk
