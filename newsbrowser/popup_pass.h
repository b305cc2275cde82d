// One pass of the pop-up closer over the desktop's top-level windows.
#pragma once

#include "kit/text.h"

// Closes the first window, topmost first, whose title holds the pop-up
// marker; never one of the program's own windows.
void RunPopupPass(const kit::Text& marker);
