#pragma once
// The animal group screen as the shell's screen manager sees it.

#include <memory>

#include "shell/AppState.h"
#include "shell/Screen.h"
#include "shell/ScreenHost.h"

namespace vesk::editors::views {

// The factory the shell registers for ScreenKind::Groups.
std::unique_ptr<shell::Screen> makeGroupsScreen(shell::AppState& state, shell::ScreenHost& host);

}  // namespace vesk::editors::views
