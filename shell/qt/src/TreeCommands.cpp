// The program tree's upkeep and its clicks.
#include <QAction>

#include "ShellText.h"
#include "Trap.h"
#include "shell/qt/MainWindow.h"

namespace vesk::shell {

void MainWindow::setTreeShown(bool shown) {
    state_.settings().TreeVisible = shown;
    if (QAction* item = menuAction("mnuTree")) item->setChecked(shown);
    if (shown) {
        tree_->show();
        SetUpTree();
    } else {
        tree_->hide();
        tree_->clear();
    }
    if (Screen* s = current(); s && s->widget()) s->widget()->setFocus();
}

void MainWindow::SetUpTree() {
    if (!state_.settings().TreeVisible) return;
    trapErrors(state_.errorTrap(), "General", "SetUpTree", [&] {
        tree_->rebuild(state_.simulation(), state_.settings());
        tree_->show();
        SelectCurrentTreeNode();
    });
}

// A tree operation that fails leaves the tree rebuilt from the simulation.
void MainWindow::treeFailed() { SetUpTree(); }

void MainWindow::AddFeedToTree(const std::string& name, const std::string& after, const std::string& before) {
    if (!state_.settings().TreeVisible || state_.shellState().ProgramLoading || tree_->isHidden()) return;
    if (!tree_->addFeed(name, after, before)) treeFailed();
}

void MainWindow::RemoveFeedFromTree(const std::string& name) {
    if (!state_.settings().TreeVisible) return;
    if (!tree_->removeFeed(name)) treeFailed();
}

void MainWindow::RenameFeedInTree(const std::string& oldName, const std::string& newName) {
    if (!state_.settings().TreeVisible) return;
    if (!tree_->renameFeed(oldName, newName)) treeFailed();
}

void MainWindow::AddGroupToTree(const std::string& name, const std::string& after, const std::string& before) {
    if (!state_.settings().TreeVisible) return;
    const bool only = state_.simulation().AnimalGroupsCollection.count() == 1;
    if (!tree_->addGroup(name, only ? std::string() : after, only ? std::string() : before)) treeFailed();
}

void MainWindow::RemoveGroupFromTree(const std::string& name) {
    if (!state_.settings().TreeVisible) return;
    if (!tree_->removeGroup(name)) treeFailed();
}

void MainWindow::RenameGroupInTree(const std::string& oldName, const std::string& newName) {
    if (!state_.settings().TreeVisible) return;
    if (!tree_->renameGroup(oldName, newName)) treeFailed();
}

void MainWindow::SelectCurrentTreeNode() {
    if (state_.shellState().ProgramLoading || tree_->isHidden() || !state_.settings().TreeVisible) return;
    if (tree_->topLevelItemCount() == 0) {
        SetUpTree();
        return;
    }
    const ShellState& flags = state_.shellState();
    const Simulation& sim = state_.simulation();
    QTreeWidgetItem* selected = nullptr;
    if (flags.ParametersScreenActive) {
        selected = tree_->node(TreeNodeKind::Parameters);
        if (selected) selected->setExpanded(true);
    } else if (flags.FeedsScreenActive) {
        if (QTreeWidgetItem* feeds = tree_->node(TreeNodeKind::Feeds)) feeds->setExpanded(true);
        const FeedClass* feed = sim.findFeed(sim.CurrentFeedName);
        if (feed && !feed->MixFeed) selected = tree_->node(TreeNodeKind::Feed, feed->FeedName);
    } else if (flags.GroupsScreenActive) {
        const AnimalGroupClass* group = sim.currentGroup();
        const std::string name = group ? group->Name : sim.CurrentGroupName;
        if (QTreeWidgetItem* node = tree_->node(TreeNodeKind::Group, name)) node->setExpanded(true);
        Screen* groups = screen(ScreenKind::Groups);
        const int page = groups ? groups->currentPage() : -1;
        if (page >= 0 && page < 4) selected = tree_->node(TreeNodeKind::GroupPage, name, page);
    } else {
        selected = tree_->node(TreeNodeKind::Root);
    }
    if (selected) tree_->setCurrentItem(selected);
}

void MainWindow::showFeedFromTree(const std::string& feedName, bool setCaptions) {
    Simulation& sim = state_.simulation();
    if (!state_.shellState().FeedsScreenActive) {
        sim.CurrentFeedName = feedName;
        MoveTo("Feeds");
    } else {
        Screen* feeds = screen(ScreenKind::Feeds);
        feeds->store();
        sim.CurrentFeedName = feedName;
        feeds->refill();
    }
    if (setCaptions) SetViewMenuCaptions();
}

void MainWindow::treeNodeClicked(const TreeNodeRef& ref) {
    if (mixEditorOpen_) {
        state_.prompts().messageBox(kMixEditorTreeText, kMixEditorTreeTitle, ui::Buttons::OK, ui::Icon::Information);
        return;
    }
    Simulation& sim = state_.simulation();
    const bool groupsCurrent = state_.shellState().GroupsScreenActive;
    try {
        switch (ref.kind) {
            case TreeNodeKind::Root:
            case TreeNodeKind::Mixes:
            case TreeNodeKind::Mix:
                break;
            case TreeNodeKind::Parameters:
                MoveTo("Parameters");
                break;
            // The setting nodes toggle; the View menu then names the new setting as well.
            case TreeNodeKind::Units:
            case TreeNodeKind::Basis:
            case TreeNodeKind::Level:
            case TreeNodeKind::Energy:
                MoveTo(ref.kind == TreeNodeKind::Units   ? "Units"
                       : ref.kind == TreeNodeKind::Basis ? "Basis"
                       : ref.kind == TreeNodeKind::Level ? "Solution Level"
                                                         : "EnergyUnits");
                SetViewMenuCaptions();
                break;
            case TreeNodeKind::Feeds:
                if (sim.FeedsCollection.count() > 0) showFeedFromTree(sim.FeedsCollection.item(1)->FeedName, false);
                SelectCurrentTreeNode();
                break;
            case TreeNodeKind::Feed:
                showFeedFromTree(ref.name, true);
                break;
            case TreeNodeKind::MixComponent:
                showFeedFromTree(ref.name, false);
                break;
            case TreeNodeKind::Groups:
                MoveTo("Groups");
                if (Screen* groups = screen(ScreenKind::Groups)) groups->showPage(0);
                break;
            case TreeNodeKind::Group:
                if (!groupsCurrent) {
                    sim.CurrentGroupName = ref.name;
                    state_.settings().CurrentInputsTab = 0;
                    MoveTo("Groups");
                } else if (Screen* groups = screen(ScreenKind::Groups)) {
                    groups->showRecord(ref.name);
                }
                break;
            case TreeNodeKind::GroupPage:
                if (!groupsCurrent) {
                    sim.CurrentGroupName = ref.name;
                    state_.settings().CurrentInputsTab = static_cast<int16_t>(ref.page);
                    MoveTo("Groups");
                } else if (Screen* groups = screen(ScreenKind::Groups)) {
                    if (ref.name != sim.CurrentGroupName) groups->showRecord(ref.name);
                    groups->showPage(ref.page);
                }
                break;
        }
    } catch (const std::exception&) {
        treeFailed();
    }
}

}  // namespace vesk::shell
