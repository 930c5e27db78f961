#pragma once

#include <string>

#include "editors/FeedScreensHost.h"
#include "shellapi/AppState.h"
#include "shellapi/ScreenHost.h"

namespace vesk::editors::views {

// The feed screens' requests, passed on to the shell. A request to refill a screen goes to that
// screen through the shell; the screen that is the host answers its own refill itself.
class ShellFeedHost : public FeedScreensHost {
public:
    ShellFeedHost(shell::AppState& state, shell::ScreenHost& host) : state_(state), host_(host) {}

    void AddFeedToTree(const std::string& name) override { host_.AddFeedToTree(name, "", ""); }
    void RenameFeedInTree(const std::string& o, const std::string& n) override { host_.RenameFeedInTree(o, n); }
    void SetUpTree() override { host_.SetUpTree(); }
    void SelectCurrentTreeNode() override { host_.SelectCurrentTreeNode(); }
    bool MixEditorOpen() const override { return host_.mixEditorOpen(); }
    void OpenMixEditor() override { host_.setMixEditorOpen(true); }
    // Where the feeds go, and the group screen when it is shown beside the dialog: its ration lists
    // the feeds too.
    bool endEntriesBeforeAdding() override {
        shell::Screen* target =
            host_.screen(host_.mixEditorOpen() ? shell::ScreenKind::MixFeeds : shell::ScreenKind::Feeds);
        if (target != nullptr && !target->endEntries()) return false;
        shell::Screen* groups = shownGroupScreen();
        return groups == nullptr || groups->endEntries();
    }
    void SetUpFeeds(const std::string& name) override {
        state_.simulation().CurrentFeedName = name;
        if (shell::Screen* feeds = host_.screen(shell::ScreenKind::Feeds)) feeds->refill();
        groupRationFollows();
    }
    void SetUpMixFeedsList(const std::string&) override {
        if (shell::Screen* mixes = host_.screen(shell::ScreenKind::MixFeeds)) mixes->refill();
    }

protected:
    // The group screen while it is the one shown, else nullptr.
    shell::Screen* shownGroupScreen() {
        return state_.shellState().GroupsScreenActive ? host_.screen(shell::ScreenKind::Groups) : nullptr;
    }
    // The Add Feeds dialog stays open beside the main window: feeds it adds while the group screen
    // is shown appear in that group's ration, what the screen shows stored first.
    void groupRationFollows() {
        if (shell::Screen* groups = shownGroupScreen()) {
            groups->store();
            groups->refill();
        }
    }

    shell::AppState& state_;
    shell::ScreenHost& host_;
};

}  // namespace vesk::editors::views
