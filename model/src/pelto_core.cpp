// The engine's run set-up and the publishing of engine values under their result keys.
#include <string>

#include "basic/VbError.h"
#include "model/Pelto.h"
#include "pelto_util.h"

namespace vesk {
namespace {

// Where the value of each named key lives in the engine state, by key id.
using EngineSlot = ResultMember<PeltoPublished>;

constexpr EngineSlot kEngineSlots[] = {
#define VESK_RESULT(key, name, field, kind, level, publisher) {ResultKind::kind, &PeltoPublished::name},
#define VESK_RESULT_AGAIN(key, name, field, kind, level, publisher)
#include "simulation/GroupResultFields.def"
};
static_assert(std::size(kEngineSlots) == catalogue::kNamedKeys);

}  // namespace

Pelto::Pelto() {
    feeds_.reserve(64);
    qty_.reserve(64);
}

void Pelto::PrepareRun(AnimalGroupClass& Group, const FeedCollection& Feeds, const ModelOptions& Options,
                       const ProgramSettings& Settings) {
    s.reset();
    settings_ = &Settings;
    s.OptNegRumBalAdj = engine::keyedValue(Options, 1, "NegRumBalAdj");
    s.OptPrtB3Adjust = engine::keyedValue(Options, 2, "PrtB3Adjust");
    s.OptAdjPepDegEscp = engine::keyedValue(Options, 3, "AdjPepDegEscp");
    s.OptLevelOne = engine::keyedValue(Options, 4, "LevelOne");
    if (Feeds.count() > 32767) basic::raiseVbError(basic::vberr::kOverflow, "Pelto");
    s.NumFeeds = static_cast<int16_t>(Feeds.count());
    results_.clear();

    // The quantities are looked up by feed name once per run; the group's ration does not change
    // while the model runs.
    feeds_.assign(1, nullptr);
    qty_.assign(1, 0.0f);
    for (int i = 1; i <= s.NumFeeds; ++i) {
        const FeedClass* feed = Feeds.item(i).get();
        if (feed == nullptr) basic::raiseVbError(basic::vberr::kObjectVariableNotSet, "Pelto");
        feeds_.push_back(feed);
        qty_.push_back(engine::rationQuantity(Group, feed->FeedName, i));
    }
}

[[gnu::always_inline]] inline void Pelto::publishRow(int keyId) {
    if (keyId >= catalogue::kNamedKeys) return;  // minerals go through PublishMinerals
    const EngineSlot& slot = kEngineSlots[keyId];
    const PeltoPublished& v = s;
    const ResultKind kind = slot.kind;
    if (kind == ResultKind::Single) {
        results_.addSingle(keyId, v.*slot.single);
    } else if (kind == ResultKind::PerFeed || kind == ResultKind::CondScore ||
               kind == ResultKind::AminoAcid || kind == ResultKind::Function) {
        results_.addArray(keyId, v.*slot.array);
    } else {
        publishOther(keyId);
    }
}

// The few Long, Boolean and Text keys.
void Pelto::publishOther(int keyId) {
    const EngineSlot& slot = kEngineSlots[keyId];
    const PeltoPublished& v = s;
    switch (slot.kind) {
        case ResultKind::Long:
            results_.addLong(keyId, v.*slot.integer);
            break;
        case ResultKind::Boolean:
            results_.addBoolean(keyId, v.*slot.boolean);
            break;
        case ResultKind::Text:
            results_.addText(keyId, v.*slot.text);
            break;
        default:
            break;
    }
}

void Pelto::Publish(ResultPublisher publisher) {
    for (const auto& p : catalogue::publicationsOf(publisher))
        if (p.keyId < catalogue::kNamedKeys && catalogue::publishedAt(p.level, s.OptLevelOne))
            publishRow(p.keyId);
}

void Pelto::PublishRange(ResultPublisher publisher, catalogue::KeyName firstKey, catalogue::KeyName lastKey) {
    bool inRange = false;
    for (const auto& p : catalogue::publicationsOf(publisher)) {
        if (p.keyId == firstKey.id) inRange = true;
        if (inRange && catalogue::publishedAt(p.level, s.OptLevelOne)) publishRow(p.keyId);
        if (inRange && p.keyId == lastKey.id) return;
    }
    throw basic::VbError(basic::vberr::kInvalidProcedureCall, "Pelto",
                         "No publishing block from \"" + std::string(catalogue::keyInfo(firstKey.id).key) +
                             "\" to \"" + std::string(catalogue::keyInfo(lastKey.id).key) + "\"");
}

void Pelto::PublishMinerals() {
    for (int n = 0; n < catalogue::kNutrients; ++n) {
        const MinVitRecord& m = s.MinVit[static_cast<size_t>(n)];
#define VESK_PUBLISH_Text(item, member) results_.addText(catalogue::mineralKeyId(n, item), m.member);
#define VESK_PUBLISH_Single(item, member) results_.addSingle(catalogue::mineralKeyId(n, item), m.member);
#define VESK_MINERAL_ITEM(index, item, member, field, kind) VESK_PUBLISH_##kind(index, member)
#include "simulation/GroupResultFields.def"
#undef VESK_PUBLISH_Text
#undef VESK_PUBLISH_Single
    }
}

}  // namespace vesk
