#pragma once

#include <string>
#include <string_view>

#include <QTreeWidget>

#include "simulation/ProgramSettings.h"
#include "simulation/Simulation.h"

namespace vesk::shell {

// What a node of the program tree stands for. Clicks are dispatched by this and by the record's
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
};

// The outline of the simulation at the left of the main window. Nodes carry their kind and
// record name as item data; several nodes may show the same text.
class ProgramTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit ProgramTree(QWidget* parent = nullptr);

    // Every node anew from the simulation; the root, "Feeds" and "Groups" expanded.
    void rebuild(const Simulation& sim, const ProgramSettings& settings);

    // The node of a kind (and, for feeds, mixes, components, groups and pages, of that name and
    // page), or nullptr.
    QTreeWidgetItem* node(TreeNodeKind kind, std::string_view name = {}, int page = -1) const;
    static TreeNodeRef refOf(const QTreeWidgetItem* item);

    // Sets a setting node's text (Units, Basis, Level, Energy).
    void setSettingText(TreeNodeKind kind, const QString& text);

    // Incremental changes; false when a node named as neighbour or target is missing (the
    // caller then rebuilds).
    bool addFeed(const std::string& name, const std::string& after, const std::string& before);
    bool removeFeed(const std::string& name);
    bool renameFeed(const std::string& oldName, const std::string& newName);
    bool addGroup(const std::string& name, const std::string& after, const std::string& before);
    bool removeGroup(const std::string& name);
    bool renameGroup(const std::string& oldName, const std::string& newName);

    // "Description", "Production", "Management & Environment", "Ration".
    static QString pageText(int page);
    // "Hay  -  45%" for a component that makes up 0.453 of its mix.
    static QString componentText(const FeedClass& feed, const ProgramSettings& settings);

signals:
    void nodeClicked(const vesk::shell::TreeNodeRef& ref);

private:
    QTreeWidgetItem* makeNode(TreeNodeKind kind, const QString& text, const std::string& name = {},
                              int page = -1) const;
    QTreeWidgetItem* makeGroupNode(const std::string& name) const;
    // Adds item under the node of parentKind: last, or before / after its sibling of that name.
    bool insertNode(TreeNodeKind parentKind, QTreeWidgetItem* item, const std::string& after,
                    const std::string& before);
    bool removeNode(TreeNodeKind kind, const std::string& name);
    bool renameNode(TreeNodeKind kind, const std::string& oldName, const std::string& newName);
};

}  // namespace vesk::shell
