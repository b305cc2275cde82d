// When the user last pressed a mouse button or a key in any of the program's
// windows: a page's request for a new window soon after that is the user's
// own; one while nobody touches the screen comes from a page script.
#pragma once

namespace platform::qt::web {

// Starts watching the user's input (once; every browser calls it when made).
void WatchUserInput();
// True when the user pressed a button or key within the last moments.
bool UserActedJustNow();

}  // namespace platform::qt::web
