#include "newsbrowser/page_split.h"

#include <algorithm>
#include <cstdint>

namespace newsbrowser {

std::string_view UpToFirstZero(std::string_view bytes) {
    return bytes.substr(0, std::min(bytes.find('\0'), bytes.size()));
}

int BodyTagPos(std::string_view page_text) {
    return std::max(kit::FindPos(page_text, "<body"), kit::FindPos(page_text, "<BODY"));
}

std::optional<PageParts> SplitAtBodyTag(std::string_view page_text) {
    const auto length = static_cast<std::int64_t>(page_text.size());
    // The search starts at P + 6, one byte past a bare "<body>": such a tag's
    // own ">" is passed over and the cut lands at the next ">" in the body.
    const std::int64_t from = std::int64_t{BodyTagPos(page_text)} + 6;
    if (from > length) return std::nullopt;
    const int found = kit::FindPos(page_text.substr(static_cast<std::size_t>(from - 1)), ">");
    if (found == 0) return std::nullopt;
    const auto q = static_cast<std::size_t>(from - 1 + found);  // 1-based position of ">"
    return PageParts{page_text.substr(0, q - 1),
                     page_text.substr(std::min(q + 1, page_text.size()))};
}

void ComposeScrollPage(std::string_view head, std::string_view script_text, std::string_view body,
                       kit::Text& page) {
    page.clear();
    page.reserve(head.size() + script_text.size() + body.size());
    page.append(head).append(script_text).append(body);
}

}  // namespace newsbrowser
