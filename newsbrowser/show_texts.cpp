/*
 * Converts each text on its first call and returns that same object from then on.
 */
#include "newsbrowser/show_texts.h"

namespace show_texts {

const kit::Text& BrowsingStarted() {
    static const kit::Text text = kit::Utf8ToAnsi("浏览开始");
    return text;
}

const kit::Text& StartBrowsing() {
    static const kit::Text text = kit::Utf8ToAnsi("开始浏览");
    return text;
}

}  // namespace show_texts
