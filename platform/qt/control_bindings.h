// One widget per control model: the binding creates the widget inside the
// form's window, follows the model's changes and turns the user's actions
// into model changes and handler runs.
#pragma once

#include <memory>

#include <QPointer>
#include <QWidget>

#include "kit/component.h"
#include "kit/control.h"

namespace kit::qt {

class ControlBinding : public ModelObserver {
  public:
    ControlBinding(TControl& model, QWidget* widget);
    void ModelChanged(Prop prop) override;
    QWidget* Widget() const { return widget_; }

  protected:
    // Applies everything the model holds (used once at the start).
    void ApplyAll();
    virtual void Update(Prop) {}
    virtual void ApplyColors();

    TControl& model_;
    QPointer<QWidget> widget_;
};

// The binding of a control of the kit's own classes, with a new widget under
// parent; nullptr for a component that has no widget of its own.
std::unique_ptr<ControlBinding> BindControl(TComponent& component, QWidget* parent);

// A control that brings its own widget (browsers, players): only its place
// and visibility follow the model.
std::unique_ptr<ControlBinding> BindProvidedWidget(TControl& control, QWidget* widget,
                                                   QWidget* parent);

TMouseButton ToMouseButton(Qt::MouseButton button);

}  // namespace kit::qt
