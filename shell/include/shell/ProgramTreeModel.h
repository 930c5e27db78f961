#pragma once

#include <string>
#include <vector>

#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"

namespace vesk::shell {

// What a node of the program tree stands for. Nodes are told apart by this and by the record's
// name kept with the node, never by the node's text, so a feed named "Parameters" or a group
// named "Level A" is just a feed or a group.
enum class TreeNodeKind {
    Root,
    Parameters,
    Units,
    Basis,
    Level,
    Energy,
    Feeds,
    Feed,
    Mixes,
    Mix,
    MixComponent,
    Groups,
    Group,
    GroupPage,
};

struct TreeNodeRef {
    TreeNodeKind kind = TreeNodeKind::Root;
    // The feed, mix or group the node shows; for a page node its group.
    std::string name;
    // A page node's page: 0 description, 1 production, 2 management & environment, 3 ration.
    int page = -1;

    friend bool operator==(const TreeNodeRef&, const TreeNodeRef&) = default;
};

// The setting nodes act when they are clicked (or Enter is pressed on them), never when the
// current node merely moves onto them: arrowing through the tree must not flip the units.
bool isSettingNode(TreeNodeKind kind);

struct TreeNode {
    TreeNodeRef ref;
    std::string text;
    bool expanded = false;
    std::vector<TreeNode> children;
};

// The outline of the simulation shown at the left of the main window: the nodes, their texts and
// which are expanded. The shell keeps it; the tree widget only paints it.
class ProgramTreeModel {
public:
    // Every node anew from the simulation; the root, "Feeds" and "Groups" expanded.
    void rebuild(const Simulation& sim, const ProgramSettings& settings);
    void clear() { root_ = TreeNode{}; built_ = false; }
    bool empty() const { return !built_; }
    const TreeNode& root() const { return root_; }

    // The node of ref, or nullptr.
    const TreeNode* find(const TreeNodeRef& ref) const;
    TreeNode* find(const TreeNodeRef& ref);
    // The first node of a kind (and, when name is not empty, of that name; when page >= 0, of that
    // page), or nullptr.
    const TreeNode* findFirst(TreeNodeKind kind, const std::string& name = {}, int page = -1) const;

    // Incremental changes. Each returns false, changing nothing, when a node named as parent,
    // neighbour or target is missing; the caller then rebuilds. On success parent and index say
    // where the node now is.
    struct Placement {
        TreeNodeRef parent;
        int index = 0;
    };
    bool insertFeed(const std::string& name, const std::string& after, const std::string& before, Placement& at);
    bool insertGroup(const std::string& name, const std::string& after, const std::string& before, Placement& at);
    bool remove(const TreeNodeRef& ref);
    // Gives a feed or group node (and a group's page nodes) the new name.
    bool rename(const TreeNodeRef& ref, const std::string& newName);
    bool setText(const TreeNodeRef& ref, const std::string& text);
    bool setExpanded(const TreeNodeRef& ref, bool expanded);

    // "Description", "Production", "Management & Environment", "Ration".
    static std::string pageText(int page);
    // "Hay  -  45%" for a component that makes up 0.453 of its mix.
    static std::string componentText(const FeedClass& feed, const ProgramSettings& settings);
    static std::string unitsText(bool metric) { return metric ? "Metric Units" : "English Units"; }
    static std::string basisText(bool dryMatter) { return dryMatter ? "Dry Matter Basis" : "As-Fed Basis"; }
    static std::string levelText(bool levelOne) { return levelOne ? "Level 1 Solution" : "Level 2 Solution"; }
    static std::string energyText(bool calories) { return calories ? "Calorie Units" : "Joules Units"; }
    static TreeNode groupNode(const std::string& name);

private:
    bool insert(TreeNodeKind parentKind, TreeNode node, const std::string& after, const std::string& before,
                Placement& at);
    TreeNode* parentOf(const TreeNodeRef& ref);

    TreeNode root_;
    bool built_ = false;
};

}  // namespace vesk::shell
