#include "simulation/Simulation.h"

namespace vesk {

basic::KeyedCollection<float> rationFor(const FeedCollection& feeds,
                                        const basic::KeyedCollection<float>& quantities) {
    basic::KeyedCollection<float> ration;
    for (const auto& feed : feeds) {
        const float* qty = quantities.find(feed->FeedName);
        ration.add(qty ? *qty : 0.0f, feed->FeedName);
    }
    return ration;
}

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

void Simulation::addFeed(std::shared_ptr<FeedClass> feed) {
    if (FeedsCollection.contains(feed->FeedName))
        basic::raiseVbError(basic::vberr::kDuplicateKey, "Simulation");
    int position = FeedsCollection.count() + 1;
    if (!feed->MixFeed) {
        for (int i = 1; i <= FeedsCollection.count(); ++i) {
            if (FeedsCollection.item(i)->MixFeed) {
                position = i;
                break;
            }
        }
    }
    const std::string name = feed->FeedName;
    if (position > FeedsCollection.count())
        FeedsCollection.add(std::move(feed), name);
    else
        FeedsCollection.addBefore(std::move(feed), name, position);
    for (auto& group : AnimalGroupsCollection) {
        auto& ration = group->QtyFed;
        if (ration.contains(name)) ration.remove(name);
        if (position > ration.count())
            ration.add(0.0f, name);
        else
            ration.addBefore(0.0f, name, position);
    }
}

void Simulation::removeFeed(std::string_view name) {
    // The caller's name may be the removed feed's own FeedName, gone once it leaves the collection.
    const std::string key(name);
    FeedsCollection.remove(key);
    for (auto& group : AnimalGroupsCollection)
        if (group->QtyFed.contains(key)) group->QtyFed.remove(key);
}

void Simulation::alignRation(AnimalGroupClass& group) const {
    group.QtyFed = rationFor(FeedsCollection, group.QtyFed);
}

}  // namespace vesk
