#include "app/qt/show_hours_keeper.h"

#include <QCoreApplication>

#include <ctime>

#include "kit/application.h"
#include "kit/log_line.h"
#include "platform/qt/qt_platform.h"

namespace app::qt {

ShowHoursKeeper::ShowHoursKeeper(platform::qt::QtPlatform& platform, ShowHours hours,
                                 ShowClock clock, platform::qt::desktop::BlankingHold& blanking)
    : platform_(platform), hours_(std::move(hours)), clock_(std::move(clock)), blanking_(blanking) {
    if (!clock_.File().empty() && !hours_.Always()) {
        Note("show hours: the time is read from " + clock_.File() + ", not the system clock");
    }
    look_.setInterval(kLookMs);
    QObject::connect(&look_, &QTimer::timeout, this, &ShowHoursKeeper::Look);
    if (!hours_.Always()) look_.start();
}

void ShowHoursKeeper::ShowStarts() {
    left_hours_ = false;
    run_started_ms_ = platform_.NowMs();
}

WeekMinute ShowHoursKeeper::Now() {
    const WeekMinute now = clock_.Now();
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
    if (minutes < 0) return "";
    const int at = (now.minute + minutes) % kMinutesPerDay;
    char text[64];
    std::snprintf(text, sizeof text, " until %02d:%02d%s", at / 60, at % 60,
                  minutes >= kMinutesPerDay - now.minute ? " on a later day" : "");
    return text;
}

// Between two runs of the show there is no application to stamp the line.
void ShowHoursKeeper::Note(const std::string& line) {
    if (kit::Application) {
        kit::Log(line);
        return;
    }
    char stamp[64];
    const std::time_t wall = std::time(nullptr);
    std::tm tm{};
    localtime_r(&wall, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    platform_.Log(std::string(stamp) + " [+" + std::to_string(platform_.NowMs()) + " ms] " +
                  kit::EscapeControls(line));
}

void ShowHoursKeeper::Look() {
    const bool within = WithinHours();
    if (asleep_ && within) {
        Note(
            "show hours: the hours begin: the display wakes and the show starts again from "
            "the front page");
        display_.Wake();
        blanking_.Hold();
        asleep_ = false;
        woke_ = true;
        QCoreApplication::exit(0);
    } else if (!asleep_ && !within && kit::Application && !left_hours_) {
        Note("show hours: the hours end" + NextChange() + ": the show stops");
        left_hours_ = true;
        kit::Application->Terminate();
    }
}

bool ShowHoursKeeper::SleepOutsideHours() {
    left_hours_ = false;
    woke_ = false;
    blanking_.Release();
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
