// The two page templates the main window's lists hold from the start, as the
// GBK lines the form stores.
#pragma once

#include <vector>

#include "kit/text.h"

namespace forms {

// The 87 lines ListBox3 holds: the script that makes an article scroll itself.
const std::vector<kit::Text>& ScrollScriptTemplate();
// The 24 lines ListBox4 starts with: the head of the headline ticker page.
const std::vector<kit::Text>& HeadlinePageTemplate();

}  // namespace forms
