// A visible control: bounds in its form's client coordinates, colour, font,
// visibility, hint. Clicking from code runs OnClick at once.
#pragma once

#include "kit/component.h"

namespace kit {

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, int x, int y)>;

struct TRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TRect&) const = default;
};

class TControl : public TComponent {
public:
    using TComponent::TComponent;

    const TRect& Bounds() const { return bounds_; }
    void SetBounds(TRect bounds);
    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.width; }
    int Height() const { return bounds_.height; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    const TFont& Font() const { return font_; }
    void SetFont(TFont font);
    void SetFontColor(TColor color);

    const Text& Hint() const { return hint_; }
    void SetHint(Text hint) { hint_ = std::move(hint); }

    bool HasBorder() const { return border_; }
    void SetBorder(bool border) { border_ = border; }

    // Runs OnClick synchronously with this control as sender, whether the
    // control is visible, covered or off-screen.
    virtual void Click();

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;

private:
    TRect bounds_;
    bool visible_ = true;
    TColor color_ = clBtnFace;
    TFont font_;
    Text hint_;
    bool border_ = true;
};

}  // namespace kit
