// The X server connection Qt's xcb platform opened, for the Xlib calls of
// the desktop, the screen saver and the display's power; nullptr when the
// program runs on another platform (offscreen, Wayland without XWayland).
#pragma once

#include <QGuiApplication>

// Xlib's macros (None, Bool, Status...) come after Qt's headers.
#include <X11/Xlib.h>

namespace platform::qt::desktop {

inline Display* QtDisplay() {
    const auto* app =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->display() : nullptr;
}

}  // namespace platform::qt::desktop
