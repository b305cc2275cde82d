// The RealMedia clip player as the channel window uses it.
#pragma once

#include "kit/control.h"

namespace controls {

class TRealAudio : public kit::TControl {
public:
    using TControl::TControl;

    virtual void DoStop() = 0;
    virtual void SetSource(const kit::WideText& source) = 0;
    virtual void DoPlay() = 0;
    virtual void SetControls(const kit::WideText& controls) = 0;
};

}  // namespace controls
