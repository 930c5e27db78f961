#pragma once

#include <memory>

#include "shellapi/AppState.h"
#include "shellapi/Screen.h"
#include "shellapi/ScreenHost.h"

namespace vesk::editors::views {

// The Mix Feeds screen as the shell's screen manager holds it.
std::unique_ptr<shell::Screen> makeMixFeedsScreen(shell::AppState& state, shell::ScreenHost& host);

}  // namespace vesk::editors::views
