// The program tree: its upkeep, the node that follows the current screen, and the user's moves in it.
#include "shell/ShellPresenter.h"
#include "shell/ShellText.h"
#include "shell/Trap.h"

namespace vesk::shell {

void ShellPresenter::setTreeShown(bool shown) {
    state_.settings().TreeVisible = shown;
    setMenuChecked("mnuTree", shown);
    treeShown_ = shown;
    view_.showTreePane(shown);
    if (shown) {
        SetUpTree();
    } else {
        tree_.clear();
        setTreeCurrent(nullptr);
        view_.showTreeNodes(tree_.root());
    }
    if (Screen* s = current()) view_.focusScreen(*s);
}

void ShellPresenter::SetUpTree() {
    if (!state_.settings().TreeVisible) return;
    trapErrors(state_.errorTrap(), "General", "SetUpTree", [&] {
        tree_.rebuild(state_.simulation(), state_.settings());
        if (treeCurrent_ && !tree_.find(*treeCurrent_)) treeCurrent_.reset();
        view_.showTreeNodes(tree_.root());
        if (!treeShown_) {
            treeShown_ = true;
            view_.showTreePane(true);
        }
        view_.showCurrentTreeNode(treeCurrent_ ? &*treeCurrent_ : nullptr);
        SelectCurrentTreeNode();
    });
}

// A tree operation that fails leaves the tree rebuilt from the simulation.
void ShellPresenter::treeFailed() { SetUpTree(); }

void ShellPresenter::setTreeCurrent(const TreeNodeRef* ref) {
    if (ref)
        treeCurrent_ = *ref;
    else
        treeCurrent_.reset();
    view_.showCurrentTreeNode(ref ? &*treeCurrent_ : nullptr);
}

void ShellPresenter::AddFeedToTree(const std::string& name, const std::string& after, const std::string& before) {
    if (!state_.settings().TreeVisible || state_.shellState().ProgramLoading || !treeShown_) return;
    ProgramTreeModel::Placement at;
    if (!tree_.insertFeed(name, after, before, at)) return treeFailed();
    view_.insertTreeNode(at.parent, at.index, *tree_.find({TreeNodeKind::Feed, name, -1}));
    view_.showCurrentTreeNode(treeCurrent_ ? &*treeCurrent_ : nullptr);
}

void ShellPresenter::RemoveFeedFromTree(const std::string& name) {
    if (!state_.settings().TreeVisible) return;
    const TreeNodeRef ref{TreeNodeKind::Feed, name, -1};
    if (!tree_.remove(ref)) return treeFailed();
    view_.removeTreeNode(ref);
    if (treeCurrent_ == ref) treeCurrent_.reset();
    view_.showCurrentTreeNode(treeCurrent_ ? &*treeCurrent_ : nullptr);
}

void ShellPresenter::RenameFeedInTree(const std::string& oldName, const std::string& newName) {
    if (!state_.settings().TreeVisible || oldName == newName) return;
    const TreeNodeRef ref{TreeNodeKind::Feed, oldName, -1};
    if (!tree_.rename(ref, newName)) return treeFailed();
    const TreeNodeRef renamed{TreeNodeKind::Feed, newName, -1};
    view_.updateTreeNode(ref, *tree_.find(renamed));
    if (treeCurrent_ == ref) treeCurrent_ = renamed;
    view_.showCurrentTreeNode(treeCurrent_ ? &*treeCurrent_ : nullptr);
}

void ShellPresenter::AddGroupToTree(const std::string& name, const std::string& after, const std::string& before) {
    if (!state_.settings().TreeVisible) return;
    const bool only = state_.simulation().AnimalGroupsCollection.count() == 1;
    ProgramTreeModel::Placement at;
    if (!tree_.insertGroup(name, only ? std::string() : after, only ? std::string() : before, at)) return treeFailed();
    view_.insertTreeNode(at.parent, at.index, *tree_.find({TreeNodeKind::Group, name, -1}));
    view_.showCurrentTreeNode(treeCurrent_ ? &*treeCurrent_ : nullptr);
}

void ShellPresenter::RemoveGroupFromTree(const std::string& name) {
    if (!state_.settings().TreeVisible) return;
    const TreeNodeRef ref{TreeNodeKind::Group, name, -1};
    if (!tree_.remove(ref)) return treeFailed();
    view_.removeTreeNode(ref);
    if (treeCurrent_ && (treeCurrent_->kind == TreeNodeKind::Group || treeCurrent_->kind == TreeNodeKind::GroupPage) &&
        treeCurrent_->name == name)
        treeCurrent_.reset();
    view_.showCurrentTreeNode(treeCurrent_ ? &*treeCurrent_ : nullptr);
}

void ShellPresenter::RenameGroupInTree(const std::string& oldName, const std::string& newName) {
    if (!state_.settings().TreeVisible || oldName == newName) return;
    const TreeNodeRef ref{TreeNodeKind::Group, oldName, -1};
    if (!tree_.rename(ref, newName)) return treeFailed();
    view_.updateTreeNode(ref, *tree_.find({TreeNodeKind::Group, newName, -1}));
    if (treeCurrent_ && (treeCurrent_->kind == TreeNodeKind::Group || treeCurrent_->kind == TreeNodeKind::GroupPage) &&
        treeCurrent_->name == oldName)
        treeCurrent_->name = newName;
    view_.showCurrentTreeNode(treeCurrent_ ? &*treeCurrent_ : nullptr);
}

void ShellPresenter::SelectCurrentTreeNode() {
    if (state_.shellState().ProgramLoading || !treeShown_ || !state_.settings().TreeVisible) return;
    if (tree_.empty()) {
        SetUpTree();
        return;
    }
    const ShellState& flags = state_.shellState();
    const Simulation& sim = state_.simulation();
    const auto expand = [this](const TreeNodeRef& ref) {
        if (tree_.setExpanded(ref, true)) view_.expandTreeNode(ref, true);
    };
    std::optional<TreeNodeRef> selected;
    if (flags.ParametersScreenActive) {
        selected = TreeNodeRef{TreeNodeKind::Parameters, {}, -1};
        expand(*selected);
    } else if (flags.FeedsScreenActive) {
        expand({TreeNodeKind::Feeds, {}, -1});
        const FeedClass* feed = sim.findFeed(sim.CurrentFeedName);
        // A mix component is shown on the Feeds screen too, but has no node of its own there.
        if (feed && !feed->MixFeed) selected = TreeNodeRef{TreeNodeKind::Feed, feed->FeedName, -1};
    } else if (flags.GroupsScreenActive) {
        const AnimalGroupClass* group = sim.currentGroup();
        const std::string name = group ? group->Name : sim.CurrentGroupName;
        expand({TreeNodeKind::Group, name, -1});
        Screen* groups = screen(ScreenKind::Groups);
        const int page = groups ? groups->currentPage() : -1;
        if (page >= 0 && page < 4) selected = TreeNodeRef{TreeNodeKind::GroupPage, name, page};
    } else {
        selected = TreeNodeRef{TreeNodeKind::Root, {}, -1};
    }
    // While the user moves in the tree, the node they went to stays highlighted.
    if (treeDriven_ > 0) return;
    // Where no node stands for what the screen shows (a mix component), none is highlighted.
    setTreeCurrent(selected && tree_.find(*selected) ? &*selected : nullptr);
}

void ShellPresenter::treeNodeExpanded(const TreeNodeRef& ref, bool expanded) { tree_.setExpanded(ref, expanded); }

void ShellPresenter::treeCurrentChanged(const TreeNodeRef& ref) {
    // The view tells back what it was told to show: nothing to do.
    if (treeCurrent_ == ref) return;
    if (mixEditorOpen_) {
        state_.prompts().messageBox(kMixEditorTreeText, kMixEditorTreeTitle, ui::Buttons::OK, ui::Icon::Information);
        view_.showCurrentTreeNode(treeCurrent_ ? &*treeCurrent_ : nullptr);
        return;
    }
    if (!entriesEndedFor(ref)) return;
    treeCurrent_ = ref;
    // A setting node only toggles when it is clicked.
    if (!isSettingNode(ref.kind)) dispatchTreeNode(ref);
    view_.showCurrentTreeNode(treeCurrent_ ? &*treeCurrent_ : nullptr);
    // Passing over a node shows its screen; the user stays in the tree, whatever the screen did
    // with the focus, until Enter or Tab takes them in.
    view_.focusTree();
}

void ShellPresenter::treeNodeEntered(const TreeNodeRef& ref) {
    if (isSettingNode(ref.kind))
        treeNodeActivated(ref);
    else
        enterCurrentScreen();
}

void ShellPresenter::enterCurrentScreen() {
    if (Screen* s = current()) view_.focusScreen(*s);
}

void ShellPresenter::treeNodeActivated(const TreeNodeRef& ref) {
    if (!isSettingNode(ref.kind)) return;
    if (mixEditorOpen_) {
        state_.prompts().messageBox(kMixEditorTreeText, kMixEditorTreeTitle, ui::Buttons::OK, ui::Icon::Information);
        return;
    }
    if (!entriesEndedFor(ref)) return;
    treeCurrent_ = ref;
    dispatchTreeNode(ref);
    view_.showCurrentTreeNode(treeCurrent_ ? &*treeCurrent_ : nullptr);
}

bool ShellPresenter::entriesEndedFor(const TreeNodeRef& ref) {
    switch (ref.kind) {
        case TreeNodeKind::Root:
        case TreeNodeKind::Mixes:
        case TreeNodeKind::Mix:
            return true;  // nodes that act on nothing
        default:
            // Before anything the node sets (the current group or feed, the page): an entry refused
            // keeps the user, and the tree, where they are.
            return endEntries();
    }
}

void ShellPresenter::treeNodeClicked(const TreeNodeRef& ref) {
    if (isSettingNode(ref.kind))
        treeNodeActivated(ref);
    else
        treeCurrentChanged(ref);
}

void ShellPresenter::showFeedFromTree(const std::string& feedName, bool setCaptions) {
    Simulation& sim = state_.simulation();
    if (!state_.shellState().FeedsScreenActive) {
        moveArriving("Feeds", [&] { sim.CurrentFeedName = feedName; });
    } else if (Screen* feeds = screen(ScreenKind::Feeds); feeds != nullptr && endEntries()) {
        feeds->store();
        sim.CurrentFeedName = feedName;
        feeds->refill();
    }
    if (setCaptions) SetViewMenuCaptions();
}

void ShellPresenter::dispatchTreeNode(const TreeNodeRef& ref) {
    Simulation& sim = state_.simulation();
    const bool groupsCurrent = state_.shellState().GroupsScreenActive;
    ++treeDriven_;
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
                if (MoveTo("Groups") != "OK") break;
                if (Screen* groups = screen(ScreenKind::Groups)) groups->showPage(0);
                break;
            case TreeNodeKind::Group:
            case TreeNodeKind::GroupPage: {
                const bool page = ref.kind == TreeNodeKind::GroupPage;
                Screen* groups = screen(ScreenKind::Groups);
                if (!groupsCurrent) {
                    moveArriving("Groups", [&] {
                        sim.CurrentGroupName = ref.name;
                        state_.settings().CurrentInputsTab = static_cast<int16_t>(page ? ref.page : 0);
                    });
                } else if (groups != nullptr) {
                    if (!page || ref.name != sim.CurrentGroupName) groups->showRecord(ref.name);
                    if (page) groups->showPage(ref.page);
                }
                break;
            }
        }
    } catch (const std::exception&) {
        treeFailed();
    }
    --treeDriven_;
    // The node the user went to stays current while it is still there (a refill may have rebuilt
    // the tree); otherwise the tree shows where the user now is.
    if (treeCurrent_ && !tree_.find(*treeCurrent_)) {
        treeCurrent_.reset();
        SelectCurrentTreeNode();
    }
}

}  // namespace vesk::shell
