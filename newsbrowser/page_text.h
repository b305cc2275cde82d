// A captured page's bytes as the show reads them: in GBK (as served) or in
// UTF-8 (as served, or turned into it from another encoding such as Big5),
// with the encoding a browser decides for them and what the log says of a
// page whose bytes do not match it. Pure byte work, no controls.
#pragma once

#include <string>
#include <string_view>

#include "kit/page_encoding.h"

namespace newsbrowser {

struct PageText {
    std::string bytes;
    kit::Encoding encoding;     // of bytes: the GBK family or UTF-8
    kit::PageEncoding decided;  // what the page and its server said
    // The scroll page must begin with a UTF-8 byte-order mark to say its
    // encoding itself: the server said it, or the bytes were turned into it.
    bool needs_bom = false;
    // For the log, once for the page: what did not match ("" when all did).
    std::string remark;

    kit::CharacterRule Rule() const {
        return encoding.family == kit::Encoding::Family::Utf8 ? kit::CharacterRule::Utf8
                                                              : kit::CharacterRule::Gbk;
    }
};

PageText ReadPageText(std::string bytes, std::string_view header_charset);

}  // namespace newsbrowser
