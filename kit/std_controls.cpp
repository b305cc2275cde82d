/*
 * Both setters return early on an equal value, so Notify runs only for a real change.
 */
#include "kit/std_controls.h"

namespace kit {

void TEdit::SetText(Text text) {
    if (text == text_) return;
    text_ = std::move(text);
    Notify(Prop::Text);
}

void TCaptionControl::SetCaption(Text caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    Notify(Prop::Caption);
}

}  // namespace kit
