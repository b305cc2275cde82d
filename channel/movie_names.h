// The channel's rules on movie and request names.
#pragma once

#include <cstdint>
#include <string_view>

#include "kit/text.h"

namespace channel {

// The request file another program drops into the movie folder.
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
// stay a plain file name in the movie folder: not empty, no separator
// ("/", "\", also as a byte inside a double-byte character, where byte-wise
// path code would split it), no drive or stream (":"), no "..", and GBK text
// that has a form in the file system's encoding (UTF-8): other bytes could
// only be stored under a name the playlist does not hold.
bool IsPlainFileName(const kit::Text& name);

// A line of the request file as program text. Today's programs write it in
// UTF-8, older ones in GBK: a line whose bytes read as UTF-8 is taken as
// UTF-8, any other as GBK as it stands (and checked as such afterwards).
kit::Text RequestLineText(std::string_view line);
// The request file's bytes without the UTF-8 byte-order mark a writer may
// have put first.
std::string_view WithoutByteOrderMark(std::string_view bytes);

// A request file half-written (fewer than two lines, or its second line
// without its line end) and unchanged for this long is abandoned by its
// writer: it is refused and removed.
inline constexpr std::int64_t kAbandonedRequestMs = 60 * 1000;

// True when the name holds a control character (ESC, BEL, a line feed...):
// such a name would be stored on disk and shown in listings as it is.
bool HoldsControlCharacter(const kit::Text& name);

}  // namespace channel
