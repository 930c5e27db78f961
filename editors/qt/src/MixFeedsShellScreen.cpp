#include "editors/qt/MixFeedsShellScreen.h"

#include "ShellFeedHost.h"
#include "editors/qt/MixFeedsScreen.h"
#include "grid/qt/GridWidget.h"

namespace vesk::editors::views {

namespace {

// The mix editor in the shell: the screen manager's calls go to the view, and the view's and
// the Add Feeds dialog's requests go to the shell.
class MixFeedsShellScreen : public shell::Screen, public ShellFeedHost {
public:
    MixFeedsShellScreen(shell::AppState& state, shell::ScreenHost& host)
        : ShellFeedHost(state, host),
          view_(std::make_unique<MixFeedsScreen>(state.simulation(), state.settings(), state.prompts(), *this,
                                                 state.shellState())) {
        view_->setReturned([this] { host_.setMixEditorOpen(false); });
    }

    shell::ScreenKind kind() const override { return shell::ScreenKind::MixFeeds; }
    QWidget* widget() override { return view_.get(); }
    // A refill from outside (the Add Feeds dialog added components) redraws the shown mix.
    void refill() override {
        if (!host_.mixEditorOpen()) return;
        view_->presenter().SetUpMixFeedsList(state_.simulation().CurrentMixName, 0);
        view_->refresh();
    }
    void enter() override { view_->activate(); }
    void leave() override {}
    bool endEntries() override { return !host_.mixEditorOpen() || view_->quantitiesView()->grid().endEntry(); }
    // At exit: a complete mix goes into the records, any other is offered for deletion.
    void store() override {
        if (!host_.mixEditorOpen()) return;
        // An amount still being typed counts, as its Enter would.
        view_->quantitiesView()->grid().commitEdit();
        view_->presenter().exitProgram();
    }

    // This screen's own list is refilled here.
    void SetUpMixFeedsList(const std::string& mix) override {
        view_->presenter().SetUpMixFeedsList(mix, 0);
        view_->refresh();
    }

private:
    std::unique_ptr<MixFeedsScreen> view_;
};

}  // namespace

std::unique_ptr<shell::Screen> makeMixFeedsScreen(shell::AppState& state, shell::ScreenHost& host) {
    return std::make_unique<MixFeedsShellScreen>(state, host);
}

}  // namespace vesk::editors::views
