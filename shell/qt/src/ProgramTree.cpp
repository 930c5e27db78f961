#include "shell/qt/ProgramTree.h"

#include <QHeaderView>

#include "simulation/Helpers.h"

namespace vesk::shell {

namespace {

constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole + 2;
constexpr int kPageRole = Qt::UserRole + 3;

QString q(const std::string& text) { return QString::fromStdString(text); }

QString unitsText(const Simulation& s) { return s.MetricUnits ? "Metric Units" : "English Units"; }
QString basisText(const Simulation& s) { return s.DryMatterBasis ? "Dry Matter Basis" : "As-Fed Basis"; }
QString levelText(const Simulation& s) { return s.LevelOneSolution ? "Level 1 Solution" : "Level 2 Solution"; }
QString energyText(const Simulation& s) { return s.CalorieUnits ? "Calorie Units" : "Joules Units"; }

}  // namespace

ProgramTree::ProgramTree(QWidget* parent) : QTreeWidget(parent) {
    setObjectName("Tree");
    setHeaderHidden(true);
    setColumnCount(1);
    setFont(QFont("Arial", 9));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { emit nodeClicked(refOf(item)); });
}

QString ProgramTree::pageText(int page) {
    switch (page) {
        case 0: return "Description";
        case 1: return "Production";
        case 2: return "Management & Environment";
        case 3: return "Ration";
    }
    return {};
}

QString ProgramTree::componentText(const FeedClass& feed, const ProgramSettings& settings) {
    return q(feed.FeedName + "  -  " + General::FormatValue(feed.MixPercent * 100.0, "0", settings) + "%");
}

QTreeWidgetItem* ProgramTree::makeNode(TreeNodeKind kind, const QString& text, const std::string& name,
                                       int page) const {
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, kKindRole, static_cast<int>(kind));
    item->setData(0, kNameRole, q(name));
    item->setData(0, kPageRole, page);
    return item;
}

QTreeWidgetItem* ProgramTree::makeGroupNode(const std::string& name) const {
    QTreeWidgetItem* group = makeNode(TreeNodeKind::Group, q(name), name);
    for (int page = 0; page < 4; ++page) group->addChild(makeNode(TreeNodeKind::GroupPage, pageText(page), name, page));
    return group;
}

TreeNodeRef ProgramTree::refOf(const QTreeWidgetItem* item) {
    if (!item) return {};
    return {static_cast<TreeNodeKind>(item->data(0, kKindRole).toInt()),
            item->data(0, kNameRole).toString().toStdString(), item->data(0, kPageRole).toInt()};
}

void ProgramTree::rebuild(const Simulation& sim, const ProgramSettings& settings) {
    const bool shown = isVisible();
    // Hidden while it is rebuilt, so a large simulation does not repaint node by node.
    if (shown) setUpdatesEnabled(false);
    clear();
    QTreeWidgetItem* root = makeNode(TreeNodeKind::Root, q(sim.SimulationName));
    addTopLevelItem(root);
    QTreeWidgetItem* parameters = makeNode(TreeNodeKind::Parameters, "Parameters");
    root->addChild(parameters);
    parameters->addChild(makeNode(TreeNodeKind::Units, unitsText(sim)));
    parameters->addChild(makeNode(TreeNodeKind::Basis, basisText(sim)));
    parameters->addChild(makeNode(TreeNodeKind::Level, levelText(sim)));
    parameters->addChild(makeNode(TreeNodeKind::Energy, energyText(sim)));

    QTreeWidgetItem* feeds = makeNode(TreeNodeKind::Feeds, "Feeds");
    root->addChild(feeds);
    QList<QTreeWidgetItem*> feedNodes;
    for (const auto& feed : sim.FeedsCollection) {
        if (!feed->MixFeed) feedNodes << makeNode(TreeNodeKind::Feed, q(feed->FeedName), feed->FeedName);
    }
    feeds->addChildren(feedNodes);

    QTreeWidgetItem* mixes = makeNode(TreeNodeKind::Mixes, "Mixes");
    root->addChild(mixes);
    for (const auto& mix : sim.MixesCollection) {
        QTreeWidgetItem* mixNode = makeNode(TreeNodeKind::Mix, q(mix->MixName), mix->MixName);
        mixes->addChild(mixNode);
        for (const auto& component : mix->MixFeeds) {
            mixNode->addChild(
                makeNode(TreeNodeKind::MixComponent, componentText(*component, settings), component->FeedName));
        }
    }

    QTreeWidgetItem* groups = makeNode(TreeNodeKind::Groups, "Groups");
    root->addChild(groups);
    QList<QTreeWidgetItem*> groupNodes;
    for (const auto& group : sim.AnimalGroupsCollection) groupNodes << makeGroupNode(group->Name);
    groups->addChildren(groupNodes);

    root->setExpanded(true);
    feeds->setExpanded(true);
    groups->setExpanded(true);
    if (shown) setUpdatesEnabled(true);
}

