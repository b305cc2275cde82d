/*
 * Each setter stores the new value before calling Notify, so whoever reacts reads the current one.
 */
#include "kit/timer.h"

namespace kit {

void TTimer::SetInterval(int ms) {
    if (ms == interval_) return;
    interval_ = ms;
    Notify(Prop::Interval);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Notify(Prop::Enabled);
}

}  // namespace kit
