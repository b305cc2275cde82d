// Puts the display to sleep outside the show hours and wakes it again:
// through the X server's power management (DPMS "off") where the server
// offers it, else by covering the screen with a black window of our own
// (Xvfb, the dummy driver and many remote displays have no usable DPMS).
#pragma once

#include <QWidget>

#include <memory>
#include <string>

#include "platform/qt/desktop/display_power.h"

namespace platform::qt::desktop {

class DisplaySleep {
  public:
    explicit DisplaySleep(DisplayPower& power) : power_(power) {}
    ~DisplaySleep();

    // Returns the way chosen, for the log: "DPMS" or "a black window".
    std::string Sleep();
    void Wake();

  private:
    DisplayPower& power_;
    std::unique_ptr<QWidget> cover_;
};

}  // namespace platform::qt::desktop
