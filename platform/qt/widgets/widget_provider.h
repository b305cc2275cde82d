// A control model that brings its own Qt widget (browsers, players). The Qt
// platform puts that widget into the form's window at the model's bounds and
// stacking place instead of drawing one of its own.
#pragma once

class QWidget;

namespace platform::qt::widgets {

class WidgetProvider {
  public:
    virtual ~WidgetProvider() = default;
    // The control's widget; it exists from the control's construction on.
    virtual QWidget* Widget() = 0;
    // The widget paints every pixel of its area (a page, a movie): controls
    // wholly beneath it cannot be seen.
    virtual bool CoversWhatLiesBeneath() const { return false; }
    // Nothing is lost when the widget is hidden while another one wholly
    // covers it: it then draws nothing at all.
    virtual bool MayHideWhenCovered() const { return false; }
};

}  // namespace platform::qt::widgets
