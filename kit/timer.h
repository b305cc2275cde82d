// A window timer. The platform's scheduler observes it; switching it to the
// state it already has changes nothing, so its rhythm is not restarted.
#pragma once

#include "kit/component.h"

namespace kit {

class TTimer : public TComponent {
public:
    using TComponent::TComponent;

    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    TNotifyEvent OnTimer;

private:
    int interval_ = 1000;
    bool enabled_ = true;
};

}  // namespace kit
