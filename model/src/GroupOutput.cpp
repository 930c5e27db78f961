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
    // The mineral arrays are dimensioned once; their elements are then filled key by key.
    if (!group.MinUnits_x.dimensioned()) group.MinUnits_x.redim(0, catalogue::kNutrients - 1);
    for (auto field : kMineralFields)
        if (field != nullptr && !(group.*field).dimensioned())
            (group.*field).redim(0, catalogue::kNutrients - 1);
    for (int id : catalogue::keysAtLevel(levelOne)) {
        if (id >= catalogue::kNamedKeys) {
            const int m = id - catalogue::kNamedKeys;
            const int nutrient = m / catalogue::kMineralItems, item = m % catalogue::kMineralItems;
            if (kMineralFields[item] == nullptr)
                group.MinUnits_x[nutrient] = results.textById(id);
            else
                (group.*kMineralFields[item])[nutrient] = results.singleById(id);
            continue;
        }
        const GroupResultField& slot = kGroupSlots[id];
        switch (slot.kind) {
            case ResultKind::Single:
                group.*slot.single = results.singleById(id);
                break;
            case ResultKind::PerFeed:
            case ResultKind::CondScore:
            case ResultKind::AminoAcid:
            case ResultKind::Function:
                copyArray(results.arrayById(id), group.*slot.array);
                break;
            case ResultKind::Long:
                group.*slot.integer = results.longById(id);
                break;
            case ResultKind::Boolean:
                group.*slot.boolean = results.booleanById(id);
                break;
            case ResultKind::Text:
                group.*slot.text = results.textById(id);
                break;
        }
    }
}

std::string GroupOutputComputations(Simulation& simulation, const ProgramSettings& settings, Pelto& engine,
                                    std::string_view GroupName, std::string_view /*CallerName*/,
                                    std::string* errorMessage) {
    AnimalGroupClass* group = simulation.findGroup(GroupName);
    if (group == nullptr)
        throw basic::VbError(basic::vberr::kInvalidProcedureCall, "GroupOutputComputations",
                             "There is no animal group \"" + std::string(GroupName) + "\"");
    const auto fail = [&](std::string message) {
        if (errorMessage) *errorMessage = std::move(message);
        return std::string("Error");
    };

    // The ration's total, each partial sum a Single.
    const FeedCollection& feeds = simulation.FeedsCollection;
    float total = 0;
    for (int i = 1; i <= feeds.count(); ++i)
        total += engine::rationQuantity(*group, feeds.item(i)->FeedName, i);
    if (!std::isfinite(total)) return fail("The ration of \"" + group->Name + "\" is too large to add up.");
    group->TotalDMFed = total;
    if (group->TotalDMFed == 0)
        return fail("The ration of \"" + group->Name + "\" is empty (0 kg dry matter).");

    // A fed feed without dry matter has no price per kg of dry matter; name it rather than fail
    // the run on the division.
    for (int i = 1; i <= feeds.count(); ++i) {
        const FeedClass& feed = *feeds.item(i);
        if (engine::rationQuantity(*group, feed.FeedName, i) != 0 && !(feed.DM > 0))
            return fail("The feed \"" + feed.FeedName + "\" in the ration of \"" + group->Name +
                        "\" has a dry matter of " + basic::format(feed.DM, "0.##") +
                        "%. Enter its dry matter on the feeds screen, or take it out of the ration.");
    }

    const bool levelOne = simulation.LevelOneSolution;
    const ModelEnvironment environment = BuildModelEnvironment(*group);
    const ModelOptions options = BuildModelOptions(settings, levelOne);
    const WriteBacks before(*group);
    const ModelResults* results = nullptr;
    try {
        results = &engine.RunModel(*group, feeds, environment, options, settings);
    } catch (const basic::VbError& e) {
        before.restore(*group);
        if (!isRunFailure(e)) throw;
        std::string where = e.source().empty() ? std::string() : " (" + e.source() + ")";
        return fail("The model could not be run for \"" + group->Name + "\": " + e.description() + where +
                    ".");
    }
    const std::string_view bad = results->firstNonFiniteKey();
    if (!bad.empty()) {
        before.restore(*group);
        return fail("The model could not be run for \"" + group->Name + "\": the result \"" +
                    std::string(bad) + "\" is not a number.");
    }
    // Every key is published at most once and only at its level, so the count tells whether
    // one is missing.
    const auto expected = catalogue::keysAtLevel(levelOne);
    if (results->count() != static_cast<int>(expected.size())) {
        before.restore(*group);
        for (int id : expected)
            if (!results->containsId(id))
                throw basic::VbError(
                    basic::vberr::kInvalidProcedureCall, "GroupOutputComputations",
                    "The model run published no result \"" + std::string(catalogue::keyInfo(id).key) + "\"");
    }
    CopyModelResults(*results, levelOne, *group);
    return "OK";
}

}  // namespace vesk::General
