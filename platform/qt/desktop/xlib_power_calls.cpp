/*
 * Translates the XPowerCalls interface into Xlib extension calls on one borrowed display pointer,
 * which is neither opened nor closed here. Each method checks the pointer itself, so without a
 * server queries answer "no" or On and commands do nothing. Commands may wait in Xlib's output
 * buffer until Flush.
 */
#include "platform/qt/desktop/xlib_power_calls.h"

#include "platform/qt/desktop/x11_connection.h"

// Xlib's macros (None, Bool, Status...) come last.
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

namespace platform::qt::desktop {

namespace {

// These defaults stand when DPMSInfo fails and writes nothing: the display then counts as on, with
// DPMS disabled.
struct DpmsState {
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
};

DpmsState Info(Display* display) {
    DpmsState state;
    DPMSInfo(display, &state.level, &state.enabled);
    return state;
}

CARD16 ModeOf(PowerLevel level) {
    switch (level) {
        case PowerLevel::On:
            return DPMSModeOn;
        case PowerLevel::Standby:
            return DPMSModeStandby;
        case PowerLevel::Suspend:
            return DPMSModeSuspend;
        case PowerLevel::Off:
            return DPMSModeOff;
    }
    // Reached only by a value outside the enumeration; a lit display is the fallback.
    return DPMSModeOn;
}

}  // namespace

XlibPowerCalls XlibPowerCalls::OfQtApplication() {
    // The pointer is taken once, here: called before the application exists, the object would stay
    // without a display for good.
    return XlibPowerCalls(QtDisplay());
}

bool XlibPowerCalls::HasScreenSaver() {
    int event_base = 0;
    int error_base = 0;
    return display_ && XScreenSaverQueryExtension(display_, &event_base, &error_base);
}

void XlibPowerCalls::SuspendScreenSaver(bool suspend) {
    if (display_) XScreenSaverSuspend(display_, suspend ? True : False);
}

bool XlibPowerCalls::HasDpms() {
    int event_base = 0;
    int error_base = 0;
    // The order matters: DPMSCapable is asked only once the extension is known to be there.
    return display_ && DPMSQueryExtension(display_, &event_base, &error_base) &&
           DPMSCapable(display_);
}

bool XlibPowerCalls::DpmsEnabled() {
    return display_ && Info(display_).enabled;
}

PowerLevel XlibPowerCalls::Level() {
    if (!display_) return PowerLevel::On;
    switch (Info(display_).level) {
        case DPMSModeStandby:
            return PowerLevel::Standby;
        case DPMSModeSuspend:
            return PowerLevel::Suspend;
        case DPMSModeOff:
            return PowerLevel::Off;
        default:
            return PowerLevel::On;
    }
}

void XlibPowerCalls::EnableDpms(bool enable) {
    if (!display_) return;
    if (enable) {
        DPMSEnable(display_);
    } else {
        DPMSDisable(display_);
    }
}

void XlibPowerCalls::ForceLevel(PowerLevel level) {
    // The server refuses a forced level with a BadMatch error while DPMS is disabled, so
    // EnableDpms(true) has to come first.
    if (display_) DPMSForceLevel(display_, ModeOf(level));
}

void XlibPowerCalls::Flush() {
    if (display_) XFlush(display_);
}

}  // namespace platform::qt::desktop
