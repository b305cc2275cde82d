// The texts the show's handlers hand each other through the main window's
// edits and caption, in GBK (the scroll page's own status texts are its
// protocol's: controls/scroll_page.h).
#pragma once

#include "kit/text.h"

namespace show_texts {

// "浏览开始": the cycle has sent the loader to an address.
const kit::Text& BrowsingStarted();
// "开始浏览": the caption after a playlist step.
const kit::Text& StartBrowsing();

}  // namespace show_texts
