#include "editors/FeedsRules.h"

#include "basic/NumberText.h"
#include "editors/FeedsGrid.h"

namespace vesk::editors {

namespace {

// Puts value back under a new key at the position the old key had.
template <class T>
void rekeyInPlace(basic::KeyedCollection<T>& c, const std::string& oldKey, const std::string& newKey) {
    const int pos = c.indexOf(oldKey);
    if (pos == 0) return;
    T value = c.item(pos);
    c.remove(pos);
    if (pos > c.count())
        c.add(std::move(value), newKey);
    else
        c.addBefore(std::move(value), newKey, pos);
}

bool isNumber(std::string_view text) {
    double v = 0;
    return !basic::trimBlanks(text).empty() && basic::tryToDouble(text, v) == 0;
}

}  // namespace

bool MoveFeed(Simulation& sim, std::string_view name, bool up) {
    auto& feeds = sim.FeedsCollection;
    const int i = feeds.indexOf(name);
    if (i == 0) return false;
    const int n = up ? i - 1 : i + 1;
    if (n < 1 || n > feeds.count()) return false;
    const auto& self = feeds.item(i);
    const auto& neighbour = feeds.item(n);
    if (self->MixFeed != neighbour->MixFeed) return false;
    const std::string key = feeds.keyAt(i);
    const std::string neighbourKey = feeds.keyAt(n);
    for (auto& group : sim.AnimalGroupsCollection) {
        sim.alignRation(*group);
        auto& ration = group->QtyFed;
        const float q = ration.item(key);
        ration.remove(key);
        if (up)
            ration.addBefore(q, key, neighbourKey);
        else
            ration.addAfter(q, key, neighbourKey);
    }
    auto feed = feeds.item(i);
    feeds.remove(i);
    if (up)
        feeds.addBefore(std::move(feed), key, neighbourKey);
    else
        feeds.addAfter(std::move(feed), key, neighbourKey);
    return true;
}

void RenameFeed(Simulation& sim, const std::string& oldName, const std::string& newName) {
    auto* found = sim.FeedsCollection.find(oldName);
    if (!found) return;
    std::shared_ptr<FeedClass> feed = *found;
    const std::string oldKey = sim.FeedsCollection.keyAt(sim.FeedsCollection.indexOf(oldName));
    feed->FeedName = newName;
    rekeyInPlace(sim.FeedsCollection, oldKey, newName);
    for (auto& group : sim.AnimalGroupsCollection) rekeyInPlace(group->QtyFed, oldKey, newName);
    if (feed->MixFeed)
        if (MixClass* mix = sim.findMix(feed->MixName)) rekeyInPlace(mix->MixFeeds, oldKey, newName);
    sim.CurrentFeedName = newName;
}

NameCheck CheckFeedName(const Simulation& sim, const FeedClass& feed, std::string_view typed,
                        std::string_view present) {
    NameCheck check;
    auto refuse = [&](const char* message, const char* title, ui::Icon icon) {
        check.accept = false;
        check.message = message;
        check.title = title;
        check.icon = icon;
        return check;
    };
    // A blank name holds no non-numeric character either.
    if (isNumber(typed) || basic::trimBlanks(typed).empty())
        return refuse("A feed name must contain at least one non-numeric character.", "Non-Numeric Feed Name Required",
                      ui::Icon::Information);
    if (typed.find("Min/Vit") != std::string_view::npos)
        return refuse("The descriptor, 'Min/Vit' cannot be part of a user-defined feed name.", "Invalid Feed Name",
                      ui::Icon::Information);
    std::string n(typed);
    if (feed.MixFeed && !(n.size() >= kMixSuffix.size() && n.ends_with(kMixSuffix))) n += kMixSuffix;
    check.newName = n;
    if (typed == present || n == feed.FeedName) return check;
    // Names compare as the collection keys them, without regard to letter case; the feed's own
    // name in other letters is no clash.
    const int other = sim.FeedsCollection.indexOf(n);
    if (other != 0 && sim.FeedsCollection.item(other).get() != &feed)
        return refuse(
            "The name you have given to this feed has already been assigned to another in the Feeds List.\r"
            "Please rename it",
            "Duplicate Feed Name Assigned", ui::Icon::Critical);
    if (typed.size() > 40) return refuse("The feed name cannot exceed 40 characters.", "Feed Name Too Long", ui::Icon::Critical);
    check.rename = true;
    return check;
}

void SetDefaultBioavailabilities(Simulation& sim) {
    for (auto& f : sim.FeedsCollection) {
        const bool forage = f->Category == "Grass Forage" || f->Category == "Legume Forage" ||
                            f->Category == "Grain Type Forage" || f->Category == "By-Product Feed";
        f->CaBio = forage ? 0.3f : 0.6f;
        f->PBio = forage ? 0.64f : 0.7f;
        f->MgBio = 0.16f;
        f->ClBio = f->KBio = f->NaBio = 0.9f;
        f->SBio = f->CoBio = 1;
        f->CuBio = 0.4f;
        f->IBio = 0.85f;
        f->FeBio = 0.1f;
        f->MnBio = 0.0075f;
        f->SeBio = 1;
        f->ZnBio = 0.15f;
        f->VitABio = f->VitDBio = f->VitEBio = 1;
    }
}

std::string CollectionFilePath(std::string_view chosen) {
    std::string path(chosen);
    if (!path.ends_with(".vskf")) path += ".vskf";
    return path;
}

}  // namespace vesk::editors
