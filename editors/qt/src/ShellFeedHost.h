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
    // Where the feeds go, and the screen shown beside the dialog, which lists them too; nothing
    // while a job works on the simulation (an optimizer run, a report being made).
    bool endEntriesBeforeAdding() override {
        if (!host_.simulationFree("add the feeds")) return false;
        shell::Screen* target =
            host_.screen(host_.mixEditorOpen() ? shell::ScreenKind::MixFeeds : shell::ScreenKind::Feeds);
        if (target != nullptr && !target->endEntries()) return false;
        shell::Screen* shown = host_.currentScreen();
        return shown == nullptr || shown == target || shown->endEntries();
    }
    // The Add Feeds dialog stays open beside the main window: whatever screen is shown lists the
    // feeds it adds (a group's ration, the Optimizer's tables), what it shows stored first.
    void SetUpFeeds(const std::string& name) override {
        state_.simulation().CurrentFeedName = name;
        if (shell::Screen* feeds = host_.screen(shell::ScreenKind::Feeds)) feeds->refill();
        host_.recordsChangedBeside();
    }
    void SetUpMixFeedsList(const std::string&) override {
        if (shell::Screen* mixes = host_.screen(shell::ScreenKind::MixFeeds)) mixes->refill();
    }

protected:
    shell::AppState& state_;
    shell::ScreenHost& host_;
};

}  // namespace vesk::editors::views
