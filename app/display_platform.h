// Which Qt platform plugin newstv asks for. On a Wayland desktop a program can
// neither place its windows nor see other programs' windows, so unless the
// user chose a platform, newstv runs through XWayland (Qt's xcb platform).
#pragma once

namespace app {

// qpa_platform: $QT_QPA_PLATFORM (null when unset); platform_option: a
// -platform option is on the command line; wayland_display: $WAYLAND_DISPLAY.
bool ShouldUseXWayland(const char* qpa_platform, bool platform_option, const char* wayland_display);

}  // namespace app
