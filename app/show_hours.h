// The hours of the show: when the screen shows it, and when it sleeps.
//
//   07:00-22:00                          every day
//   07:00-12:00,13:30-22:00              several ranges a day
//   mon-fri 07:00-22:00; sat 09:00-18:00 weekdays; other days none
//   fri,sat 18:00-02:00                  a range past midnight ends the next day
//
// Groups are separated by ';'; a group is optional weekdays (mon tue wed thu
// fri sat sun, lists with ',' and ranges with '-', which may wrap: sat-mon)
// followed by its time ranges. Times run from 00:00 to 24:00. An empty value
// means always on.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

inline constexpr int kMinutesPerDay = 24 * 60;
inline constexpr int kMinutesPerWeek = 7 * kMinutesPerDay;

class ShowHours {
  public:
    // Always on.
    ShowHours() = default;

    bool Always() const { return always_; }
    // weekday: 0 is Monday; minute: of the day, 0 to 1439.
    bool Within(int weekday, int minute) const;
    // Minutes from (weekday, minute) to the next start or end of the hours;
    // -1 when always on or never on (nothing ever changes).
    int MinutesToNextChange(int weekday, int minute) const;

  private:
    friend struct ShowHoursParser;
    bool always_ = true;
    // [start, end) in minutes of the week from Monday 00:00; end may pass the
    // week's end (a Sunday night range), which wraps to Monday.
    std::vector<std::pair<int, int>> ranges_;
};

struct ShowHoursParse {
    ShowHours hours;
    std::string error;  // what is wrong, quoting the faulty part; empty: sound
};

ShowHoursParse ParseShowHours(std::string_view text);

}  // namespace app
