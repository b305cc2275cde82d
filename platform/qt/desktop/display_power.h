// What the show does to the X server's screen saver and display power
// management (DPMS), and how it puts them back:
//   - while the show runs, the screen saver is suspended and DPMS, where the
//     server offers it and has it on, switched off (Hold; Release undoes it);
//   - outside the show hours the display sleeps: DPMS forced "off", DPMS
//     switched on for it where the user had it off (Sleep; Wake undoes it).
// Everything it changes of the server is written down in a record file until
// it is put back, so that what a run could not undo (a crash, SIGKILL) is
// undone at the next start, or by the unit after the program ended
// (RecoverLeftState). Each step is one line of the show log. Plain C++ over
// XPowerCalls, so tests stand in for the X server.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/qt/desktop/x_power_calls.h"

namespace platform::qt::desktop {

class DisplayPower {
  public:
    using Note = std::function<void(const std::string& line)>;

    // record: the record file (empty: none kept); note: the show log.
    DisplayPower(XPowerCalls& x, std::filesystem::path record, Note note);
    ~DisplayPower();  // wakes and releases
    DisplayPower(const DisplayPower&) = delete;
    DisplayPower& operator=(const DisplayPower&) = delete;

    // What an earlier run left changed, as its record says, is put back as
    // the user had it. At start-up (wake_sleeping) a display found asleep
    // is woken too, record or not: the show is about to be on it.
    void RecoverLeftState(bool wake_sleeping);

    void Hold();
    void Release();
    bool Held() const { return saver_suspended_ || dpms_off_for_show_; }

    // True when the display sleeps through DPMS; false when the server
    // offers none (the caller covers the screen instead).
    bool Sleep();
    void Wake();

  private:
    // The record says what is to be put back; none when nothing is.
    void Write();

    XPowerCalls& x_;
    std::filesystem::path record_;
    Note note_;
    bool saver_suspended_ = false;
    bool dpms_off_for_show_ = false;  // Hold switched it off; the user had it on
    bool forced_off_ = false;         // Sleep forced the display off
    bool dpms_on_for_sleep_ = false;  // Sleep switched it on; the user had it off
};

}  // namespace platform::qt::desktop
