#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "simulation/ProgramContext.h"
#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk::General {

inline constexpr const char* kDefaultGroupName = "Default Animal Group";
inline constexpr const char* kDefaultFeedName = "Corn Sil. 40% GR - Medium grnd (308)";

// Replaces the simulation with the default one: metric, dry matter, Mcal, Level 2, no comments,
// the standard model options, the default group (current) with the default feed, no mixes; runs
// the shell's StartUp while the main window is not yet visible. Any error goes to the error trap.
void CreateDefaultSimulation(ProgramContext& context);

// A new group with the default inputs and a 0 QtyFed entry per feed, left in CurrentAnimalGroup
// and added to no collection.
std::shared_ptr<AnimalGroupClass> DefaultAnimalGroup(Simulation& simulation);
// The same; an error goes to the error trap.
std::shared_ptr<AnimalGroupClass> DefaultAnimalGroup(ProgramContext& context);

// Builds the default feed in CurrentFeed, adds it to FeedsCollection and a 0 entry to every
// group's ration, and makes it current. A step that fails (the feed is there already) is skipped.
void DefaultFeed(Simulation& simulation);

// A copy of a group's inputs, ration and bound factors named "Copy of <name>", with FBW taken
// from SBW, left in CurrentAnimalGroup. On an error (a ration without an entry for a feed) the
// "Copy Error" message is shown and the copy is returned as far as it was built.
std::shared_ptr<AnimalGroupClass> CopyAnimalGroup(Simulation& simulation, const AnimalGroupClass& source,
                                                  ui::Prompts& prompts);

// The first of candidate, "<base> #2", "<base> #3", ... that no group (mix) bears. Names compare
// without regard to letter case, as the collections do, so the result can always be added.
std::string CreateUniqueAnimalGroupName(const Simulation& simulation, std::string_view base,
                                        std::string_view candidate);
std::string CreateUniqueMixName(const Simulation& simulation, std::string_view base,
                                std::string_view candidate);

// Typical inputs of one of the five animal types; a text that is none of them (letter case
// counts) changes nothing.
void SetDefaultsByAnimalType(AnimalGroupClass& group, std::string_view animalType);

// The standard settings (applyStandardSettings), the standard simulation folder and the
// Parameters screen as the current one.
void StandardSettings(ProgramContext& context);

}  // namespace vesk::General
