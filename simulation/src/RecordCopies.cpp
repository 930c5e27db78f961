#include "simulation/RecordCopies.h"

#include <memory>

namespace vesk {

FeedCollection copyFeeds(const FeedCollection& feeds) {
    FeedCollection copies;
    for (auto it = feeds.begin(); it != feeds.end(); ++it) copies.add(std::make_shared<FeedClass>(**it), it.key());
    return copies;
}

MixCollection copyMixes(const MixCollection& mixes, const FeedCollection& feeds) {
    MixCollection copies;
    for (auto it = mixes.begin(); it != mixes.end(); ++it) {
        auto mix = std::make_shared<MixClass>(**it);
        mix->MixFeeds.clear();
        for (auto c = (*it)->MixFeeds.begin(); c != (*it)->MixFeeds.end(); ++c) {
            const auto* feed = feeds.find(c.key());
            mix->MixFeeds.add(feed ? *feed : std::make_shared<FeedClass>(**c), c.key());
        }
        copies.add(std::move(mix), it.key());
    }
    return copies;
}

bool sameInputs(const AnimalGroupClass& a, const AnimalGroupClass& b) {
    if (!sameFields(animalGroupInputFields(), a, b) || !sameFields(animalGroupBatchFields(), a, b) ||
        !(a.Bat_FeedsList_x == b.Bat_FeedsList_x) || a.QtyFed.count() != b.QtyFed.count())
        return false;
    for (int i = 1; i <= a.QtyFed.count(); ++i)
        if (a.QtyFed.keyAt(i) != b.QtyFed.keyAt(i) || !sameSingle(a.QtyFed.item(i), b.QtyFed.item(i))) return false;
    return true;
}

bool sameMix(const MixClass& a, const MixClass& b) {
    if (a.MixName != b.MixName || a.NumMixFds != b.NumMixFds || !sameSingle(a.MixTotal, b.MixTotal) ||
        a.MixFeeds.count() != b.MixFeeds.count())
        return false;
    for (int i = 1; i <= a.MixFeeds.count(); ++i)
        if (a.MixFeeds.keyAt(i) != b.MixFeeds.keyAt(i)) return false;
    return true;
}

}  // namespace vesk
