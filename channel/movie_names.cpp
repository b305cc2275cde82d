/*
 * Plain functions on names and request bytes, with no state of their own. They decide which player
 * a movie gets, what name a download is stored under, and how request text is decoded and checked.
 */
#include "channel/movie_names.h"

#include <algorithm>

#include "kit/files.h"
#include "kit/page_encoding.h"

namespace channel {

bool IsFlashName(const kit::Text& name) {
    return kit::FindPos(name, ".swf") > 0;
}

kit::Text StoredName(const kit::Text& movie_name) {
    if (kit::FindPos(movie_name, ".") > 0) return movie_name + "swf";
    return movie_name;
}

bool EndsItsLastLine(const kit::Text& text) {
    // Without a zero byte find gives npos, and substr then takes the whole text.
    const kit::Text lines = text.substr(0, text.find('\0'));
    return !lines.empty() && (lines.back() == '\r' || lines.back() == '\n');
}

bool IsPlainFileName(const kit::Text& name) {
    if (name.empty()) return false;
    if (name.find_first_of("/\\:") != kit::Text::npos) return false;
    if (name.find("..") != kit::Text::npos) return false;
    return kit::HostName(name).has_value();
}

kit::Text RequestLineText(std::string_view line) {
    const bool ascii = std::all_of(line.begin(), line.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Pure ASCII reads the same either way; bytes that fail as UTF-8 pass through unchanged for
    // IsPlainFileName to judge.
    if (ascii || kit::FirstInvalidUtf8(line)) return kit::Text(line);
    return kit::Utf8ToAnsi(line);
}

std::string_view WithoutByteOrderMark(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return bytes;
}

bool HoldsControlCharacter(const kit::Text& name) {
    for (const char c : name) {
        // The cast matters: where char is signed, GBK bytes from 0x80 up would be negative and
        // count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

}  // namespace channel
