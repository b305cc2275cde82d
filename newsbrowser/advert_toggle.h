// The advert page's copy and the channel window's toggle.
#pragma once

#include "newsbrowser/main_core.h"

namespace newsbrowser {

// The advert strip's page, stored for the headline pass to read back.
void StoreAdvertCopy(MainCore& core);
// Hides the channel window and runs the cycle, or shows it and pauses.
void ToggleChannelWindow(MainCore& core);

}  // namespace newsbrowser
