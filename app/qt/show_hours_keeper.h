// Keeps the show to its hours. While the show runs it looks every few
// seconds; when the hours end it says so and ends the show's run (its windows
// go, so nothing loads, plays or draws). Outside the hours the display sleeps
// and the screen saver is no longer held off; when the hours begin the
// display wakes and the program starts the show again, as at start-up.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <string>

#include "app/show_clock.h"
#include "app/show_hours.h"
#include "platform/qt/desktop/display_power.h"
#include "platform/qt/desktop/display_sleep.h"

namespace platform::qt {
class QtPlatform;
}

namespace app::qt {

class ShowHoursKeeper : public QObject {
  public:
    static constexpr int kLookMs = 5000;

    // clock: the local time the hours go by; power: the screen saver and
    // the display's power, held off while the show runs.
    ShowHoursKeeper(platform::qt::QtPlatform& platform, ShowHours hours, ShowClock clock,
                    platform::qt::desktop::DisplayPower& power);

    bool WithinHours();
    // A run of the show begins.
    void ShowStarts();
    std::int64_t RunStartedMs() const { return run_started_ms_; }
    // The last run of the show ended because the hours ended.
    bool LeftHours() const { return left_hours_; }
    // Outside the hours: the display sleeps until they begin. False when the
    // program was ended meanwhile (a signal).
    bool SleepOutsideHours();
    bool DisplayOn() const { return !asleep_; }

  private:
    void Look();
    void Note(const std::string& line);
    std::string NextChange();
    WeekMinute Now();

    platform::qt::QtPlatform& platform_;
    ShowHours hours_;
    ShowClock clock_;
    std::string clock_problem_;  // told once until the clock file reads again
    platform::qt::desktop::DisplayPower& power_;
    platform::qt::desktop::DisplaySleep display_;
    QTimer look_;
    bool asleep_ = false;
    bool left_hours_ = false;
    bool woke_ = false;
    std::int64_t run_started_ms_ = 0;
};

}  // namespace app::qt
