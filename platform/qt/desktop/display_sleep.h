// Puts the display to sleep outside the show hours and wakes it again:
// through the X server's power management (DPMS "off") where the server
// offers it, else by covering the screen with a black window of our own
// (Xvfb, the dummy driver and many remote displays have no usable DPMS).
#pragma once

#include <QWidget>

#include <memory>
#include <string>

namespace platform::qt::desktop {

class DisplaySleep {
  public:
    DisplaySleep() = default;
    ~DisplaySleep();

    // Returns the way chosen, for the log: "DPMS" or "a black window".
    std::string Sleep();
    void Wake();

  private:
    bool dpms_off_ = false;
    bool dpms_was_enabled_ = false;
    std::unique_ptr<QWidget> cover_;
};

}  // namespace platform::qt::desktop
