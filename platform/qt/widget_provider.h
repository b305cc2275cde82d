// A control model that brings its own Qt widget (browsers, players). The Qt
// platform puts that widget into the form's window at the model's bounds and
// stacking place instead of drawing one of its own.
#pragma once

class QWidget;

namespace kit::qt {

class WidgetProvider {
  public:
    virtual ~WidgetProvider() = default;
    // The control's widget; it exists from the control's construction on.
    virtual QWidget* Widget() = 0;
};

}  // namespace kit::qt
