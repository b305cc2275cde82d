// Builds a form's components from its stored layout and binds their events to
// the form's handlers by name, the way a form file is loaded.
#pragma once

#include <map>
#include <string_view>

#include "forms/layout.h"
#include "kit/control.h"
#include "kit/exception.h"
#include "kit/form.h"

namespace forms {

// Creates every component of the layout on the form, in stacking order, with
// its stored settings. Browser and player controls come from the platform.
void BuildComponents(kit::TForm& form, const FormLayout& layout);

// The component of that name and class; raises when the form has none.
template <class T>
T* Component(kit::TForm& form, std::string_view name) {
    auto* component = dynamic_cast<T*>(form.FindComponent(name));
    if (!component) throw kit::Exception("Component " + std::string(name) + " not found");
    return component;
}

template <class F>
struct HandlerTable {
    std::map<std::string_view, void (F::*)(kit::TObject*)> notify;
    std::map<std::string_view, void (F::*)(kit::TObject*, const kit::WideText&)> text;
    std::map<std::string_view, void (F::*)(kit::TObject*, bool&)> new_window;
    std::map<std::string_view, void (F::*)(kit::TObject*, kit::TMouseButton, int, int)> mouse;
};

// Calls bind(component or nullptr for the form, event name, handler name) for
// every "Event=Handler" pair of the layout.
void ForEachBinding(
    kit::TForm& form, const FormLayout& layout,
    const std::function<void(kit::TComponent&, std::string_view, std::string_view)>& bind);

// Binds every event of the layout; raises on a handler the table lacks.
template <class F>
void BindEvents(F& form, const FormLayout& layout, const HandlerTable<F>& handlers);

}  // namespace forms

#include "forms/builder_impl.h"
