#include "shellapi/ScreenRegistry.h"

#include <memory>

// Each screen's header, one block per screen; a screen adds its include to its own block.

// Parameters:
#include "shell/qt/frmSimParameters.h"

// Feeds:
#include "editors/qt/FeedsShellScreen.h"

// Groups:
#include "editors/qt/GroupsShellScreen.h"

// Options:
#include "editors/FeedLibraryListPresenter.h"
#include "editors/qt/FeedLibrariesPage.h"
#include "shell/qt/frmOptions.h"

// Optimizer:
#include "optimizer/qt/OptimizerScreen.h"

// Reports:
#include "reports/qt/frmReports.h"

// MixFeeds:
#include "editors/qt/MixFeedsShellScreen.h"

// Inputs:
#include "editors/qt/InputsWindow.h"

// Splash, About, update check:
#include "shell/qt/ShellWindows.h"

namespace vesk::shell {

namespace {

// The feed-library list as the Options screen's third page; the list keeps its own rules and
// writes the settings as the user acts, so storing has nothing left to do.
class FeedLibrariesOptionsPage : public screens::OptionsPage {
public:
    explicit FeedLibrariesOptionsPage(AppState& state)
        : presenter_(state.settings(), state.prompts()),
          page_(std::make_unique<editors::views::FeedLibrariesPage>(presenter_)) {}
    QWidget* widget() override { return page_.get(); }
    void fill() override { page_->setUp(); }
    void store() override {}

private:
    editors::FeedLibraryListPresenter presenter_;
    std::unique_ptr<editors::views::FeedLibrariesPage> page_;  // the page owns its widget
};

}  // namespace

// One line per screen, each between comment lines so that screens plugged in at the same time
// merge cleanly: replace the frame of your kind by your factory.
void registerScreens(ScreenRegistry& registry) {
    // Parameters
    registry.add(ScreenKind::Parameters, screens::makeParametersScreen);
    // Feeds
    registry.add(ScreenKind::Feeds, editors::views::makeFeedsScreen);
    // Groups
    registry.add(ScreenKind::Groups, editors::views::makeGroupsScreen);
    // Options
    registry.add(ScreenKind::Options, screens::optionsScreenFactory([](AppState& state, ScreenHost&) {
                     return std::make_unique<FeedLibrariesOptionsPage>(state);
                 }));
    // Optimizer
    registry.add(ScreenKind::Optimizer, optimizer_ui::qt::makeOptimizerScreen);
    // Reports
    registry.add(ScreenKind::Reports, reports::ui::makeReportsScreen);
    // MixFeeds
    registry.add(ScreenKind::MixFeeds, vesk::editors::views::makeMixFeedsScreen);
    // Inputs
    registry.add(ScreenKind::Inputs, editors::views::makeInputsScreen);
    // Splash, About, update check
    screens::installShellWindows(registry.hooks);
}

}  // namespace vesk::shell
