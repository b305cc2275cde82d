#include "newsbrowser/page_text.h"

#include <algorithm>

namespace newsbrowser {

namespace {

bool HasNonAscii(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

void AddRemark(std::string& remark, const std::string& more) {
    if (more.empty()) return;
    if (!remark.empty()) remark += "; ";
    remark += more;
}

}  // namespace

PageText ReadPageText(std::string bytes, std::string_view header_charset) {
    PageText text;
    text.decided = kit::DecidePageEncoding(bytes, header_charset);
    text.encoding = text.decided.encoding;
    AddRemark(text.remark, text.decided.remark);
    using Family = kit::Encoding::Family;
    if (text.encoding.family == Family::Other) {
        // Searched and shown as UTF-8: the byte rules of the headline items
        // hold there, and the scroll page says so with its mark.
        std::size_t bad = 0;
        text.bytes = kit::ToUtf8(std::string_view(bytes).substr(text.decided.bom_bytes),
                                 text.encoding, &bad);
        AddRemark(text.remark,
                  "read as " + text.encoding.name + " and shown as UTF-8" +
                      (bad ? ", " + std::to_string(bad) + " byte(s) not of it shown as U+FFFD"
                           : std::string()));
        text.encoding = *kit::EncodingOfLabel("utf-8");
        text.needs_bom = true;
        return text;
    }
    text.bytes = std::move(bytes);
    if (text.encoding.family == Family::Utf8) {
        text.needs_bom = text.decided.bom_bytes == 0;
        if (const auto at = kit::FirstInvalidUtf8(text.bytes)) {
            AddRemark(text.remark, "byte " + std::to_string(*at + 1) +
                                       " and maybe more are not UTF-8: shown as U+FFFD");
        }
    } else if (HasNonAscii(text.bytes) && !kit::FirstInvalidUtf8(text.bytes)) {
        // Read as GBK, as a browser would; but every byte of it reads as
        // UTF-8: the portal most likely mislabels its pages.
        AddRemark(text.remark, text.decided.source == kit::PageEncoding::Source::Default
                                   ? "no encoding declared: read as GBK, though its bytes are UTF-8"
                                   : "declared GBK, read as GBK, though its bytes are UTF-8");
    }
    return text;
}

}  // namespace newsbrowser