QTreeWidgetItem* ProgramTree::node(TreeNodeKind kind, std::string_view name, int page) const {
    QTreeWidgetItem* root = topLevelItem(0);
    if (!root) return nullptr;
    if (kind == TreeNodeKind::Root) return root;
    const QString wanted = QString::fromUtf8(name.data(), int(name.size()));
    // Breadth first over the fixed levels: a few hundred nodes at most.
    QList<QTreeWidgetItem*> pending{root};
    while (!pending.isEmpty()) {
        QTreeWidgetItem* item = pending.takeFirst();
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem* child = item->child(i);
            const TreeNodeRef ref = refOf(child);
            if (ref.kind == kind && (name.empty() || child->data(0, kNameRole).toString() == wanted) &&
                (page < 0 || ref.page == page))
                return child;
            pending << child;
        }
    }
    return nullptr;
}

void ProgramTree::setSettingText(TreeNodeKind kind, const QString& text) {
    if (QTreeWidgetItem* item = node(kind)) item->setText(0, text);
}

bool ProgramTree::insertNode(TreeNodeKind parentKind, QTreeWidgetItem* item, const std::string& after,
                             const std::string& before) {
    const TreeNodeKind kind = refOf(item).kind;
    QTreeWidgetItem* parent = node(parentKind);
    QTreeWidgetItem* neighbour = before.empty() && after.empty() ? nullptr : node(kind, before.empty() ? after : before);
    if (!parent || ((!before.empty() || !after.empty()) && !neighbour)) {
        delete item;
        return false;
    }
    if (!neighbour)
        parent->addChild(item);
    else
        parent->insertChild(parent->indexOfChild(neighbour) + (before.empty() ? 1 : 0), item);
    return true;
}

bool ProgramTree::removeNode(TreeNodeKind kind, const std::string& name) {
    QTreeWidgetItem* item = node(kind, name);
    if (!item) return false;
    delete item;
    return true;
}

bool ProgramTree::renameNode(TreeNodeKind kind, const std::string& oldName, const std::string& newName) {
    if (oldName == newName) return true;
    QTreeWidgetItem* item = node(kind, oldName);
    if (!item) return false;
    item->setText(0, q(newName));
    item->setData(0, kNameRole, q(newName));
    // A group's page nodes carry its name too.
    for (int i = 0; i < item->childCount(); ++i) item->child(i)->setData(0, kNameRole, q(newName));
    return true;
}

bool ProgramTree::addFeed(const std::string& name, const std::string& after, const std::string& before) {
    return insertNode(TreeNodeKind::Feeds, makeNode(TreeNodeKind::Feed, q(name), name), after, before);
}
bool ProgramTree::removeFeed(const std::string& name) { return removeNode(TreeNodeKind::Feed, name); }
bool ProgramTree::renameFeed(const std::string& oldName, const std::string& newName) {
    return renameNode(TreeNodeKind::Feed, oldName, newName);
}
bool ProgramTree::addGroup(const std::string& name, const std::string& after, const std::string& before) {
    return insertNode(TreeNodeKind::Groups, makeGroupNode(name), after, before);
}
bool ProgramTree::removeGroup(const std::string& name) { return removeNode(TreeNodeKind::Group, name); }
bool ProgramTree::renameGroup(const std::string& oldName, const std::string& newName) {
    return renameNode(TreeNodeKind::Group, oldName, newName);
}

}  // namespace vesk::shell
