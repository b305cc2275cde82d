#include "forms/templates.h"

namespace forms {

// Filled in with the page capture.
const std::vector<kit::Text>& ScrollScriptTemplate() {
    static const std::vector<kit::Text> lines;
    return lines;
}

const std::vector<kit::Text>& HeadlinePageTemplate() {
    static const std::vector<kit::Text> lines;
    return lines;
}

}  // namespace forms
