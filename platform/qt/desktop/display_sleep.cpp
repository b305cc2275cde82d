#include "platform/qt/desktop/display_sleep.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/qt/desktop/x11_connection.h"

// Xlib's macros (None, Bool, Status...) come last.
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace platform::qt::desktop {

DisplaySleep::~DisplaySleep() {
    Wake();
}

std::string DisplaySleep::Sleep() {
    Wake();
    Display* display = QtDisplay();
    int event_base = 0;
    int error_base = 0;
    if (display && DPMSQueryExtension(display, &event_base, &error_base) && DPMSCapable(display)) {
        CARD16 level = 0;
        BOOL enabled = False;
        DPMSInfo(display, &level, &enabled);
        dpms_was_enabled_ = enabled;
        // Forcing a level needs DPMS on; it is switched back as it was at Wake.
        if (!enabled) DPMSEnable(display);
        DPMSForceLevel(display, DPMSModeOff);
        XFlush(display);
        dpms_off_ = true;
        return "DPMS";
    }
    // Above everything, no frame, no pointer: the screen shows black.
    cover_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint |
                                                    Qt::WindowStaysOnTopHint |
                                                    Qt::X11BypassWindowManagerHint);
    cover_->setWindowTitle("newstv: outside the show hours");
    QPalette palette = cover_->palette();
    palette.setColor(QPalette::Window, Qt::black);
    cover_->setPalette(palette);
    cover_->setAutoFillBackground(true);
    cover_->setCursor(Qt::BlankCursor);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        cover_->setGeometry(screen->virtualGeometry());
    }
    cover_->show();
    cover_->raise();
    return "a black window";
}

void DisplaySleep::Wake() {
    if (dpms_off_) {
        if (Display* display = QtDisplay()) {
            DPMSForceLevel(display, DPMSModeOn);
            if (!dpms_was_enabled_) DPMSDisable(display);
            XFlush(display);
        }
        dpms_off_ = false;
    }
    cover_.reset();
}

}  // namespace platform::qt::desktop
