// The texts the show's handlers hand each other through the main window's
// edits and caption, in GBK.
#pragma once

#include "kit/text.h"

namespace show_texts {

// The scroll page's end of an article: the cycle moves on only on this.
inline constexpr const char* ReadEnd = "readok...end";

// "浏览开始": the cycle has sent the loader to an address.
const kit::Text& BrowsingStarted();
// "开始浏览": the caption after a playlist step.
const kit::Text& StartBrowsing();

}  // namespace show_texts
