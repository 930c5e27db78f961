#pragma once

// The create-group dialog without its widgets: the five animal types it offers and the
// creation sequence.

#include <array>
#include <functional>
#include <string>

#include "simulation/Simulation.h"

namespace vesk::editors {

// The option buttons in the order they are tested: caption and the animal type it stands for.
struct CreateGroupOption {
    const char* caption;
    const char* animalType;
};
inline constexpr std::array<CreateGroupOption, 5> kCreateGroupOptions = {{
    {"Lactating Cow", "Lactating Dairy Cow"},
    {"Dry Cow", "Dry Cow"},
    {"Replacement Heifer", "Replacement Heifer"},
    {"Lactating Beef Cow", "Lactating Beef Cow"},
    {"Growing/Finishing", "Growing/Finishing"},
}};

// What the creation asks of the simulation parameters screen and the shell; any may be empty.
struct CreateGroupHooks {
    std::function<void()> retrieveParameters;
    std::function<void(const std::string& name)> addGroupToTree;
    std::function<void()> setViewMenuCaptions;
    // The parameters screen's rename command for the current group.
    std::function<void()> renameCurrentGroup;
    std::function<void()> setUpParameters;
};

class CreateGroupDialog {
public:
    // 0..4 into kCreateGroupOptions; the lactating cow is chosen when the dialog opens.
    int selected = 0;

    // Adds a group of the chosen type with a unique name, makes it current and returns its
    // name (the rename command may change it afterwards). The model is not run.
    std::string cmdCreateGroup_Click(Simulation& simulation, const CreateGroupHooks& hooks) const;
};

}  // namespace vesk::editors
