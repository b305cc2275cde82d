/*
 * Answers yes only when no platform was chosen and a Wayland display is named; empty variables
 * count as unset.
 */
#include "app/display_platform.h"

namespace app {

bool ShouldUseXWayland(const char* qpa_platform, bool platform_option,
                       const char* wayland_display) {
    const bool chosen = (qpa_platform && *qpa_platform) || platform_option;
    return !chosen && wayland_display && *wayland_display;
}

}  // namespace app
