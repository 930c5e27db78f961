#pragma once

#include <string>
#include <string_view>

#include "simulation/Simulation.h"
#include "ui/Prompts.h"

namespace vesk::editors {

// Moves a feed one place up or down in the feeds collection and in every ration. Refused (false,
// nothing changed) at either end and across the border between ordinary feeds and mix components.
bool MoveFeed(Simulation& sim, std::string_view name, bool up);

// Renames a feed everywhere it is held: the feeds collection, every ration and its mix, each
// keeping its place (a ration keeps its entries in feed order). The caller has checked the name.
void RenameFeed(Simulation& sim, const std::string& oldName, const std::string& newName);

// The outcome of the name rules for a typed feed name.
struct NameCheck {
    bool accept = true;
    bool rename = false;  // accepted and different: rename to newName
    std::string newName;
    std::string message, title;
    ::vesk::ui::Icon icon = ::vesk::ui::Icon::None;
};
// The name rules of the name cell: typed is the text the user typed (a mix component's name
// without its suffix), present the cell's text before the edit.
NameCheck CheckFeedName(const Simulation& sim, const FeedClass& feed, std::string_view typed, std::string_view present);

// Replaces every feed's seventeen bioavailabilities with the defaults of its category group.
void SetDefaultBioavailabilities(Simulation& sim);

// A feeds collection's file path with ".vskf" appended unless it ends so exactly.
std::string CollectionFilePath(std::string_view chosen);

}  // namespace vesk::editors
