// The top-level window of one form: client area at the form's bounds, its
// colour and caption, the controls' widgets stacked in the form's order.
#pragma once

#include <memory>
#include <vector>

#include <QTimer>
#include <QWidget>

#include "kit/form.h"
#include "platform/qt/widgets/control_bindings.h"
#include "platform/qt/widgets/mouse_clicks.h"
#include "platform/qt/widgets/timer_binding.h"
#include "platform/qt/widgets/widget_provider.h"

namespace platform::qt::widgets {

// ModelObserver, Prop, TComponent and TControl come with control_bindings.h.
using kit::TForm;

class FormWindow : public QWidget, public ModelObserver {
  public:
    explicit FormWindow(TForm& form);
    ~FormWindow() override;

    void ModelChanged(Prop prop) override;
    TForm& Form() const { return form_; }
    // The form's models are about to go: hide the window and stop its timers,
    // so that no paint or tick reaches them afterwards.
    void Detach();
    // The widget of one of the form's controls; nullptr for timers.
    QWidget* WidgetOf(const TComponent& component) const;
    // Caption writes reach the screen at most this often.
    static constexpr int kCaptionDelayMs = 100;
    // A hint stays this long while the pointer rests (the classic pause).
    static constexpr int kHintHideMs = 2500;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void BindComponents();
    void ShowHintOf(const TControl& control, QWidget& widget);
    void ApplyColor();
    void UpdateCoveredViews();

    TForm& form_;
    struct Bound {
        const TComponent* component;
        std::unique_ptr<ControlBinding> binding;
        WidgetProvider* provider;  // the control brought its widget and owns it
    };
    std::vector<Bound> controls_;
    std::vector<std::unique_ptr<TimerBinding>> timers_;
    QTimer caption_timer_;
    MouseClicks mouse_{form_};
};

}  // namespace platform::qt::widgets
