// newstv --restore-display: puts back the screen saver and display power
// management that a run of the show changed and could not undo (a crash,
// SIGKILL), as its record says, and exits. The unit runs it when the show's
// process has ended (ExecStopPost); a show that is running keeps its own.
#pragma once

#include "app/run_places.h"

namespace app::qt {

// Returns the exit code: 0, also when there was nothing to put back.
int RestoreDisplay(const app::RunPlaces& places);

// Where a run keeps the record of what it changed of the display.
std::filesystem::path DisplayRecordFile(const app::RunPlaces& places);

}  // namespace app::qt
