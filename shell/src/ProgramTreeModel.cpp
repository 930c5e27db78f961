#include "shell/ProgramTreeModel.h"

#include <algorithm>

#include "simulation/Helpers.h"

namespace vesk::shell {

namespace {

TreeNode makeNode(TreeNodeKind kind, std::string text, std::string name = {}, int page = -1) {
    TreeNode node;
    node.ref = {kind, std::move(name), page};
    node.text = std::move(text);
    return node;
}

template <typename Node, typename Match>
Node* search(Node& node, const Match& match) {
    if (match(node)) return &node;
    for (auto& child : node.children) {
        if (Node* found = search(child, match)) return found;
    }
    return nullptr;
}

}  // namespace

bool isSettingNode(TreeNodeKind kind) {
    return kind == TreeNodeKind::Units || kind == TreeNodeKind::Basis || kind == TreeNodeKind::Level ||
           kind == TreeNodeKind::Energy;
}

std::string ProgramTreeModel::pageText(int page) {
    switch (page) {
        case 0: return "Description";
        case 1: return "Production";
        case 2: return "Management & Environment";
        case 3: return "Ration";
    }
    return {};
}

std::string ProgramTreeModel::componentText(const FeedClass& feed, const ProgramSettings& settings) {
    return feed.FeedName + "  -  " + General::FormatValue(feed.MixPercent * 100.0, "0", settings) + "%";
}

TreeNode ProgramTreeModel::groupNode(const std::string& name) {
    TreeNode group = makeNode(TreeNodeKind::Group, name, name);
    for (int page = 0; page < 4; ++page) group.children.push_back(makeNode(TreeNodeKind::GroupPage, pageText(page), name, page));
    return group;
}

void ProgramTreeModel::rebuild(const Simulation& sim, const ProgramSettings& settings) {
    root_ = makeNode(TreeNodeKind::Root, sim.SimulationName);
    TreeNode parameters = makeNode(TreeNodeKind::Parameters, "Parameters");
    parameters.children.push_back(makeNode(TreeNodeKind::Units, unitsText(sim.MetricUnits)));
    parameters.children.push_back(makeNode(TreeNodeKind::Basis, basisText(sim.DryMatterBasis)));
    parameters.children.push_back(makeNode(TreeNodeKind::Level, levelText(sim.LevelOneSolution)));
    parameters.children.push_back(makeNode(TreeNodeKind::Energy, energyText(sim.CalorieUnits)));
    root_.children.push_back(std::move(parameters));

    TreeNode feeds = makeNode(TreeNodeKind::Feeds, "Feeds");
    for (const auto& feed : sim.FeedsCollection) {
        if (!feed->MixFeed) feeds.children.push_back(makeNode(TreeNodeKind::Feed, feed->FeedName, feed->FeedName));
    }
    feeds.expanded = true;
    root_.children.push_back(std::move(feeds));

    TreeNode mixes = makeNode(TreeNodeKind::Mixes, "Mixes");
    for (const auto& mix : sim.MixesCollection) {
        TreeNode mixNode = makeNode(TreeNodeKind::Mix, mix->MixName, mix->MixName);
        for (const auto& component : mix->MixFeeds)
            mixNode.children.push_back(
                makeNode(TreeNodeKind::MixComponent, componentText(*component, settings), component->FeedName));
        mixes.children.push_back(std::move(mixNode));
    }
    root_.children.push_back(std::move(mixes));

    TreeNode groups = makeNode(TreeNodeKind::Groups, "Groups");
    for (const auto& group : sim.AnimalGroupsCollection) groups.children.push_back(groupNode(group->Name));
    groups.expanded = true;
    root_.children.push_back(std::move(groups));
    root_.expanded = true;
    built_ = true;
}

const TreeNode* ProgramTreeModel::find(const TreeNodeRef& ref) const {
    if (!built_) return nullptr;
    return search(root_, [&](const TreeNode& n) { return n.ref == ref; });
}

TreeNode* ProgramTreeModel::find(const TreeNodeRef& ref) {
    if (!built_) return nullptr;
    return search(root_, [&](const TreeNode& n) { return n.ref == ref; });
}

const TreeNode* ProgramTreeModel::findFirst(TreeNodeKind kind, const std::string& name, int page) const {
    if (!built_) return nullptr;
    return search(root_, [&](const TreeNode& n) {
        return n.ref.kind == kind && (name.empty() || n.ref.name == name) && (page < 0 || n.ref.page == page);
    });
}

TreeNode* ProgramTreeModel::parentOf(const TreeNodeRef& ref) {
    if (!built_) return nullptr;
    return search(root_, [&](const TreeNode& n) {
        return std::any_of(n.children.begin(), n.children.end(), [&](const TreeNode& c) { return c.ref == ref; });
    });
}

bool ProgramTreeModel::insert(TreeNodeKind parentKind, TreeNode node, const std::string& after,
                              const std::string& before, Placement& at) {
    TreeNode* parent = built_ ? search(root_, [&](const TreeNode& n) { return n.ref.kind == parentKind; }) : nullptr;
    if (!parent) return false;
    auto& children = parent->children;
    size_t index = children.size();
    if (!before.empty() || !after.empty()) {
        const std::string& neighbour = before.empty() ? after : before;
        auto it = std::find_if(children.begin(), children.end(), [&](const TreeNode& c) {
            return c.ref.kind == node.ref.kind && c.ref.name == neighbour;
        });
        if (it == children.end()) return false;
        index = static_cast<size_t>(it - children.begin()) + (before.empty() ? 1 : 0);
    }
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(index), std::move(node));
    at = {parent->ref, static_cast<int>(index)};
    return true;
}

bool ProgramTreeModel::insertFeed(const std::string& name, const std::string& after, const std::string& before,
                                  Placement& at) {
    return insert(TreeNodeKind::Feeds, makeNode(TreeNodeKind::Feed, name, name), after, before, at);
}

bool ProgramTreeModel::insertGroup(const std::string& name, const std::string& after, const std::string& before,
                                   Placement& at) {
    return insert(TreeNodeKind::Groups, groupNode(name), after, before, at);
}

bool ProgramTreeModel::remove(const TreeNodeRef& ref) {
    TreeNode* parent = parentOf(ref);
    if (!parent) return false;
    auto& children = parent->children;
    children.erase(std::find_if(children.begin(), children.end(), [&](const TreeNode& c) { return c.ref == ref; }));
    return true;
}

bool ProgramTreeModel::rename(const TreeNodeRef& ref, const std::string& newName) {
    TreeNode* node = find(ref);
    if (!node) return false;
    node->text = newName;
    node->ref.name = newName;
    // A group's page nodes carry its name too.
    for (TreeNode& child : node->children)
        if (child.ref.kind == TreeNodeKind::GroupPage) child.ref.name = newName;
    return true;
}

bool ProgramTreeModel::setText(const TreeNodeRef& ref, const std::string& text) {
    TreeNode* node = find(ref);
    if (!node) return false;
    node->text = text;
    return true;
}

bool ProgramTreeModel::setExpanded(const TreeNodeRef& ref, bool expanded) {
    TreeNode* node = find(ref);
    if (!node) return false;
    node->expanded = expanded;
    return true;
}

}  // namespace vesk::shell
