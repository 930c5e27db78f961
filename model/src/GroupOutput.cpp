#include "model/GroupOutput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "basic/Format.h"
#include "basic/VbError.h"
#include "pelto_util.h"

namespace vesk::General {
namespace {

constexpr GroupResultField kGroupSlots[] = {
#define VESK_RESULT(key, name, field, kind, level, publisher) \
    {{ResultKind::kind, &GroupResults::field}, #field},
#define VESK_RESULT_AGAIN(key, name, field, kind, level, publisher)
#include "simulation/GroupResultFields.def"
};
static_assert(std::size(kGroupSlots) == catalogue::kNamedKeys);

// The mineral arrays by item (".Intake" ...); the text item ".Units" has its own field.
constexpr basic::BoundedArray<float> GroupResults::*kMineralFields[] = {
#define VESK_MINERAL_FIELD_Text(field) nullptr,
#define VESK_MINERAL_FIELD_Single(field) &GroupResults::field,
#define VESK_MINERAL_ITEM(index, item, member, field, kind) VESK_MINERAL_FIELD_##kind(field)
#include "simulation/GroupResultFields.def"
#undef VESK_MINERAL_FIELD_Text
#undef VESK_MINERAL_FIELD_Single
};
static_assert(std::size(kMineralFields) == catalogue::kMineralItems);
static_assert(
    [] {
        for (size_t item = 1; item < std::size(kMineralFields); ++item)
            if (kMineralFields[item] == nullptr) return false;
        return kMineralFields[0] == nullptr;
    }(),
    "the copy takes the first mineral item for the units text and the others for Singles");

// The keys a run at one level publishes, by kind, with the group field of each.
struct CopyPlan {
    std::vector<std::pair<int, float GroupResults::*>> singles;
    std::vector<std::pair<int, basic::BoundedArray<float> GroupResults::*>> arrays;
    std::vector<int> others;  // Long, Boolean and Text keys
};

CopyPlan makeCopyPlan(bool levelOne) {
    CopyPlan plan;
    for (int id : catalogue::keysAtLevel(levelOne)) {
        if (id >= catalogue::kNamedKeys) continue;  // the mineral keys are copied item by item
        const GroupResultField& slot = kGroupSlots[id];
        switch (slot.kind) {
            case ResultKind::Single:
                plan.singles.emplace_back(id, slot.single);
                break;
            case ResultKind::PerFeed:
            case ResultKind::CondScore:
            case ResultKind::AminoAcid:
            case ResultKind::Function:
                plan.arrays.emplace_back(id, slot.array);
                break;
            default:
                plan.others.push_back(id);
        }
    }
    return plan;
}

const CopyPlan& copyPlan(bool levelOne) {
    static const CopyPlan plans[2] = {makeCopyPlan(false), makeCopyPlan(true)};
    return plans[levelOne ? 1 : 0];
}

void copyArray(const ResultArrayView& v, basic::BoundedArray<float>& field) {
    if (v.size() <= 0) {
        field.erase();
        return;
    }
    if (!field.dimensioned() || field.lbound() != v.lbound || field.ubound() != v.ubound)
        field.redim(v.lbound, v.ubound);
    std::copy(v.data, v.data + v.size(), field.begin());
}

// The input fields a run may write back, kept so that a failed run changes nothing.
struct WriteBacks {
    float SBW, MilkProduction, MilkFat, MilkProtein;
    explicit WriteBacks(const AnimalGroupClass& g)
        : SBW(g.SBW), MilkProduction(g.MilkProduction), MilkFat(g.MilkFat), MilkProtein(g.MilkProtein) {}
    void restore(AnimalGroupClass& g) const {
        g.SBW = SBW;
        g.MilkProduction = MilkProduction;
        g.MilkFat = MilkFat;
        g.MilkProtein = MilkProtein;
    }
};

// The run's collections, built as BuildModelEnvironment and BuildModelOptions build them the first
// time and then given the new values in place.
template <class T, size_t N>
bool sameKeys(const basic::KeyedCollection<T>& c, const char* const (&keys)[N]) {
    if (c.count() != static_cast<int>(N)) return false;
    for (size_t i = 0; i < N; ++i)
        if (c.keyAt(static_cast<int>(i) + 1) != keys[i]) return false;
    return true;
}

const ModelEnvironment& refillEnvironment(const AnimalGroupClass& g, ModelEnvironment& kept) {
    static constexpr const char* kKeys[] = {"WindSpeed", "PrevTemp", "Temp", "PrevRH", "RH"};
    if (!sameKeys(kept, kKeys)) {
        kept = BuildModelEnvironment(g);
        return kept;
    }
    const float values[] = {g.WindSpeed, g.PrevTemp, g.Temp, g.PrevRH, g.RH};
    for (int i = 1; i <= 5; ++i) kept.item(i) = values[i - 1];
    return kept;
}

const ModelOptions& refillOptions(const ProgramSettings& settings, bool levelOne, ModelOptions& kept) {
    static constexpr const char* kKeys[] = {"NegRumBalAdj", "PrtB3Adjust", "AdjPepDegEscp", "LevelOne"};
    if (!sameKeys(kept, kKeys)) {
        kept = BuildModelOptions(settings, levelOne);
        return kept;
    }
    const bool values[] = {settings.NegRumBalAdj, settings.PrtB3Adjust, settings.AdjPepDegEscp, levelOne};
    for (int i = 1; i <= 4; ++i) kept.item(i) = values[i - 1];
    return kept;
}

bool isRunFailure(const basic::VbError& e) {
    // A key published twice is a fault of the engine, not of the group's inputs.
    return e.number() != basic::vberr::kDuplicateKey;
}

}  // namespace

const GroupResultField& groupResultField(int keyId) {
    if (keyId < 0 || keyId >= catalogue::kNamedKeys)
        basic::raiseVbError(basic::vberr::kSubscriptOutOfRange, "General");
    return kGroupSlots[keyId];
}

basic::BoundedArray<float> GroupResults::*mineralResultField(int item) {
    if (item < 1 || item >= catalogue::kMineralItems)
        basic::raiseVbError(basic::vberr::kSubscriptOutOfRange, "General");
    return kMineralFields[item];
}

void CopyRunReadResults(const ModelResults& results, GroupResults& group) {
    group.SWG = results.singleById(catalogue::KeyName("SWG").id);
    group.ProteinInGain = results.singleById(catalogue::KeyName("ProteinInGain").id);
    group.BosIndicus = results.booleanById(catalogue::KeyName("BosIndicus").id);
    group.CW = results.singleById(catalogue::KeyName("CW").id);
}

ModelEnvironment BuildModelEnvironment(const AnimalGroupClass& group) {
    ModelEnvironment env;
    env.add(group.WindSpeed, "WindSpeed");
    env.add(group.PrevTemp, "PrevTemp");
    env.add(group.Temp, "Temp");
    env.add(group.PrevRH, "PrevRH");
    env.add(group.RH, "RH");
    return env;
}

ModelOptions BuildModelOptions(const ProgramSettings& settings, bool levelOneSolution) {
    ModelOptions options;
    options.add(settings.NegRumBalAdj, "NegRumBalAdj");
    options.add(settings.PrtB3Adjust, "PrtB3Adjust");
    options.add(settings.AdjPepDegEscp, "AdjPepDegEscp");
    options.add(levelOneSolution, "LevelOne");
    return options;
}

void CopyModelResults(const ModelResults& results, bool levelOne, GroupResults& group) {
    const CopyPlan& plan = copyPlan(levelOne);
    for (const auto& [id, field] : plan.singles) group.*field = results.singleById(id);
    for (const auto& [id, field] : plan.arrays) copyArray(results.arrayById(id), group.*field);
    for (int id : plan.others) {
        const GroupResultField& slot = kGroupSlots[id];
        if (slot.kind == ResultKind::Long)
            group.*slot.integer = results.longById(id);
        else if (slot.kind == ResultKind::Boolean)
            group.*slot.boolean = results.booleanById(id);
        else
            group.*slot.text = results.textById(id);
    }
    // The mineral keys, item by item into the nutrient arrays, dimensioned once.
    if (!group.MinUnits_x.dimensioned()) group.MinUnits_x.redim(0, catalogue::kNutrients - 1);
    for (int n = 0; n < catalogue::kNutrients; ++n)
        group.MinUnits_x[n] = results.textById(catalogue::mineralKeyId(n, 0));
    for (int item = 1; item < catalogue::kMineralItems; ++item) {
        basic::BoundedArray<float>& field = group.*kMineralFields[item];
        if (!field.dimensioned()) field.redim(0, catalogue::kNutrients - 1);
        float* to = &*field.begin();
        for (int n = 0; n < catalogue::kNutrients; ++n)
            to[n] = results.singleById(catalogue::mineralKeyId(n, item));
    }
}

std::string DryMatterText(float dm) {
    std::string text = basic::format(dm, "0.##");
    if (!text.empty() && text.back() == '.') text.pop_back();  // whole numbers without their point
    return text + " %";
}

std::string RunGroupModel(const FeedCollection& feeds, bool levelOne, const ProgramSettings& settings,
                          Pelto& engine, AnimalGroupClass& group, std::string* errorMessage) {
    const auto fail = [&](std::string message) {
        if (errorMessage) *errorMessage = std::move(message);
        return std::string("Error");
    };

    // The ration's total, each partial sum a Single.
    float total = 0;
    const FeedClass* withoutDryMatter = nullptr;
    for (int i = 1; i <= feeds.count(); ++i) {
        const FeedClass& feed = *feeds.item(i);
        const float quantity = engine::rationQuantity(group, feed.FeedName, i);
        total += quantity;
        if (quantity != 0 && !(feed.DM > 0) && withoutDryMatter == nullptr) withoutDryMatter = &feed;
    }
    if (!std::isfinite(total)) return fail("The ration of \"" + group.Name + "\" is too large to add up.");
    group.TotalDMFed = total;
    if (group.TotalDMFed == 0)
        return fail("The ration of \"" + group.Name + "\" is empty (0 kg dry matter).");

    // A fed feed without dry matter has no price per kg of dry matter; name it rather than fail
    // the run on the division.
    if (withoutDryMatter != nullptr)
        return fail("The feed \"" + withoutDryMatter->FeedName + "\" in the ration of \"" + group.Name +
                    "\" has a dry matter of " + DryMatterText(withoutDryMatter->DM) +
                    ". Enter its dry matter on the feeds screen, or take it out of the ration.");

    const ModelEnvironment& environment = refillEnvironment(group, engine.GroupEnvironment);
    const ModelOptions& options = refillOptions(settings, levelOne, engine.GroupOptions);
    const WriteBacks before(group);
    const ModelResults* results = nullptr;
    try {
        results = &engine.RunModel(group, feeds, environment, options, settings);
    } catch (const basic::VbError& e) {
        before.restore(group);
        if (!isRunFailure(e)) throw;
        std::string where = e.source().empty() ? std::string() : " (" + e.source() + ")";
        return fail("The model could not be run for \"" + group.Name + "\": " + e.description() + where +
                    ".");
    }
    const std::string_view bad = results->firstNonFiniteKey();
    if (!bad.empty()) {
        before.restore(group);
        return fail("The model could not be run for \"" + group.Name + "\": the result \"" +
                    std::string(bad) + "\" is not a number.");
    }
    // Every key is published at most once and only at its level, so the count tells whether
    // one is missing.
    const auto expected = catalogue::keysAtLevel(levelOne);
    if (results->count() != static_cast<int>(expected.size())) {
        before.restore(group);
        for (int id : expected)
            if (!results->containsId(id))
                throw basic::VbError(
                    basic::vberr::kInvalidProcedureCall, "GroupOutputComputations",
                    "The model run published no result \"" + std::string(catalogue::keyInfo(id).key) + "\"");
    }
    return "OK";
}

std::string GroupOutputComputations(Simulation& simulation, const ProgramSettings& settings, Pelto& engine,
                                    std::string_view GroupName, std::string_view /*CallerName*/,
                                    std::string* errorMessage) {
    AnimalGroupClass* group = simulation.findGroup(GroupName);
    if (group == nullptr)
        throw basic::VbError(basic::vberr::kInvalidProcedureCall, "GroupOutputComputations",
                             "There is no animal group \"" + std::string(GroupName) + "\"");
    const bool levelOne = simulation.LevelOneSolution;
    const std::string status =
        RunGroupModel(simulation.FeedsCollection, levelOne, settings, engine, *group, errorMessage);
    if (status == "OK") CopyModelResults(engine.Results(), levelOne, *group);
    return status;
}

}  // namespace vesk::General
