// The article page rebuilt around the scroll script: where a captured page is
// cut, and how the scroll page is put together. Pure byte work, no controls.
#pragma once

#include <optional>
#include <string_view>

#include "kit/text.h"

namespace newsbrowser {

// The two halves of a page around its body tag's closing ">", as views into
// the page. That ">" and the byte after it (usually the CR of the line
// break) belong to neither.
struct PageParts {
    std::string_view head;
    std::string_view body;
};

// The page's text: the bytes up to the first zero byte, or all of them.
std::string_view UpToFirstZero(std::string_view bytes);

// P: the later of the first "<body" and the first "<BODY" (case-sensitive,
// 1-based), 0 when neither occurs.
int BodyTagPos(std::string_view page_text);

// A body tag with attributes: cuts at the first ">" at or after P + 6
// (nothing when there is none, or when P + 6 lies beyond the text), so the
// script's body tag completes the page's. A bare body tag ("<body>",
// "<BODY >"): head is everything through its ">", body all that follows.
std::optional<PageParts> SplitAtBodyTag(std::string_view page_text);

// The scroll page: prefix (a byte-order mark, or nothing), head, the script
// text (its lines each ended by CR LF), body, byte for byte, into page
// (whose storage is reused).
void ComposeScrollPage(std::string_view prefix, std::string_view head, std::string_view script_text,
                       std::string_view body, kit::Text& page);

}  // namespace newsbrowser
