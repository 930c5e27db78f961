#pragma once
// The Optimizer screen as the shell's screen manager holds it.

#include <memory>

#include "shell/AppState.h"
#include "shell/Screen.h"
#include "shell/ScreenHost.h"

namespace vesk::optimizer_ui::qt {

std::unique_ptr<shell::Screen> makeOptimizerScreen(shell::AppState& app, shell::ScreenHost& host);

}  // namespace vesk::optimizer_ui::qt
