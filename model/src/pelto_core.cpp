// The engine's run set-up and the publishing of engine values under their result keys.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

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

enum class StepClass : uint8_t { Single, Array, Other };

constexpr StepClass stepClass(ResultKind kind) {
    switch (kind) {
        case ResultKind::Single:
            return StepClass::Single;
        case ResultKind::PerFeed:
        case ResultKind::CondScore:
        case ResultKind::AminoAcid:
        case ResultKind::Function:
            return StepClass::Array;
        default:
            return StepClass::Other;
    }
}

// The named publications of a run at each level, in run order, with where each publisher's
// publications start, so a stage publishes a contiguous stretch without searching or filtering,
// and neighbouring keys of one kind are added in one loop.
struct PublishPlan {
    std::vector<int> steps[2];        // key ids; [0] Level 2, [1] Level 1
    std::vector<uint32_t> runEnd[2];  // for each step, the end of the steps of its kind that follow it
    std::vector<uint32_t> before[2];  // steps taken before each publication (one past the last too)
    std::vector<std::vector<uint32_t>> placesOf;       // each named key's publication indices
    std::vector<std::pair<size_t, size_t>> publishers;  // each publisher's publication indices

    PublishPlan() : placesOf(catalogue::kNamedKeys) {
        const auto all = catalogue::publications();
        for (int one = 0; one < 2; ++one) {
            before[one].reserve(all.size() + 1);
            for (const auto& p : all) {
                before[one].push_back(static_cast<uint32_t>(steps[one].size()));
                if (p.keyId < catalogue::kNamedKeys && catalogue::publishedAt(p.level, one == 1))
                    steps[one].push_back(p.keyId);
            }
            before[one].push_back(static_cast<uint32_t>(steps[one].size()));
            const auto& ids = steps[one];
            runEnd[one].resize(ids.size());
            for (size_t i = ids.size(); i-- > 0;) {
                const bool sameAsNext = i + 1 < ids.size() && stepClass(kEngineSlots[ids[i]].kind) ==
                                                                  stepClass(kEngineSlots[ids[i + 1]].kind);
                runEnd[one][i] = sameAsNext ? runEnd[one][i + 1] : static_cast<uint32_t>(i + 1);
            }
        }
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].keyId < catalogue::kNamedKeys)
                placesOf[static_cast<size_t>(all[i].keyId)].push_back(static_cast<uint32_t>(i));
        for (size_t i = 0; i < all.size(); ++i) {
            const auto p = static_cast<size_t>(all[i].publisher);
            if (publishers.size() <= p) publishers.resize(p + 1, {0, 0});
            if (publishers[p].second == 0) publishers[p].first = i;
            publishers[p].second = i + 1;
        }
    }

    // The first publication of a key at or after from and before end, or end.
    size_t find(int keyId, size_t from, size_t end) const {
        for (uint32_t i : placesOf[static_cast<size_t>(keyId)])
            if (i >= from && i < end) return i;
        return end;
    }
};

const PublishPlan& publishPlan() {
    static const PublishPlan plan;
    return plan;
}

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

void Pelto::publishSteps(size_t fromPublication, size_t toPublication) {
    const PublishPlan& plan = publishPlan();
    const int one = s.OptLevelOne ? 1 : 0;
    const int* ids = plan.steps[one].data();
    const uint32_t* runEnd = plan.runEnd[one].data();
    const PeltoPublished& v = s;
    const uint32_t to = plan.before[one][toPublication];
    for (uint32_t i = plan.before[one][fromPublication]; i < to;) {
        const uint32_t end = std::min(runEnd[i], to);
        switch (stepClass(kEngineSlots[ids[i]].kind)) {
            case StepClass::Single:
                for (; i < end; ++i) results_.addSingle(ids[i], v.*kEngineSlots[ids[i]].single);
                break;
            case StepClass::Array:
                for (; i < end; ++i) results_.addArray(ids[i], v.*kEngineSlots[ids[i]].array);
                break;
            case StepClass::Other:
                for (; i < end; ++i) publishOther(ids[i]);
                break;
        }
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
    const auto [begin, end] = publishPlan().publishers[static_cast<size_t>(publisher)];
    publishSteps(begin, end);
}

void Pelto::PublishRange(ResultPublisher publisher, catalogue::KeyName firstKey, catalogue::KeyName lastKey) {
    const PublishPlan& plan = publishPlan();
    const auto [begin, end] = plan.publishers[static_cast<size_t>(publisher)];
    const size_t from = plan.find(firstKey.id, begin, end);
    const size_t to = from == end ? end : plan.find(lastKey.id, from, end);
    if (to == end)
        throw basic::VbError(basic::vberr::kInvalidProcedureCall, "Pelto",
                             "No publishing block from \"" + std::string(catalogue::keyInfo(firstKey.id).key) +
                                 "\" to \"" + std::string(catalogue::keyInfo(lastKey.id).key) + "\"");
    publishSteps(from, to + 1);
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
