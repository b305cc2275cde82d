// The channel's rules on movie and request names.
#pragma once

#include "kit/text.h"

namespace channel {

// The request file another program drops into the current directory.
inline constexpr char QueueFile[] = "down.ini";

// A name holding ".swf" (anywhere, case-sensitive) is played by the Flash
// player, anything else by the RealMedia player.
bool IsFlashName(const kit::Text& name);

// The name a download is stored under: a requested name with a "." in it gets
// "swf" appended (no dot added: "clip." becomes "clip.swf"), others stay.
kit::Text StoredName(const kit::Text& movie_name);

// The request file is written by anyone, so the name it asks us to store must
// stay a plain file name in the current directory: not empty, no separator
// ("/", "\", also as a byte inside a double-byte character, since that is how
// the host splits paths), no drive or stream (":"), no "..", and valid GBK
// (other bytes would reach the disk as "?": a file under a name the playlist
// does not hold, and two names could overwrite one file).
bool IsPlainFileName(const kit::Text& name);

// A movie path as the players get it: current directory, "\" and the name.
kit::Text MoviePath(const kit::Text& name);

}  // namespace channel
