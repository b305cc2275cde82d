/*
 * Turns a stored layout into live components and walks its event texts. BuildComponents must run
 * before ForEachBinding, which finds the components again by name and raises when one is absent.
 * Both go through the controls in array order, after the form itself.
 */
#include "forms/builder.h"

#include "controls/control_factory.h"
#include "kit/application.h"
#include "kit/list_controls.h"
#include "kit/std_controls.h"
#include "kit/timer.h"

namespace forms {

namespace {

kit::TComponent& CreateComponent(kit::TForm& form, const ControlLayout& layout) {
    const std::string_view kind = layout.kind;
    const kit::Text name = layout.name;
    if (kind == "TListBox") return *form.Add<kit::TListBox>(name);
    if (kind == "TComboBox") return *form.Add<kit::TComboBox>(name);
    if (kind == "TEdit") return *form.Add<kit::TEdit>(name);
    if (kind == "TButton") return *form.Add<kit::TButton>(name);
    if (kind == "TPanel") return *form.Add<kit::TPanel>(name);
    if (kind == "TLabel") return *form.Add<kit::TLabel>(name);
    if (kind == "TTimer") return *form.Add<kit::TTimer>(name);
    // Asked for only after the plain kinds, so a form made of those alone needs no control
    // factory.
    controls::ControlFactory& platform = controls::FactoryOf(kit::CurrentPlatform());
    if (kind == "TWebBrowser") return *form.Adopt(platform.CreateWebBrowser(&form, name));
    if (kind == "TShockwaveFlash") return *form.Adopt(platform.CreateShockwaveFlash(&form, name));
    if (kind == "TRealAudio") return *form.Adopt(platform.CreateRealAudio(&form, name));
    throw kit::Exception("Class " + std::string(kind) + " not found");
}

}  // namespace

void BuildComponents(kit::TForm& form, const FormLayout& layout) {
    ApplyFormLayout(layout, form);
    for (const auto& control : layout.controls) {
        // The component must exist before its settings can be applied. An unknown kind raises here
        // and leaves the earlier controls on the form.
        ApplyLayout(layout, control, CreateComponent(form, control));
    }
}

void ForEachBinding(
    kit::TForm& form, const FormLayout& layout,
    const std::function<void(kit::TComponent&, std::string_view, std::string_view)>& bind) {
    auto each_pair = [&](kit::TComponent& target, std::string_view events) {
        while (!events.empty()) {
            const auto end = events.find(';');
            const std::string_view pair = events.substr(0, end);
            const auto eq = pair.find('=');
            // "OnClick=FormClick;OnCreate=FormCreate" gives (OnClick, FormClick), then (OnCreate,
            // FormCreate). A piece without "=" is skipped, so a closing semicolon does no harm.
            // Spaces are not trimmed and would become part of a name.
            if (eq != std::string_view::npos) bind(target, pair.substr(0, eq), pair.substr(eq + 1));
            // Without this break, end + 1 would wrap to 0 after the last pair and the loop would
            // repeat it for ever.
            if (end == std::string_view::npos) break;
            events.remove_prefix(end + 1);
        }
    };
    each_pair(form, layout.events);
    for (const auto& control : layout.controls) {
        each_pair(*Component<kit::TComponent>(form, control.name), control.events);
    }
}

}  // namespace forms
