#pragma once
// The shell's fixed texts live with its presenter.
#include "shell/ShellText.h"
