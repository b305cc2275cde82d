/*
 * Runs a two-state cycle, awake and asleep, driven by one timer that calls Look. While a show
 * runs, Look ends it when the hours end and sets left_hours_, which the caller can read through
 * LeftHours(). SleepOutsideHours then puts the display to sleep and blocks in an event loop of its
 * own; Look, called from that loop, wakes the display and makes the loop return.
 */
#include "app/qt/show_hours_keeper.h"

#include <QCoreApplication>

#include <cstdio>

#include "app/qt/show_note.h"
#include "kit/application.h"
#include "platform/qt/qt_platform.h"

namespace app::qt {

ShowHoursKeeper::ShowHoursKeeper(platform::qt::QtPlatform& platform, ShowHours hours,
                                 ShowClock clock, platform::qt::desktop::DisplayPower& power)
    : platform_(platform),
      hours_(std::move(hours)),
      clock_(std::move(clock)),
      power_(power),
      display_(power) {
    if (!clock_.File().empty() && !hours_.Always()) {
        Note("show hours: the time is read from " + clock_.File() + ", not the system clock");
    }
    look_.setInterval(kLookMs);
    QObject::connect(&look_, &QTimer::timeout, this, &ShowHoursKeeper::Look);
    // A show without set hours needs no timer and is never stopped from here.
    if (!hours_.Always()) look_.start();
}

void ShowHoursKeeper::ShowStarts() {
    left_hours_ = false;
    run_started_ms_ = platform_.NowMs();
}

WeekMinute ShowHoursKeeper::Now() {
    const WeekMinute now = clock_.Now();
    // Compared with the last problem, so a lasting one is noted once and a different one is noted
    // again.
    if (clock_.Problem() != clock_problem_) {
        clock_problem_ = clock_.Problem();
        if (!clock_problem_.empty()) {
            Note("show hours: the clock file " + clock_.File() + " " + clock_problem_ +
                 "; the system clock counts");
        }
    }
    return now;
}

bool ShowHoursKeeper::WithinHours() {
    const WeekMinute now = Now();
    return hours_.Within(now.weekday, now.minute);
}

std::string ShowHoursKeeper::NextChange() {
    const WeekMinute now = Now();
    const int minutes = hours_.MinutesToNextChange(now.weekday, now.minute);
    // A negative count means that no change is to come, and the note then names no time.
    if (minutes < 0) return "";
    // At 22:00 (minute 1320) with 540 minutes to go, 1860 % 1440 = 420 gives 07:00; 540 is at
    // least the 120 minutes left today, so it is on a later day.
    const int at = (now.minute + minutes) % kMinutesPerDay;
    char text[64];
    std::snprintf(text, sizeof text, " until %02d:%02d%s", at / 60, at % 60,
                  minutes >= kMinutesPerDay - now.minute ? " on a later day" : "");
    return text;
}

void ShowHoursKeeper::Note(const std::string& line) {
    NoteToShowLog(platform_, line);
}

void ShowHoursKeeper::Look() {
    const bool within = WithinHours();
    if (asleep_ && within) {
        Note(
            "show hours: the hours begin: the display wakes and the show starts again from "
            "the front page");
        display_.Wake();
        power_.Hold();
        asleep_ = false;
        // Set before the loop is told to end, because SleepOutsideHours reads it to tell this end
        // from a signal.
        woke_ = true;
        QCoreApplication::exit(0);
    } else if (!asleep_ && !within && kit::Application && !left_hours_) {
        Note("show hours: the hours end" + NextChange() + ": the show stops");
        // Keeps later looks from noting and terminating again while the run is still winding down.
        left_hours_ = true;
        kit::Application->Terminate();
    }
}

bool ShowHoursKeeper::SleepOutsideHours() {
    left_hours_ = false;
    woke_ = false;
    // Look undoes these two steps in reverse order: it wakes the display, then holds the power
    // again.
    power_.Release();
    const std::string way = display_.Sleep();
    Note("show hours: outside the hours" + NextChange() + ": the display sleeps through " + way +
         (way == "DPMS" ? "" : " over the screen (the X server offers no DPMS)"));
    asleep_ = true;
    QCoreApplication::exec();
    if (!woke_) {  // ended by a signal while asleep
        display_.Wake();
        asleep_ = false;
    }
    return woke_;
}

}  // namespace app::qt
