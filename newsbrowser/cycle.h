// The auto-browse cycle and the page-size monitor that starts the show.
#pragma once

#include "newsbrowser/main_core.h"

namespace newsbrowser {

// The cycle's tick: once the last article has ended, the next entry.
void StepCycle(MainCore& core);
void ToggleCycle(MainCore& core);
// The auto-browse panel: the monitor stops, the cycle runs.
void StartAutoBrowsing(MainCore& core);
// The monitor's tick: a page steady at over 1000 lines is the front page's
// headlines to extract.
void SamplePageSize(MainCore& core);
void CopyLastSample(MainCore& core);

}  // namespace newsbrowser
