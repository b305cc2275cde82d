/*
 * Window behaviour on top of TControl: caption changes are announced only when the text differs,
 * and components are looked up by exact name.
 */
#include "kit/form.h"

#include "kit/application.h"

namespace kit {

TForm::TForm(Text name) : TControl(nullptr, std::move(name)) {}

void TForm::SetCaption(Text caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    Notify(Prop::Caption);
}

TComponent* TForm::FindComponent(std::string_view name) const {
    for (const auto& component : components_) {
        if (component->Name() == name) return component.get();
    }
    return nullptr;
}

void TForm::Close() {
    Hide();
    // Application is tested first, so a form also closes when no application object exists.
    if (Application && Application->MainForm() == this) Application->Terminate();
}

void TForm::BringToFront() {
    Show();
    Notify(Prop::Order);
}

void TForm::ActivationPassedTo(const TForm* active) {
    if (active && active != this && OnDeactivate) OnDeactivate(this);
}

}  // namespace kit
