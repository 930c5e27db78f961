#include "shell/ScreenRegistry.h"

// Each screen's header, one block per screen; a screen adds its include to its own block.

// Parameters:

// Feeds:
#include "editors/ui/FeedsShellScreen.h"

// Groups:
#include "editors/ui/GroupsShellScreen.h"

// Options:

// Optimizer:
#include "optimizer/ui/qt/OptimizerScreen.h"

// Reports:

// MixFeeds:

// Inputs:
#include "editors/ui/InputsWindow.h"

// Splash, About, update check:

namespace vesk::shell {

// One line per screen, each between comment lines so that screens plugged in at the same time
// merge cleanly: replace the frame of your kind by your factory.
void registerScreens(ScreenRegistry& registry) {
    // Parameters
    registry.add(ScreenKind::Parameters, frameFactory(ScreenKind::Parameters));
    // Feeds
    registry.add(ScreenKind::Feeds, editors::views::makeFeedsScreen);
    // Groups
    registry.add(ScreenKind::Groups, editors::views::makeGroupsScreen);
    // Options
    registry.add(ScreenKind::Options, frameFactory(ScreenKind::Options));
    // Optimizer
    registry.add(ScreenKind::Optimizer, optimizer_ui::qt::makeOptimizerScreen);
    // Reports
    registry.add(ScreenKind::Reports, frameFactory(ScreenKind::Reports));
    // MixFeeds
    registry.add(ScreenKind::MixFeeds, frameFactory(ScreenKind::MixFeeds));
    // Inputs
    registry.add(ScreenKind::Inputs, editors::views::makeInputsScreen);
    // Splash (registry.hooks.splash = ...)
    // About (registry.hooks.about = ...)
    // Update check (registry.hooks.updateCheck = ...)
}

}  // namespace vesk::shell
