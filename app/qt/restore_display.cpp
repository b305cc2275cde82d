/*
 * Takes the one-show lock, then lets DisplayPower put back what the record file beside that lock
 * describes. The lock is held until the function returns, so no show can start and change the
 * display halfway through. Each line goes both to stderr and to the show log.
 */
#include "app/qt/restore_display.h"

#include <cstdio>
#include <ctime>

#include "app/qt/single_show.h"
#include "kit/log_file.h"
#include "kit/log_line.h"
#include "platform/qt/desktop/display_power.h"
#include "platform/qt/desktop/xlib_power_calls.h"

// Xlib's macros (None, Bool, Status...) come last.
#include <X11/Xlib.h>

namespace app::qt {

std::filesystem::path DisplayRecordFile(const app::RunPlaces& places) {
    return places.lock_file.parent_path() / "newstv.display";
}

int RestoreDisplay(const app::RunPlaces& places) {
    SingleShow single_show(places.lock_file);
    // Take() is also true when the lock could not be taken at all, so Held() is asked too: without
    // the lock nothing proves that no show is running.
    if (!single_show.Take() || !single_show.Held()) {
        std::fprintf(stderr, "newstv: a show is running; its display is its own to put back\n");
        return 0;
    }
    kit::LogFile log(kit::DefaultLogFilePath());
    auto note = [&log](const std::string& line) {
        char stamp[64];
        const std::time_t wall = std::time(nullptr);
        std::tm tm{};
        localtime_r(&wall, &tm);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
        const std::string stamped = std::string(stamp) + " [+0 ms] " + kit::EscapeControls(line);
        std::fprintf(stderr, "%s\n", stamped.c_str());
        log.Append(stamped);
    };
    Display* display = XOpenDisplay(nullptr);
    {
        // The inner block destroys power and calls before the display connection they work on is
        // closed.
        platform::qt::desktop::XlibPowerCalls calls(display);
        platform::qt::desktop::DisplayPower power(calls, DisplayRecordFile(places), note);
        power.RecoverLeftState(false);
    }
    if (display) XCloseDisplay(display);
    return 0;
}

}  // namespace app::qt
