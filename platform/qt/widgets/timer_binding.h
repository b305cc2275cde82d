// A QTimer following one TTimer: it runs while the model is enabled with a
// positive interval; a change of either restarts its rhythm.
#pragma once

#include <QTimer>

#include "kit/timer.h"

namespace platform::qt::widgets {

using kit::ModelObserver;
using kit::Prop;
using kit::TTimer;

class TimerBinding : public ModelObserver {
  public:
    explicit TimerBinding(TTimer& timer);
    void ModelChanged(Prop prop) override;
    bool Running() const { return qtimer_.isActive(); }

  private:
    TTimer& timer_;
    QTimer qtimer_;
};

}  // namespace platform::qt::widgets
