// The program's start-up: initialise, create the main window, then the
// channel window, run. Shared by the real program and the simulator.
#pragma once

#include "kit/platform.h"

namespace app {

// Returns the exit code (always 0).
int RunProgram(kit::Platform& platform);

}  // namespace app
