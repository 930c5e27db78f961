#pragma once

#include <string>
#include <vector>

#include "editors/GroupsScreen.h"

namespace vesk::editors {

// A shell for tests: records each call as "Name(arg)".
class RecordingGroupsShell : public GroupsShell {
public:
    void SetStatusBar(const std::string& location, const std::string& status) override {
        calls.push_back("SetStatusBar(" + location + "|" + status + ")");
    }
    void SelectCurrentTreeNode() override { calls.push_back("SelectCurrentTreeNode()"); }
    void SetViewMenuCaptions() override { calls.push_back("SetViewMenuCaptions()"); }
    void SetUpTree() override { calls.push_back("SetUpTree()"); }
    void AddFeedToTree(const std::string& name) override { calls.push_back("AddFeedToTree(" + name + ")"); }
    void RemoveTreeNode(const std::string& key) override { calls.push_back("RemoveTreeNode(" + key + ")"); }
    std::string MoveTo(const std::string& target) override {
        calls.push_back("MoveTo(" + target + ")");
        return moveToResult;
    }
    void SetUpButtons(const std::string& screen) override { calls.push_back("SetUpButtons(" + screen + ")"); }
    std::vector<std::string> calls;
    std::string moveToResult = "OK";
};

}  // namespace vesk::editors
