#include "editors/qt/FeedsShellScreen.h"

#include "editors/FeedTemplates.h"
#include "editors/qt/FeedsScreen.h"

namespace vesk::editors::views {

namespace {

// The feed screens' requests, passed on to the shell.
class ShellFeedHost : public FeedScreensHost {
public:
    ShellFeedHost(shell::ScreenHost& host) : host_(host) {}
    void AddFeedToTree(const std::string& name) override { host_.AddFeedToTree(name, "", ""); }
    void RenameFeedInTree(const std::string& o, const std::string& n) override { host_.RenameFeedInTree(o, n); }
    void SetUpTree() override { host_.SetUpTree(); }
    void SelectCurrentTreeNode() override { host_.SelectCurrentTreeNode(); }
    bool MixEditorOpen() const override { return host_.mixEditorOpen(); }
    void SetUpFeeds(const std::string& name) override {
        if (screen) screen->setUpFeeds(name);
    }
    void SetUpMixFeedsList(const std::string&) override {
        if (auto* mixes = host_.screen(shell::ScreenKind::MixFeeds)) mixes->refill();
    }
    void OpenMixEditor() override { host_.setMixEditorOpen(true); }

    FeedsScreen* screen = nullptr;

private:
    shell::ScreenHost& host_;
};

class FeedsShellScreen : public shell::Screen {
public:
    FeedsShellScreen(shell::AppState& state, shell::ScreenHost& host)
        : state_(state),
          feedHost_(host),
          view_(new FeedsScreen(state.simulation(), state.settings(), state.prompts(), feedHost_,
                                state.shellState().DocumentsFolder)) {
        feedHost_.screen = view_.get();
    }

    shell::ScreenKind kind() const override { return shell::ScreenKind::Feeds; }
    QWidget* widget() override { return view_.get(); }
    void refill() override {
        ensureLibraries();
        view_->setUpFeeds(state_.simulation().CurrentFeedName);
    }
    void store() override { view_->retrieve(); }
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

private:
    // The screens are built before the start-up knows the documents folder, so the base
    // libraries are made the first time the screen is shown.
    void ensureLibraries() {
        const std::string& documents = state_.shellState().DocumentsFolder;
        if (librariesChecked_ || documents.empty()) return;
        librariesChecked_ = true;
        const auto log = [this](const std::string& line) { state_.errorTrap().LogEvent(line); };
        EnsureBaseFeedLibraries(documents, state_.prompts(), log);
    }

    shell::AppState& state_;
    bool librariesChecked_ = false;
    ShellFeedHost feedHost_;
    std::unique_ptr<FeedsScreen> view_;
};

}  // namespace

std::unique_ptr<shell::Screen> makeFeedsScreen(shell::AppState& state, shell::ScreenHost& host) {
    return std::make_unique<FeedsShellScreen>(state, host);
}

}  // namespace vesk::editors::views
