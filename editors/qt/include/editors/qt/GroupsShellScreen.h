#pragma once
// The animal group screen as the shell's screen manager sees it.

#include <memory>

#include "shellapi/AppState.h"
#include "shellapi/Screen.h"
#include "shellapi/ScreenHost.h"

namespace vesk::editors::views {

// The factory the shell registers for ScreenKind::Groups.
std::unique_ptr<shell::Screen> makeGroupsScreen(shell::AppState& state, shell::ScreenHost& host);

}  // namespace vesk::editors::views
