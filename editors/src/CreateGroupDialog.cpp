#include "editors/CreateGroupDialog.h"

#include "simulation/Defaults.h"

namespace vesk::editors {

std::string CreateGroupDialog::cmdCreateGroup_Click(Simulation& sim, const CreateGroupHooks& hooks) const {
    const int index = selected >= 0 && selected < 5 ? selected : 0;
    const std::string type = kCreateGroupOptions[static_cast<size_t>(index)].animalType;
    if (hooks.retrieveParameters) hooks.retrieveParameters();
    auto group = General::DefaultAnimalGroup(sim);
    const std::string name = General::CreateUniqueAnimalGroupName(sim, group->Name, group->Name);
    General::SetDefaultsByAnimalType(*group, type);
    group->Name = name;
    sim.AnimalGroupsCollection.add(group, name);
    sim.NumAnimalGroups = static_cast<int16_t>(sim.AnimalGroupsCollection.count());
    sim.CurrentGroupName = name;
    if (hooks.addGroupToTree) hooks.addGroupToTree(name);
    if (hooks.setViewMenuCaptions) hooks.setViewMenuCaptions();
    if (hooks.renameCurrentGroup) hooks.renameCurrentGroup();
    if (hooks.setUpParameters) hooks.setUpParameters();
    return sim.CurrentGroupName;
}

}  // namespace vesk::editors
