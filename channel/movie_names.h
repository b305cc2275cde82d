// The channel's rules on movie and request names.
#pragma once

#include <cstdint>
#include <string_view>

#include "kit/text.h"

namespace channel {

// The request file another program drops into the current directory.
inline constexpr char QueueFile[] = "down.ini";

// A request file of two lines whose second line has no line end yet is being
// written; one that reads the same this many times (a second apart) is taken
// as it is, for writers that never end their last line.
inline constexpr int kUnfinishedRequestReads = 5;

// True when the text (up to its first zero byte) ends with a line break.
bool EndsItsLastLine(const kit::Text& text);

// A name holding ".swf" (anywhere, case-sensitive) is played by the Flash
// player, anything else by the RealMedia player.
bool IsFlashName(const kit::Text& name);

// The name a download is stored under: a requested name with a "." in it gets
// "swf" appended (no dot added: "clip." becomes "clip.swf"), others stay.
kit::Text StoredName(const kit::Text& movie_name);

// The request file is written by anyone, so the name it asks us to store must
// stay a plain file name in the current directory: not empty, no separator
// ("/", "\", also as a byte inside a double-byte character, where byte-wise
// path code would split it), no drive or stream (":"), no "..", and GBK text
// that has a form in the file system's encoding (UTF-8): other bytes could
// only be stored under a name the playlist does not hold.
bool IsPlainFileName(const kit::Text& name);

#include <cstdint>
#include <string_view>

// A movie path as the players get it: current directory, "\" and the name.
kit::Text MoviePath(const kit::Text& name);

}  // namespace channel
