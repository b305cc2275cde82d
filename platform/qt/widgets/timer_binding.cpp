#include "platform/qt/widgets/timer_binding.h"

#include "platform/qt/widgets/dispatch.h"

namespace platform::qt::widgets {

TimerBinding::TimerBinding(TTimer& timer) : timer_(timer) {
    // Precise: the show's rhythm (400 ms steps, 1 s samples) is part of its pace.
    qtimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&qtimer_, &QTimer::timeout, [this] {
        RunEvent([this] {
            if (timer_.OnTimer) timer_.OnTimer(&timer_);
        });
    });
    ModelChanged(Prop::Enabled);
}

void TimerBinding::ModelChanged(Prop) {
    // The model reports only real changes, so every call here restarts.
    if (timer_.Enabled() && timer_.Interval() > 0) {
        qtimer_.start(timer_.Interval());
    } else {
        qtimer_.stop();
    }
}

}  // namespace platform::qt::widgets
