// The mouse as a form or panel hears it: a press runs OnMouseDown with the
// button and position; a left press and release on the surface is a click.
#pragma once

#include <QMouseEvent>
#include <QWidget>

#include "kit/control.h"

namespace platform::qt::widgets {

using kit::TControl;

class MouseClicks {
  public:
    explicit MouseClicks(TControl& control) : control_(control) {}
    void Pressed(QMouseEvent* event);
    void Released(const QWidget& surface, QMouseEvent* event);

  private:
    TControl& control_;
    bool pressed_ = false;
};

}  // namespace platform::qt::widgets
