#pragma once
// The Optimizer screen as the shell's screen manager holds it.

#include <memory>

#include "shellapi/AppState.h"
#include "shellapi/Screen.h"
#include "shellapi/ScreenHost.h"

namespace vesk::optimizer_ui::qt {

std::unique_ptr<shell::Screen> makeOptimizerScreen(shell::AppState& app, shell::ScreenHost& host);

}  // namespace vesk::optimizer_ui::qt
