/*
 * Passes a line to kit::Log while an application object exists; otherwise it builds the stamp
 * itself, escapes control characters so that the entry stays on one line, and hands it to the
 * platform's log.
 */
#include "app/qt/show_note.h"

#include <ctime>

#include "kit/application.h"
#include "kit/log_line.h"
#include "platform/qt/qt_platform.h"

namespace app::qt {

void NoteToShowLog(platform::qt::QtPlatform& platform, const std::string& line) {
    if (kit::Application) {
        kit::Log(line);
        return;
    }
    char stamp[64];
    const std::time_t wall = std::time(nullptr);
    std::tm tm{};
    localtime_r(&wall, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    platform.Log(std::string(stamp) + " [+" + std::to_string(platform.NowMs()) + " ms] " +
                 kit::EscapeControls(line));
}

}  // namespace app::qt
