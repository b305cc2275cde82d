// Byte text in the ANSI code page (GBK) and the helpers with their exact
// classic byte semantics. Positions count bytes from 1.
#pragma once

#include <string>
#include <string_view>

namespace kit {

// A byte string in GBK (code page 936). A double-byte character counts 2.
using Text = std::string;
// Wide text as the browser and player controls speak it (UTF-16).
using WideText = std::u16string;

// 1-based byte position of the first occurrence of marker in text; 0 when it
// does not occur or either is empty. Both stop at their first zero byte. A
// match that would begin on the trail byte of a double-byte character does not
// count; the search goes on behind it.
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

// Code page conversions through iconv. Bytes that do not convert are replaced
// ('?' towards GBK, U+FFFD towards wide text), so nothing throws.
WideText ToWide(std::string_view ansi);
// True when the bytes are GBK text that comes back unchanged from wide text
// (no byte is lost or replaced on the way to the file system or a browser).
bool IsValidAnsi(std::string_view ansi);
Text FromWide(std::u16string_view wide);
std::string AnsiToUtf8(std::string_view ansi);
Text Utf8ToAnsi(std::string_view utf8);
// The UTF-8 bytes of one code point (no check that it is a character).
std::string Utf8Of(char32_t code);

}  // namespace kit
