// The local time the show hours go by: the system's clock, or, when the
// environment names a clock file (NEWSTV_SHOW_CLOCK_FILE), the time written
// in that file ("wed 06:59"), read again at each look. The process tests set
// it to walk the show through its hours, nights and mornings in seconds.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The weekdays as the hours and the clock file write them, Monday first.
inline constexpr std::array<std::string_view, 7> kDays = {"mon", "tue", "wed", "thu",
                                                          "fri", "sat", "sun"};
// The text without the blanks around it.
std::string_view Trim(std::string_view text);

struct WeekMinute {
    int weekday = 0;  // 0: Monday
    int minute = 0;   // of the day, 0 to 1439
};

// "mon 07:00" (a weekday mon..sun, a space, HH:MM from 00:00 to 23:59);
// nullopt for anything else.
std::optional<WeekMinute> ParseWeekMinute(std::string_view text);

class ShowClock {
  public:
    static constexpr const char* kFileVariable = "NEWSTV_SHOW_CLOCK_FILE";

    // The system's local time.
    ShowClock() = default;
    // The time in file (empty: the system's).
    explicit ShowClock(std::string file) : file_(std::move(file)) {}
    // From the environment: the clock file it names, else the system's.
    static ShowClock FromEnvironment();

    WeekMinute Now() const;
    // Whether the time comes from a clock file, and which.
    const std::string& File() const { return file_; }
    // What went wrong reading the clock file the last time (then the system
    // clock counted); empty when it was read.
    const std::string& Problem() const { return problem_; }

  private:
    std::string file_;
    mutable std::string problem_;
};

}  // namespace app
