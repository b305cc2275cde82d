// The texts the show's handlers hand each other through the main window's
// edits and caption, in GBK.
#pragma once

#include <optional>

#include "kit/text.h"

namespace show_texts {

// The scroll page's end of an article: the cycle moves on only on this.
inline constexpr const char* ReadEnd = "readok...end";

// "ok..." with the position, or "chang  ok...": the scroll page is scrolling.
bool IsScrollProgress(const kit::Text& status);
// The view's bottom that an "ok...<bottom>/<height>" text reports; nothing
// when the text is no such report or the bottom is not a whole number.
std::optional<long long> ScrollPosition(const kit::Text& status);

// "浏览开始": the cycle has sent the loader to an address.
const kit::Text& BrowsingStarted();
// "开始浏览": the caption after a playlist step.
const kit::Text& StartBrowsing();

}  // namespace show_texts
