// The stored layouts of the two windows, as data: what a form file holds.
// Texts are written here in UTF-8 and reach the models as GBK.
#pragma once

#include <span>
#include <string_view>

#include "kit/control.h"
#include "kit/timer.h"

namespace forms {

inline constexpr kit::TColor kDefaultColor = 0xFFFFFFFF;  // the class's own colour

struct FontLayout {
    const char* name = nullptr;  // nullptr: the form's font
    int height = 0;
    bool bold = false;
    kit::TColor color = kit::clWindowText;
    int charset = kit::DEFAULT_CHARSET;
};

struct ControlLayout {
    const char* name;
    const char* kind;  // the class name: "TListBox", "TWebBrowser", "TTimer", ...
    kit::TRect bounds{};
    kit::TColor color = kDefaultColor;
    FontLayout font{};
    const char* caption = nullptr;
    const char* hint = nullptr;
    const char* text = nullptr;
    bool border = true;
    int item_height = 0;
    int interval = 0;      // timers
    bool enabled = true;   // timers
    const char* events = "";  // "OnClick=Button1Click;OnMouseDown=FormMouseDown"
};

struct FormLayout {
    const char* name;
    const char* kind;
    const char* caption;
    int left, top, client_width, client_height;
    kit::TColor color;
    FontLayout font;
    bool fixed_single_border;  // false: no border at all
    bool show_hint;
    const char* events;
    std::span<const ControlLayout> controls;  // stacking order, bottom first
};

const FormLayout& Form1Layout();
const FormLayout& QivdownserverLayout();

const ControlLayout* FindControl(const FormLayout& form, std::string_view name);

// Puts the stored bounds, colours, font, caption, hint and text on a model.
void ApplyLayout(const FormLayout& form, const ControlLayout& layout, kit::TComponent& component);
void ApplyFormLayout(const FormLayout& layout, kit::TForm& form);

}  // namespace forms
