// One widget per control model: the binding creates the widget inside the
// form's window, follows the model's changes and turns the user's actions
// into model changes and handler runs.
#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "kit/component.h"
#include "kit/control.h"

namespace platform::qt::widgets {

using kit::ModelObserver;
using kit::Prop;
using kit::TComponent;
using kit::TControl;

class ControlBinding : public ModelObserver {
  public:
    ControlBinding(TControl& model, QWidget* widget);
    void ModelChanged(Prop prop) override;
    QWidget* Widget() const { return widget_; }
    TControl& Model() const { return model_; }
    // Wholly covered by a widget above it that paints its whole area: shown
    // only while not covered. The model's own visibility stays as it is.
    void SetCovered(bool covered);
    // The model is about to go: nothing of the binding's own may touch it
    // afterwards (timers of its own stop).
    virtual void Detach() {}
    // Runs after the model's place or visibility changed on screen.
    void OnPlaceChanged(std::function<void()> changed) { place_changed_ = std::move(changed); }

  protected:
    // Applies everything the model holds (used once at the start).
    void ApplyAll();
    virtual void Update(Prop) {}
    virtual void ApplyColors();

    TControl& model_;
    QPointer<QWidget> widget_;

  private:
    bool covered_ = false;
    std::function<void()> place_changed_;
};

// The binding of a control of the kit's own classes, with a new widget under
// parent; nullptr for a component that has no widget of its own.
std::unique_ptr<ControlBinding> BindControl(TComponent& component, QWidget* parent);

// A control that brings its own widget (browsers, players): only its place
// and visibility follow the model.
std::unique_ptr<ControlBinding> BindProvidedWidget(TControl& control, QWidget* widget,
                                                   QWidget* parent);

}  // namespace platform::qt::widgets
