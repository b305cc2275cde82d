/*
 * Turns Qt mouse presses and releases into the control's OnMouseDown and Click, both run through
 * RunEvent. Pressed notes whether the left button went down, and Released uses that note up.
 */
#include "platform/qt/widgets/mouse_clicks.h"

#include "platform/qt/widgets/dispatch.h"

namespace platform::qt::widgets {

using kit::TMouseButton;

namespace {

TMouseButton ToMouseButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton:
            return TMouseButton::mbRight;
        case Qt::MiddleButton:
            return TMouseButton::mbMiddle;
        default:
            return TMouseButton::mbLeft;
    }
}

}  // namespace

void MouseClicks::Pressed(QMouseEvent* event) {
    // Noted before the early return, so clicks work without an OnMouseDown handler. Another button
    // pressed meanwhile clears it: left down, right down, left up gives no click.
    pressed_ = event->button() == Qt::LeftButton;
    if (!control_.OnMouseDown) return;
    const TMouseButton button = ToMouseButton(event->button());
    const QPoint at = event->position().toPoint();
    TControl* control = &control_;
    RunEvent([control, button, at] {
        if (control->OnMouseDown) control->OnMouseDown(control, button, at.x(), at.y());
    });
}

void MouseClicks::Released(const QWidget& surface, QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       surface.rect().contains(event->position().toPoint());
    pressed_ = false;
    TControl* control = &control_;
    if (click) RunEvent([control] { control->Click(); });
}

}  // namespace platform::qt::widgets
