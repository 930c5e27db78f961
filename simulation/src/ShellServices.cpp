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

void RecordingShell::SetStatusBar(const std::string& loc, const std::string& st) {
    calls.push_back("SetStatusBar(" + loc + "|" + st + ")");
    location = loc;
    status = st.empty() ? "Ready" : st;
}
void RecordingShell::RetrieveCurrentInputs() {
    calls.push_back("RetrieveCurrentInputs()");
}
std::string RecordingShell::MoveTo(const std::string& target) {
    calls.push_back("MoveTo(" + target + ")");
    return moveToResult;
}
void RecordingShell::SimParametersSetUp() {
    calls.push_back("SimParametersSetUp()");
}
void RecordingShell::SetUpTree() {
    calls.push_back("SetUpTree()");
}
void RecordingShell::RemoveGroupFromTree(const std::string& name) {
    calls.push_back("RemoveGroupFromTree(" + name + ")");
}
void RecordingShell::StartUp() {
    calls.push_back("StartUp()");
}
void RecordingShell::SetAutoSaveChecked(bool checked) {
    calls.push_back(std::string("SetAutoSaveChecked(") + (checked ? "True" : "False") + ")");
    autoSaveChecked = checked;
}

std::vector<std::string> RecordingShell::callsTo(std::string_view name) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.size() > name.size() && c.compare(0, name.size(), name) == 0 && c[name.size()] == '(')
            out.push_back(c);
    return out;
}

}  // namespace vesk
