#include "platform/qt/widgets/form_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>

#include "platform/qt/widgets/dispatch.h"
#include "platform/qt/widgets/look.h"
#include "platform/qt/widgets/widget_provider.h"

namespace platform::qt::widgets {

using kit::TBorderStyle;
using kit::Text;
using kit::TRect;
using kit::TTimer;

FormWindow::FormWindow(TForm& form) : QWidget(nullptr), form_(form) {
    if (form.BorderStyle() == TBorderStyle::bsNone) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    }
    setAttribute(Qt::WA_QuitOnClose, false);  // the model decides when the program ends
    setAutoFillBackground(true);
    setFont(ToQFont(form.Font()));
    caption_timer_.setSingleShot(true);
    caption_timer_.setInterval(kCaptionDelayMs);
    QObject::connect(&caption_timer_, &QTimer::timeout,
                     [this] { setWindowTitle(ToQString(form_.Caption())); });
    setWindowTitle(ToQString(form.Caption()));
    ModelChanged(Prop::Bounds);
    ApplyColor();
    BindComponents();
    form.SetObserver(this);
}

FormWindow::~FormWindow() {
    // The models are usually gone by now: touch none of them, and let no
    // widget's signal reach a binding while the children go.
    for (auto& bound : controls_) {
        if (bound.binding->Widget() && !bound.provider) {
            QObject::disconnect(bound.binding->Widget(), nullptr, nullptr, nullptr);
        }
    }
}

void FormWindow::Detach() {
    for (const auto& component : form_.Components()) {
        if (auto* timer = dynamic_cast<TTimer*>(component.get())) timer->SetObserver(nullptr);
    }
    timers_.clear();
    for (auto& bound : controls_) bound.binding->Detach();
    caption_timer_.stop();
    hide();
}

void FormWindow::BindComponents() {
    for (const auto& component : form_.Components()) {
        if (auto* timer = dynamic_cast<TTimer*>(component.get())) {
            timers_.push_back(std::make_unique<TimerBinding>(*timer));
            timer->SetObserver(timers_.back().get());
            continue;
        }
        std::unique_ptr<ControlBinding> binding;
        auto* provider = dynamic_cast<WidgetProvider*>(component.get());
        auto* control = dynamic_cast<TControl*>(component.get());
        if (provider && control) {
            binding = BindProvidedWidget(*control, provider->Widget(), this);
        } else {
            binding = BindControl(*component, this);
        }
        if (!binding) continue;
        component->SetObserver(binding.get());
        if (control && binding->Widget()) ShowHintOf(*control, *binding->Widget());
        // Later components lie above the earlier ones.
        if (binding->Widget()) binding->Widget()->raise();
        binding->OnPlaceChanged([this] { UpdateCoveredViews(); });
        controls_.push_back({component.get(), std::move(binding), control ? provider : nullptr});
    }
    UpdateCoveredViews();
}

namespace {

bool Contains(const TRect& outer, const TRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

}  // namespace

// A view wholly beneath a page or a movie (the loader under the headline
// page) draws frames nobody can see: it is hidden until it comes out.
void FormWindow::UpdateCoveredViews() {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const Bound& below = controls_[i];
        if (!below.provider || !below.provider->MayHideWhenCovered()) continue;
        const TRect& place = below.binding->Model().Bounds();
        bool covered = false;
        for (std::size_t j = i + 1; j < controls_.size() && !covered; ++j) {
            const Bound& above = controls_[j];
            covered = above.provider && above.provider->CoversWhatLiesBeneath() &&
                      above.binding->Model().Visible() &&
                      Contains(above.binding->Model().Bounds(), place);
        }
        below.binding->SetCovered(covered && place.width > 0 && place.height > 0);
    }
}

void FormWindow::ShowHintOf(const TControl& control, QWidget& widget) {
    const Text hint = form_.HintShownFor(control);
    if (hint.empty()) return;
    // Qt shows a widget's tool tip after a short rest of the pointer, next to
    // it, as the classic hint window; it goes after the classic pause.
    widget.setToolTip(ToQString(hint));
    widget.setToolTipDuration(kHintHideMs);
}

QWidget* FormWindow::WidgetOf(const TComponent& component) const {
    for (const auto& bound : controls_) {
        if (bound.component == &component) return bound.binding->Widget();
    }
    return nullptr;
}

void FormWindow::ApplyColor() {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(form_.Color()));
    setPalette(p);
}

void FormWindow::ModelChanged(Prop prop) {
    switch (prop) {
        case Prop::Bounds: {
            const TRect& r = form_.Bounds();
            move(r.left, r.top);
            if (form_.BorderStyle() == TBorderStyle::bsSingle) {
                setFixedSize(r.width, r.height);
            } else {
                resize(r.width, r.height);
            }
            break;
        }
        case Prop::Visible:
            setVisible(form_.Visible());
            break;
        case Prop::Color:
            ApplyColor();
            break;
        case Prop::Font:
            setFont(ToQFont(form_.Font()));
            break;
        case Prop::Caption:
            // The model holds every write; the screen gets the latest now and then.
            if (!caption_timer_.isActive()) caption_timer_.start();
            break;
        case Prop::Order:
            show();
            raise();
            activateWindow();
            break;
        default:
            break;
    }
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
    mouse_.Pressed(event);
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
    mouse_.Released(*this, event);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The form decides: the main form ends the program, another one hides.
    event->ignore();
    RunEvent([this] { form_.Close(); });
}

void FormWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        // Qt has made the new window active by now; the form decides whether
        // losing activation to it counts.
        const auto* taker = dynamic_cast<const FormWindow*>(QApplication::activeWindow());
        const TForm* active = taker ? &taker->Form() : nullptr;
        RunEvent([this, active] { form_.ActivationPassedTo(active); });
    }
    QWidget::changeEvent(event);
}

}  // namespace platform::qt::widgets
