#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "simulation/ShellServices.h"

namespace vesk {

// A ShellServices for tests: it records every call as a line of text ("SetStatusBar(|Ready)",
// "MoveTo(Parameters)", "StartUp()", ...) and answers with settable values.
class RecordingShell : public ShellServices {
public:
    void SetStatusBar(const std::string& loc, const std::string& st) override {
        calls.push_back("SetStatusBar(" + loc + "|" + st + ")");
        location = loc;
        status = st.empty() ? "Ready" : st;
    }
    void RetrieveCurrentInputs() override { calls.push_back("RetrieveCurrentInputs()"); }
    std::string MoveTo(const std::string& target) override {
        calls.push_back("MoveTo(" + target + ")");
        return moveToResult;
    }
    void SimParametersSetUp() override { calls.push_back("SimParametersSetUp()"); }
    void SetUpTree() override { calls.push_back("SetUpTree()"); }
    void RemoveGroupFromTree(const std::string& name) override {
        calls.push_back("RemoveGroupFromTree(" + name + ")");
    }
    void StartUp() override { calls.push_back("StartUp()"); }
    bool MainWindowVisible() const override { return visible; }
    WindowPlacement MainWindowPlacement() const override { return placement; }
    void SetAutoSaveChecked(bool checked) override {
        calls.push_back(std::string("SetAutoSaveChecked(") + (checked ? "True" : "False") + ")");
        autoSaveChecked = checked;
    }

    // Calls of one name ("SetStatusBar"), in order, as recorded.
    std::vector<std::string> callsTo(std::string_view name) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.size() > name.size() && c.compare(0, name.size(), name) == 0 && c[name.size()] == '(')
                out.push_back(c);
        return out;
    }
    int count(std::string_view name) const { return static_cast<int>(callsTo(name).size()); }

    std::vector<std::string> calls;
    bool visible = false;
    WindowPlacement placement;
    bool autoSaveChecked = false;
    std::string moveToResult;
    // The texts of the two status panels after the last SetStatusBar.
    std::string location, status;
};

}  // namespace vesk
