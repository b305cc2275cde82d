// The program's start-up: initialise, create the main window, then the
// channel window, run. Shared by the real program and the simulator.
#pragma once

#include <string>
#include <vector>

#include "app/show_windows.h"
#include "kit/platform.h"
#include "state/show_context.h"

namespace app {

// Returns the exit code (always 0). Both windows get the context, the main
// window the channel window; windows holds them while they exist. notes go to
// the log first (the settings' warnings, read before the log existed).
int RunProgram(kit::Platform& platform, ShowContext& context, ShowWindows& windows,
               const std::vector<std::string>& notes = {});

}  // namespace app
