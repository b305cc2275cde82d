// How the show gets past what would stop it: a failed load, an article that
// makes no progress, a front page that does not arrive at start-up.
#pragma once

#include "newsbrowser/main_core.h"

namespace newsbrowser {

// The loader's last load failed: the cycle steps on, or at start-up the
// front page is tried again later.
void LoaderLoadFailed(MainCore& core);
// The watchdog's verdict: the cycle's entry made no progress.
void EntryStalled(MainCore& core);
// The front page retry's tick.
void ReloadFrontPage(MainCore& core);

}  // namespace newsbrowser
