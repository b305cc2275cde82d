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

namespace {

bool IsTagSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The 0-based offset of the ">" that closes a body tag with no attributes
// ("<body>", "<BODY >") whose "<" is at 0-based offset tag; npos otherwise.
std::size_t BareTagEnd(std::string_view page_text, std::size_t tag) {
    std::size_t i = tag + 5;
    while (i < page_text.size() && IsTagSpace(page_text[i])) ++i;
    return i < page_text.size() && page_text[i] == '>' ? i : std::string_view::npos;
}

}  // namespace

std::optional<PageParts> SplitAtBodyTag(std::string_view page_text) {
    const int p = BodyTagPos(page_text);
    // A bare tag has no attributes for the script's own body tag to run on
    // into: the script goes right behind the whole tag and nothing of the
    // page is dropped. (Searching from P + 6 would pass over its ">" and cut
    // inside the next tag or comment of the body.)
    if (p > 0) {
        const std::size_t end = BareTagEnd(page_text, static_cast<std::size_t>(p - 1));
        if (end != std::string_view::npos) {
            return PageParts{page_text.substr(0, end + 1), page_text.substr(end + 1)};
        }
    }
    const auto length = static_cast<std::int64_t>(page_text.size());
    const std::int64_t from = std::int64_t{p} + 6;
    if (from > length) return std::nullopt;
    const int found = kit::FindPos(page_text.substr(static_cast<std::size_t>(from - 1)), ">");
    if (found == 0) return std::nullopt;
    const auto q = static_cast<std::size_t>(from - 1 + found);  // 1-based position of ">"
    return PageParts{page_text.substr(0, q - 1),
                     page_text.substr(std::min(q + 1, page_text.size()))};
}

void ComposeScrollPage(std::string_view prefix, std::string_view head, std::string_view script_text,
                       std::string_view body, kit::Text& page) {
    page.clear();
    page.reserve(prefix.size() + head.size() + script_text.size() + body.size());
    page.append(prefix).append(head).append(script_text).append(body);
}

}  // namespace newsbrowser
