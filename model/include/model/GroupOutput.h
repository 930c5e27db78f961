#pragma once

#include <string>
#include <string_view>

#include "model/Pelto.h"
#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"

namespace vesk::General {

// Runs the model for one group of the simulation and copies every result of the run into the
// group's field of the same name. Returns "OK", or "Error" when the group's ration adds up to 0
// (the model is not run) or when the run fails on its arithmetic (a division by zero, an
// overflow, a value out of range); then the group keeps its previous results and inputs (only
// TotalDMFed is refreshed) and errorMessage, when given, says why. The caller name is not used.
// A group name that is not in the simulation, or a fault of the engine itself, is raised as
// basic::VbError for the error trap.
std::string GroupOutputComputations(Simulation& simulation, const ProgramSettings& settings, Pelto& engine,
                                    std::string_view GroupName, std::string_view CallerName,
                                    std::string* errorMessage = nullptr);

// The run of GroupOutputComputations for one group record, without the copy into it: "OK" with
// the run's results in engine.Results() (valid until the engine's next run), or "Error" as there.
// The record's TotalDMFed is set and the run writes back what it writes back; no result field
// changes. For callers that read a few results of many runs (the optimizers).
std::string RunGroupModel(const FeedCollection& feeds, bool levelOne, const ProgramSettings& settings,
                          Pelto& engine, AnimalGroupClass& group, std::string* errorMessage = nullptr);

// A feed's dry matter as a refusal names it: "0 %", "-3 %", "12.5 %".
std::string DryMatterText(float dm);

// The run's weather values and options, as the model reads them.
ModelEnvironment BuildModelEnvironment(const AnimalGroupClass& group);
ModelOptions BuildModelOptions(const ProgramSettings& settings, bool levelOneSolution);

// The group field that receives a named result key (key ids below catalogue::kNamedKeys).
struct GroupResultField : ResultMember<GroupResults> {
    std::string_view name;
};
const GroupResultField& groupResultField(int keyId);

// The group's array field of a mineral item (1..17: ".Intake" ... ".MaxTol").
basic::BoundedArray<float> GroupResults::*mineralResultField(int item);

// Copies only the results a later run of the group reads back from its record (its previous SWG,
// ProteinInGain, BosIndicus and CW), for callers that keep the rest in the run's block.
void CopyRunReadResults(const ModelResults& results, GroupResults& group);

// Copies a run's results into a group: every key a run at that level publishes, each into its
// field; mineral keys into their nutrient arrays. Raises basic::VbError when a key is missing.
void CopyModelResults(const ModelResults& results, bool levelOne, GroupResults& group);

}  // namespace vesk::General
