#include "editors/qt/FeedsShellScreen.h"

#include "editors/FeedTemplates.h"
#include "editors/qt/FeedsScreen.h"
#include "ShellFeedHost.h"

namespace vesk::editors::views {

namespace {

class FeedsShellScreen : public shell::Screen, public ShellFeedHost {
public:
    FeedsShellScreen(shell::AppState& state, shell::ScreenHost& host)
        : ShellFeedHost(state, host),
          view_(new FeedsScreen(state.simulation(), state.settings(), state.prompts(), *this,
                                state.shellState())) {}

    shell::ScreenKind kind() const override { return shell::ScreenKind::Feeds; }
    QWidget* widget() override { return view_.get(); }
    void refill() override {
        ensureLibraries();
        view_->setUpFeeds(state_.simulation().CurrentFeedName);
    }
    void store() override { view_->retrieve(); }
    bool endEntries() override { return view_->grid().endEntry(); }
    void enter() override {
        ensureLibraries();
        view_->activate();
    }
    void leave() override { view_->leave(); }
    void showRecord(const std::string& name) override {
        view_->retrieve();
        state_.simulation().CurrentFeedName = name;
        view_->setUpFeeds(name);
    }
    // This screen's own list is refilled here.
    void SetUpFeeds(const std::string& name) override {
        if (view_) view_->setUpFeeds(name);
        host_.recordsChangedBeside();
    }

private:
    // The base libraries are made, in the documents folder the start-up found, when the screen
    // is first shown or refilled.
    void ensureLibraries() {
        const std::string& documents = state_.shellState().DocumentsFolder;
        if (librariesChecked_ || documents.empty()) return;
        librariesChecked_ = true;
        const auto log = [this](const std::string& line) { state_.errorTrap().LogEvent(line); };
        EnsureBaseFeedLibraries(documents, state_.prompts(), log);
    }

    bool librariesChecked_ = false;
    std::unique_ptr<FeedsScreen> view_;
};

}  // namespace

std::unique_ptr<shell::Screen> makeFeedsScreen(shell::AppState& state, shell::ScreenHost& host) {
    return std::make_unique<FeedsShellScreen>(state, host);
}

}  // namespace vesk::editors::views
