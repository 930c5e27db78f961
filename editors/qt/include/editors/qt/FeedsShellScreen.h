#pragma once

#include <memory>

#include "shellapi/AppState.h"
#include "shellapi/Screen.h"
#include "shellapi/ScreenHost.h"

namespace vesk::editors::views {

// The feeds screen as the shell's screen manager knows it. When it is first shown it makes the
// base feed libraries that are missing from the documents folder.
std::unique_ptr<shell::Screen> makeFeedsScreen(shell::AppState& state, shell::ScreenHost& host);

}  // namespace vesk::editors::views
