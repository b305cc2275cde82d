/*
 * Takes the screen saver and DPMS out of action on Qt's own X connection and remembers in two
 * flags which of them it changed. Release reads these flags, so a DPMS the user had off is not
 * switched on afterwards. Without a display nothing is set, and a later Hold tries again.
 */
#include "platform/qt/desktop/screen_blanking.h"

#include <QGuiApplication>

#include <string>

#include "kit/application.h"

#include "platform/qt/desktop/x11_connection.h"

// Xlib's macros (None, Bool, Status...) come last.
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

namespace platform::qt::desktop {

BlankingHold::~BlankingHold() {
    Release();
}

void BlankingHold::Hold() {
    // Suspend requests add up per client in the extension: two with True need two with False. This
    // guard keeps them paired.
    if (Held()) return;
    Display* display = QtDisplay();
    if (!display) {
        kit::Log("screen saver: not on X11; blanking is left to the desktop");
        return;
    }
    int event_base = 0;
    int error_base = 0;
    if (XScreenSaverQueryExtension(display, &event_base, &error_base)) {
        XScreenSaverSuspend(display, True);
        saver_suspended_ = true;
        kit::Log("screen saver: held off for the show (MIT-SCREEN-SAVER suspend)");
    } else {
        kit::Log("screen saver: the X server has no MIT-SCREEN-SAVER extension; not held off");
    }
    CARD16 level = 0;
    BOOL enabled = False;
    if (DPMSQueryExtension(display, &event_base, &error_base) && DPMSCapable(display) &&
        DPMSInfo(display, &level, &enabled) && enabled) {
        DPMSDisable(display);
        dpms_switched_off_ = true;
        kit::Log("screen saver: display power management switched off for the show");
    }
    XFlush(display);
}

void BlankingHold::Release() {
    if (!Held()) return;
    Display* display = QtDisplay();
    if (display) {
        if (saver_suspended_) XScreenSaverSuspend(display, False);
        if (dpms_switched_off_) DPMSEnable(display);
        XFlush(display);
        kit::Log(std::string("screen saver: settings restored") +
                 (dpms_switched_off_ ? " (screen saver and display power management)" : ""));
    }
    // Cleared even when the connection is gone, so the destructor's Release finds nothing left to
    // do.
    saver_suspended_ = false;
    dpms_switched_off_ = false;
}

}  // namespace platform::qt::desktop
