// Byte text in the program's code page and the helpers with their exact
// classic byte semantics. Positions count bytes from 1. The code page is
// GB18030: GBK's bytes for every GBK character, four bytes for the
// characters GBK lacks (an emoji, a rare name), so a title of any portal
// is held whole.
#pragma once

#include <string>
#include <string_view>

namespace kit {

// A byte string in GB18030 (GBK's superset). A double-byte character counts
// 2, a four-byte one 4.
using Text = std::string;
// Wide text as the browser and player controls speak it (UTF-16).
using WideText = std::u16string;

// 1-based byte position of the first occurrence of marker in text; 0 when it
// does not occur or either is empty. Both stop at their first zero byte. A
// match that would begin on the trail byte of a double-byte character does not
// count; the search goes on behind it (a four-byte character pairs up as two
// double-byte ones: its second and fourth bytes are digits).
int FindPos(std::string_view text, std::string_view marker);

// The bytes from start (1-based) on, at most count of them, with the classic
// clipping: a start below 1 counts as 1 (count unchanged), a start past the end
// or a count of 0 or less gives "".
Text SubText(std::string_view text, int start, int count);

// Plain decimal, minus sign for negatives, no grouping.
Text IntToText(long long value);

// True when the byte opens a GBK double-byte character.
inline bool IsLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

// The same search in UTF-8 text: an ASCII marker never matches inside a
// character there, so any byte match counts.
int FindPosUtf8(std::string_view text, std::string_view marker);

// Code page conversions through iconv. Input that does not convert is
// replaced by U+FFFD (or '?' where the target lacks it), so nothing throws.
WideText ToWide(std::string_view ansi);
Text FromWide(std::u16string_view wide);
std::string AnsiToUtf8(std::string_view ansi);
Text Utf8ToAnsi(std::string_view utf8);
// The UTF-8 bytes of one code point (no check that it is a character).
std::string Utf8Of(char32_t code);

// Converts between two iconv encodings (names that live as long as the
// program: literals or a static table's). Input that does not convert is
// replaced by `replacement` (in the target encoding) and skipped by `skip`
// bytes; *bad counts the replacements.
std::string Convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement, std::size_t skip, std::size_t* bad = nullptr);
// U+FFFD in the program's code page.
inline constexpr std::string_view kReplacementText{"\x84\x31\xA4\x37", 4};

}  // namespace kit
