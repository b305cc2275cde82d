// What a log line may hold. Titles, addresses, status texts and names come
// from pages, servers and other programs; written raw, a line feed would let
// them forge whole log lines and an escape sequence would reach the terminal
// of whoever reads the log. Every line the program logs passes through here.
#pragma once

#include <string>
#include <string_view>

namespace kit {

// The text as one line of printable UTF-8: C0 controls except tab, DEL, C1
// controls (U+0080..U+009F), U+2028, U+2029 and the invisible format
// characters (the bidi controls such as U+202E, zero-width characters, U+FEFF)
// are written as escapes ("\n", "\r", "\x1b", "\u0085", "\u202e",
// "\U000e0041"), and every byte that is not part of well-formed UTF-8 as
// "\xNN". Everything else stays as it is.
std::string EscapeControls(std::string_view text);

}  // namespace kit
