// A window. It owns its components; their order is the form file's order, and
// for controls that is the stacking order (later lies above).
#pragma once

#include <memory>
#include <vector>

#include "kit/control.h"

namespace kit {

enum class TBorderStyle { bsSingle, bsNone };

class TForm : public TControl {
public:
    explicit TForm(Text name);

    const Text& Caption() const { return caption_; }
    void SetCaption(Text caption);

    TBorderStyle BorderStyle() const { return border_style_; }
    void SetBorderStyle(TBorderStyle style) { border_style_ = style; }
    bool ShowHint() const { return show_hint_; }
    void SetShowHint(bool show) { show_hint_ = show; }
    // The hint the screen shows when the pointer rests on one of the form's
    // controls: the control's own while the form shows hints, else none.
    Text HintShownFor(const TControl& control) const {
        return show_hint_ ? control.Hint() : Text();
    }

    // Creates a component owned by this form, above the ones made before.
    template <class T>
    T* Add(Text name) {
        auto component = std::make_unique<T>(this, std::move(name));
        T* raw = component.get();
        components_.push_back(std::move(component));
        return raw;
    }
    // Takes over a component a platform made (browser and player controls).
    template <class T>
    T* Adopt(std::unique_ptr<T> component) {
        T* raw = component.get();
        components_.push_back(std::move(component));
        return raw;
    }
    const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }
    TComponent* FindComponent(std::string_view name) const;

    // The main form's close ends the program; any other form is hidden.
    void Close();
    // Shows the window above the others.
    void BringToFront();
    // The platform's report that this window lost the activation, with the
    // form that took it (nullptr: a window that is no form of the program,
    // such as another application's, a message box or a pop-up). As in the
    // classic framework, OnDeactivate runs only when another form took it.
    void ActivationPassedTo(const TForm* active);

    TNotifyEvent OnCreate;
    TNotifyEvent OnDeactivate;

private:
    Text caption_;
    TBorderStyle border_style_ = TBorderStyle::bsSingle;
    bool show_hint_ = false;
    std::vector<std::unique_ptr<TComponent>> components_;
};

}  // namespace kit
