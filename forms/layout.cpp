/*
 * Copies stored layout data onto live form and control models, turning the texts from UTF-8 into
 * GBK on the way. A control's dynamic type decides which fields reach it; the kind string is not
 * consulted here. Null texts, a zero item height and the default colour leave the model's present
 * value alone, while bounds, font and border are set on every control. The caller pairs each
 * layout with its model, since the form and its controls are applied by separate calls.
 */
#include "forms/layout.h"

#include "kit/form.h"
#include "kit/list_controls.h"
#include "kit/std_controls.h"

namespace forms {

namespace {

kit::TFont MakeFont(const FontLayout& font, const FontLayout& form_font) {
    // The fallback takes the whole form font: without a name, the control's own height, bold,
    // colour and charset are ignored too.
    const FontLayout& f = font.name ? font : form_font;
    return kit::TFont{kit::Utf8ToAnsi(f.name), f.height, f.bold, f.color, f.charset};
}

}  // namespace

const ControlLayout* FindControl(const FormLayout& form, std::string_view name) {
    for (const auto& control : form.controls) {
        // The first of two equal names wins, and the pointer leads into the form's own array.
        if (name == control.name) return &control;
    }
    return nullptr;
}

void ApplyLayout(const FormLayout& form, const ControlLayout& layout,
                 kit::TComponent& component) {
    if (auto* timer = dynamic_cast<kit::TTimer*>(&component)) {
        timer->SetInterval(layout.interval);
        timer->SetEnabled(layout.enabled);
        return;
    }
    auto* control = dynamic_cast<kit::TControl*>(&component);
    if (!control) return;
    control->SetBounds(layout.bounds);
    if (layout.color != kDefaultColor) control->SetColor(layout.color);
    control->SetFont(MakeFont(layout.font, form.font));
    control->SetBorder(layout.border);
    if (layout.hint) control->SetHint(kit::Utf8ToAnsi(layout.hint));
    if (auto* captioned = dynamic_cast<kit::TCaptionControl*>(control); captioned) {
        if (layout.caption) captioned->SetCaption(kit::Utf8ToAnsi(layout.caption));
    }
    if (auto* edit = dynamic_cast<kit::TEdit*>(control); edit && layout.text) {
        edit->SetText(kit::Utf8ToAnsi(layout.text));
    }
    if (auto* combo = dynamic_cast<kit::TComboBox*>(control); combo) {
        if (layout.text) combo->SetText(kit::Utf8ToAnsi(layout.text));
        if (layout.item_height) combo->SetItemHeight(layout.item_height);
    }
    if (auto* list = dynamic_cast<kit::TListBox*>(control); list && layout.item_height) {
        list->SetItemHeight(layout.item_height);
    }
}

void ApplyFormLayout(const FormLayout& layout, kit::TForm& form) {
    form.SetBounds({layout.left, layout.top, layout.client_width, layout.client_height});
    form.SetCaption(kit::Utf8ToAnsi(layout.caption));
    form.SetColor(layout.color);
    // A form has no further font to fall back on, so its font name must not be null.
    form.SetFont(MakeFont(layout.font, layout.font));
    form.SetBorderStyle(layout.fixed_single_border ? kit::TBorderStyle::bsSingle
                                                   : kit::TBorderStyle::bsNone);
    form.SetShowHint(layout.show_hint);
}

}  // namespace forms
