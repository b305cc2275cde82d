/*
 * Reads the status texts a scroll page reports and puts the protocol's names and numbers into page
 * text, both from the same constants, so that the two sides agree. The readers keep no state and
 * answer a text they don't know with false or nothing. Fill goes through its text once and does
 * not look again at what it put in.
 */
#include "controls/scroll_page.h"

#include <array>
#include <utility>

namespace controls::scroll_page {

bool IsScrollProgress(std::string_view status) {
    return status.starts_with(kProgress) || status == kPaceChanged;
}

std::optional<long long> ScrollPosition(std::string_view status) {
    if (!status.starts_with(kProgress)) return std::nullopt;
    const std::size_t slash = status.find('/', kProgress.size());
    // In "ok...412/3000" the slash is at 8, which leaves three characters: 412. With no slash the
    // length is huge and substr cuts it at the end, so the whole rest must be a number.
    const std::string_view digits = status.substr(kProgress.size(), slash - kProgress.size());
    // Fifteen characters, sign included, keep the sum below well inside long long.
    if (digits.empty() || digits.size() > 15) return std::nullopt;
    long long value = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char c = digits[i];
        if (i == 0 && c == '-' && digits.size() > 1) continue;
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return digits[0] == '-' ? -value : value;
}

std::string Fill(std::string_view text) {
    // The size must match the entries: a spare, empty name would match at a brace without moving
    // on, and the loop would not end.
    const std::array<std::pair<std::string_view, std::string>, 11> names{{
        {"{layer}", std::string(kLayerId)},
        {"{layer_width}", std::to_string(kLayerWidth)},
        {"{layer_height}", std::to_string(kLayerHeight)},
        {"{stop_cell}", std::string(kStopCellId)},
        {"{bar_width}", std::to_string(kBarWidth)},
        {"{bar_height}", std::to_string(kBarHeight)},
        {"{end_slack}", std::to_string(kEndSlackPixels)},
        {"{progress}", std::string(kProgress)},
        {"{pace_changed}", std::string(kPaceChanged)},
        {"{stopped}", std::string(kStopped)},
        {"{read_end}", std::string(kReadEnd)},
    }};
    std::string filled;
    filled.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        bool replaced = false;
        if (text[at] == '{') {
            for (const auto& [name, value] : names) {
                if (text.substr(at, name.size()) == name) {
                    filled += value;
                    at += name.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) filled += text[at++];
    }
    return filled;
}

}  // namespace controls::scroll_page
