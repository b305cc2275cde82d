// Template part of forms/builder.h.
#pragma once

#include "controls/web_browser.h"
#include "kit/timer.h"

namespace forms {

// Looks up each handler name of the layout in the table and stores a closure on the component that
// calls that method on the form. The target's class and the event name decide which of the four
// tables is searched, since each holds one signature. The components must already exist. The
// closures hold the form by reference, so it must outlive them, but they don't need the table
// afterwards. The first failed lookup raises, and bindings made before it stay.
template <class F>
void BindEvents(F& form, const FormLayout& layout, const HandlerTable<F>& handlers) {
    // Returns the exception for the caller to throw. It serves unknown handlers and also events
    // that the target's class does not offer.
    auto missing = [](std::string_view event, std::string_view handler) {
        return kit::Exception("No handler " + std::string(handler) + " for " + std::string(event));
    };
    auto notify = [&](std::string_view event, std::string_view handler) {
        auto it = handlers.notify.find(handler);
        if (it == handlers.notify.end()) throw missing(event, handler);
        auto method = it->second;
        return kit::TNotifyEvent([&form, method](kit::TObject* sender) { (form.*method)(sender); });
    };
    ForEachBinding(form, layout, [&](kit::TComponent& target, std::string_view event,
                                     std::string_view handler) {
        // The event name is not looked at: whatever a timer's entry names is bound to OnTimer.
        if (auto* timer = dynamic_cast<kit::TTimer*>(&target)) {
            timer->OnTimer = notify(event, handler);
            return;
        }
        // Must come before the general control case, because a browser is a TControl too. This
        // branch always returns or raises, so OnClick on a browser raises.
        if (auto* browser = dynamic_cast<controls::TWebBrowser*>(&target)) {
            if (event == "OnNewWindow2") {
                auto it = handlers.new_window.find(handler);
                if (it == handlers.new_window.end()) throw missing(event, handler);
                auto method = it->second;
                browser->OnNewWindow2 = [&form, method](kit::TObject* s, bool& cancel) {
                    (form.*method)(s, cancel);
                };
                return;
            }
            // Both remaining browser events take a text, so the handler is looked up before the
            // event name is checked.
            auto it = handlers.text.find(handler);
            if (it == handlers.text.end()) throw missing(event, handler);
            auto method = it->second;
            auto call = [&form, method](kit::TObject* s, const kit::WideText& t) {
                (form.*method)(s, t);
            };
            if (event == "OnStatusTextChange") {
                browser->OnStatusTextChange = call;
            } else if (event == "OnDocumentComplete") {
                browser->OnDocumentComplete = call;
            } else {
                throw missing(event, handler);
            }
            return;
        }
        auto* control = dynamic_cast<kit::TControl*>(&target);
        if (!control) throw missing(event, handler);
        if (event == "OnMouseDown") {
            auto it = handlers.mouse.find(handler);
            if (it == handlers.mouse.end()) throw missing(event, handler);
            auto method = it->second;
            control->OnMouseDown = [&form, method](kit::TObject* s, kit::TMouseButton b, int x,
                                                   int y) { (form.*method)(s, b, x, y); };
        } else if (event == "OnClick") {
            control->OnClick = notify(event, handler);
        } else if (event == "OnCreate") {
            // Goes to the form and not to the target, so this event belongs in the form's own
            // entry.
            form.OnCreate = notify(event, handler);
        } else if (event == "OnDeactivate") {
            form.OnDeactivate = notify(event, handler);
        } else {
            throw missing(event, handler);
        }
    });
}

}  // namespace forms
