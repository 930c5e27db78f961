#pragma once

#include <string_view>

#include <QTreeWidget>

#include "shell/ProgramTreeModel.h"
#include "ui/qt/KeyboardItemView.h"

namespace vesk::shell {

// The program tree pane: paints the shell presenter's tree model and its current node, and
// reports every move of the current node (mouse, arrows, Home/End, a typed letter), every click
// or Space on a node, Enter on a node, Tab, and every expanded or collapsed node. Nodes carry their kind and record name
// as item data; several nodes may show the same text.
class ProgramTree : public ui::qt::KeyboardItemView<QTreeWidget> {
    Q_OBJECT
public:
    explicit ProgramTree(QWidget* parent = nullptr);

    // Painting; none of these reports back.
    void paint(const TreeNode& root);
    void insert(const TreeNodeRef& parent, int index, const TreeNode& node);
    void remove(const TreeNodeRef& ref);
    void update(const TreeNodeRef& ref, const TreeNode& node);
    void expand(const TreeNodeRef& ref, bool expanded);
    void setCurrent(const TreeNodeRef* ref);

    // The node of ref, or nullptr.
    QTreeWidgetItem* item(const TreeNodeRef& ref) const;
    // The first node of a kind (and, for feeds, mixes, components, groups and pages, of that name
    // and page), or nullptr.
    QTreeWidgetItem* node(TreeNodeKind kind, std::string_view name = {}, int page = -1) const;
    static TreeNodeRef refOf(const QTreeWidgetItem* item);

signals:
    void currentNodeChanged(const vesk::shell::TreeNodeRef& ref);
    void nodeActivated(const vesk::shell::TreeNodeRef& ref);
    // Enter on a node.
    void nodeEntered(const vesk::shell::TreeNodeRef& ref);
    // Tab: the user leaves the tree for the screen.
    void screenEntered();
    void nodeExpanded(const vesk::shell::TreeNodeRef& ref, bool expanded);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QTreeWidgetItem* makeItem(const TreeNode& node) const;
    static void setItem(QTreeWidgetItem* item, const TreeNode& node);
    void applyExpansion(QTreeWidgetItem* item, const TreeNode& node);
};

}  // namespace vesk::shell
