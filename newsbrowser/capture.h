// Page capture: every page the loader finishes becomes the page lines and,
// when it is an article the show waits for, the scroll page on screen.
#pragma once

#include "newsbrowser/main_core.h"

namespace newsbrowser {

void CapturePage(MainCore& core);

}  // namespace newsbrowser
