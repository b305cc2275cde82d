/*
 * Setters that store a changed value before notifying the observer, so an observer reading the
 * control back sees the new state; setting an equal value notifies nobody.
 */
#include "kit/control.h"

namespace kit {

void TControl::SetBounds(TRect bounds) {
    if (bounds == bounds_) return;
    bounds_ = bounds;
    Notify(Prop::Bounds);
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Notify(Prop::Visible);
}

void TControl::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Notify(Prop::Color);
}

void TControl::SetFont(TFont font) {
    if (font == font_) return;
    font_ = std::move(font);
    Notify(Prop::Font);
}

void TControl::SetFontColor(TColor color) {
    // Going through SetFont on a copy keeps its comparison, so an unchanged colour stays silent.
    TFont font = font_;
    font.color = color;
    SetFont(std::move(font));
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

}  // namespace kit
