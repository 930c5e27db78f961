#include "editors/qt/GroupsShellScreen.h"

#include "document/qt/QtTextMetrics.h"
#include "editors/GroupsScreen.h"
#include "editors/qt/GroupsView.h"
#include "reports/ReportContext.h"

namespace vesk::editors::views {

namespace {

// The screen's calls on the shell, made through the screen host.
class HostShell : public GroupsShell {
public:
    explicit HostShell(shell::ScreenHost& host) : host_(host) {}
    void SetStatusBar(const std::string& location, const std::string& status) override {
        host_.SetStatusBar(location, status);
    }
    void SelectCurrentTreeNode() override { host_.SelectCurrentTreeNode(); }
    void SetViewMenuCaptions() override { host_.SetViewMenuCaptions(); }
    void SetUpTree() override { host_.SetUpTree(); }
    void AddFeedToTree(const std::string& name) override { host_.AddFeedToTree(name, "", ""); }
    void RemoveTreeNode(const std::string& key) override { host_.RemoveFeedFromTree(key); }
    std::string MoveTo(const std::string& target) override { return host_.MoveTo(target); }
    void SetUpButtons(const std::string& screen) override { host_.SetUpButtons(screen); }

private:
    shell::ScreenHost& host_;
};

class GroupsShellScreen : public shell::Screen {
public:
    GroupsShellScreen(shell::AppState& state, shell::ScreenHost& host)
        : state_(state),
          hostShell_(host),
          metrics_(std::make_shared<document::qt::QtTextMetrics>()),
          vp_(metrics_),
          reportContext_{state.simulation(), state.settings()},
          screen_(GroupsScreenContext{state.simulation(), state.settings(), state.prompts(), state.engine, hostShell_,
                                      reportContext_, vp_, &state.errorTrap()},
                  metrics_),
          view_(std::make_unique<GroupsView>(screen_, vp_)) {
        reportContext_.pumpEvents = [this] { state_.prompts().pumpEvents(); };
        screen_.setReportEnded([&host] { host.jobEnded(); });
        screen_.documentsFolder = state.shellState().DocumentsFolder;
        europe_ = state.settings().EuropeSettings;
    }

    shell::ScreenKind kind() const override { return shell::ScreenKind::Groups; }
    QWidget* widget() override { return view_.get(); }

    void refill() override {
        screen_.StartUp = true;
        screen_.SetUpInputs();
        state_.prompts().pumpEvents();
        screen_.StartUp = false;
        setUpDone_ = true;
        europe_ = state_.settings().EuropeSettings;
        view_->showState();
    }
    void enter() override {
        screen_.visible = true;
        state_.settings().CurrentScreenName = "Groups";
        screen_.documentsFolder = state_.shellState().DocumentsFolder;
        // Coming back without having left changes nothing, unless the decimal comma did.
        if (setUpDone_ && europe_ == state_.settings().EuropeSettings) return;
        refill();
    }
    void leave() override {
        view_->endEdit();
        screen_.Form_Deactivate(false);
        setUpDone_ = false;
        view_->showState();
    }
    bool endEntries() override { return screen_.grid.model().endEntry(); }
    void store() override {
        view_->endEdit();
        if (AnimalGroupClass* g = screen_.shownGroup()) screen_.RetrieveInputs(*g);
    }
    bool beforeViewChange(shell::ViewSetting setting) override {
        view_->endEdit();
        switch (setting) {
            case shell::ViewSetting::Units:
                return screen_.BeforeViewSwitch(GroupsScreen::ViewSwitch::Units);
            case shell::ViewSetting::Basis:
                return screen_.BeforeViewSwitch(GroupsScreen::ViewSwitch::Basis);
            case shell::ViewSetting::SolutionLevel:
            case shell::ViewSetting::EnergyUnits:
                break;
        }
        store();
        return true;
    }
    void viewChanged(shell::ViewSetting) override {
        if (AnimalGroupClass* g = screen_.shownGroup()) screen_.FillInputs(*g);
        view_->showState();
    }
    int currentPage() const override { return screen_.currentPage; }
    void showPage(int page) override {
        screen_.InputsTabs_Click(page);
        view_->showState();
    }
    void showRecord(const std::string& name) override {
        screen_.selectGroup(name);
        view_->showState();
    }
    std::string jobAtWork() const override { return screen_.reportAtWork(); }
    // The ration page lists every feed: what the page shows goes into the group first.
    void recordsChangedBeside() override {
        store();
        refill();
    }

private:
    shell::AppState& state_;
    HostShell hostShell_;
    std::shared_ptr<const document::TextMetrics> metrics_;
    document::ReportDocument vp_;
    reports::ReportContext reportContext_;
    GroupsScreen screen_;
    std::unique_ptr<GroupsView> view_;
    bool setUpDone_ = false;
    int16_t europe_ = 0;
};

}  // namespace

std::unique_ptr<shell::Screen> makeGroupsScreen(shell::AppState& state, shell::ScreenHost& host) {
    return std::make_unique<GroupsShellScreen>(state, host);
}

}  // namespace vesk::editors::views
