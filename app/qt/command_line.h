// The command line, read before Qt starts (so that --help works without a
// display). Qt's own options (-platform xcb, -display :1, ...) are left to Qt.
#pragma once

#include <string>

#include "app/run_settings.h"

namespace app::qt {

struct CommandLine {
    SettingsSources sources;
    bool help = false;
    bool version = false;
    bool restore_display = false;  // put back what an earlier run left, and exit
    bool platform_option = false;  // Qt's -platform was given
    std::string error;             // one line naming the option; empty when the line is sound
};

CommandLine ReadCommandLine(int argc, char** argv);

}  // namespace app::qt
