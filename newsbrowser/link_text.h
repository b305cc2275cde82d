// The visible text of a piece of markup, as a title line shows it: tags
// removed, character references decoded, white space collapsed. Byte work on
// GBK text; no controls.
#pragma once

#include <string_view>

#include "kit/text.h"

namespace newsbrowser {

// The text of the first link ("<a ...>" up to "</a>", or to the end of the
// markup when the link is not closed in it); the whole markup's text when it
// holds no link.
kit::Text LinkText(std::string_view markup);

}  // namespace newsbrowser
