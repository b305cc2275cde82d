// One line of the show log, also between two runs of the show (outside the
// hours, before the first run, after the last), when there is no application
// to stamp it: then it is stamped here with the time of day and the
// program's clock, as the application would.
#pragma once

#include <string>

namespace platform::qt {
class QtPlatform;
}

namespace app::qt {

void NoteToShowLog(platform::qt::QtPlatform& platform, const std::string& line);

}  // namespace app::qt
