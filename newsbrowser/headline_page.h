// The headline ticker page in UTF-8, for a portal whose front page is not
// GBK. Pure byte work, no controls.
#pragma once

#include <string>
#include <string_view>

namespace newsbrowser {

// The ticker page's text (program text: the template's lines and the
// items) in UTF-8, its meta saying so in place of gb2312.
std::string HeadlinePageInUtf8(std::string_view page_text);

}  // namespace newsbrowser
