#include "newsbrowser/headline_page.h"

#include "kit/text.h"

namespace newsbrowser {

namespace {

constexpr std::string_view kGbkCharset = "charset=gb2312\"";
constexpr std::string_view kUtf8Charset = "charset=utf-8\"";

}  // namespace

std::string HeadlinePageInUtf8(std::string_view page_text) {
    std::string page = kit::AnsiToUtf8(page_text);
    // The template's meta stands in its head, before any item.
    const auto head_end = page.find("</head>");
    const auto at = page.find(kGbkCharset);
    if (at != std::string::npos && at < head_end) {
        page.replace(at, kGbkCharset.size(), kUtf8Charset);
    }
    return page;
}

}  // namespace newsbrowser
