#include "simulation/ShellServices.h"

namespace vesk {

void ShellState::setActiveScreen(std::string_view name) {
    ParametersScreenActive = name == "Parameters";
    FeedsScreenActive = name == "Feeds";
    GroupsScreenActive = name == "Groups";
    OptionsScreenActive = name == "Options";
    OptimizerScreenActive = name == "Optimizer";
    ReportsScreenActive = name == "Reports";
}

std::string ShellState::activeScreen() const {
    if (ParametersScreenActive) return "Parameters";
    if (FeedsScreenActive) return "Feeds";
    if (GroupsScreenActive) return "Groups";
    if (OptionsScreenActive) return "Options";
    if (OptimizerScreenActive) return "Optimizer";
    if (ReportsScreenActive) return "Reports";
    return {};
}

}  // namespace vesk
