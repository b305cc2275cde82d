/*
 * Turns the text of the show hours into ranges of minutes counted from Monday 00:00, and answers
 * from them whether the show is on and when that next changes. Parsing goes from groups to
 * weekdays to time ranges and stops at the first error. Each range is stored once per chosen
 * weekday, so the later questions need only compare numbers.
 */
#include "app/show_hours.h"

#include "app/show_clock.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace app {

namespace {

// Gives at least one part and keeps empty ones, so "a;;b" yields three and the parser can complain
// about the middle one.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(Trim(text.substr(0, at)));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::optional<int> Day(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::size_t i = 0; i < kDays.size(); ++i) {
        if (lower == kDays[i]) return static_cast<int>(i);
    }
    return std::nullopt;
}

// HH:MM, 00:00 to 24:00, two digits each.
std::optional<int> Time(std::string_view text) {
    if (text.size() != 5 || text[2] != ':') return std::nullopt;
    for (const std::size_t i : {0u, 1u, 3u, 4u}) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    }
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    // 24:00 passes here because a range may end at midnight; the parser refuses it as a start.
    if (minutes > 59 || hours > 24 || (hours == 24 && minutes != 0)) return std::nullopt;
    return hours * 60 + minutes;
}

}  // namespace

// A friend of ShowHours, so that only parsing fills its private ranges.
struct ShowHoursParser {
    static ShowHoursParse Parse(std::string_view text) {
        ShowHoursParse parse;
        if (Trim(text).empty()) return parse;
        ShowHours& hours = parse.hours;
        // From here on only the listed ranges count. After an error the hours may hold just the
        // ranges read so far, so look at the error first.
        hours.always_ = false;
        for (const std::string_view group : Split(text, ';')) {
            if (group.empty()) {
                parse.error = "an empty group between ';'";
                return parse;
            }
            // Weekdays, when given, are the first word.
            std::array<bool, 7> days{};
            std::string_view times = group;
            const auto space = group.find_first_of(" \t");
            // A group starting with a letter has weekdays; otherwise it applies to every day. The
            // day list ends at the first blank, so it must be written without blanks, as in
            // "fri,sat".
            const bool has_days = std::isalpha(static_cast<unsigned char>(group.front()));
            if (has_days) {
                const std::string_view day_text = group.substr(0, space);
                if (space == std::string_view::npos) {
                    parse.error = "no times after " + Quoted(day_text);
                    return parse;
                }
                times = Trim(group.substr(space));
                for (const std::string_view item : Split(day_text, ',')) {
                    const auto dash = item.find('-');
                    const auto first = Day(item.substr(0, dash));
                    const auto last =
                        dash == std::string_view::npos ? first : Day(item.substr(dash + 1));
                    if (!first || !last) {
                        parse.error =
                            Quoted(item) + " is not a weekday (mon to sun) or a range of them";
                        return parse;
                    }
                    // Marks the day before testing for the end, so a single day works and sat-mon
                    // wraps through 5, 6, 0.
                    for (int day = *first;; day = (day + 1) % 7) {
                        days[static_cast<std::size_t>(day)] = true;
                        if (day == *last) break;
                    }
                }
            } else {
                days.fill(true);
            }
            for (const std::string_view range : Split(times, ',')) {
                const auto dash = range.find('-');
                const auto start = Time(Trim(range.substr(0, dash)));
                const auto end = dash == std::string_view::npos
                                     ? std::nullopt
                                     : Time(Trim(range.substr(dash + 1)));
                if (!start || !end || *start == kMinutesPerDay) {
                    parse.error = Quoted(range) + " is not a range of times HH:MM-HH:MM";
                    return parse;
                }
                // Equal times are refused rather than taken as a whole day, which is written
                // 00:00-24:00.
                if (*start == *end) {
                    parse.error = Quoted(range) + " is empty";
                    return parse;
                }
                // A range that ends before it starts runs past midnight.
                const int length = *end > *start ? *end - *start : kMinutesPerDay - *start + *end;
                for (int day = 0; day < 7; ++day) {
                    if (!days[static_cast<std::size_t>(day)]) continue;
                    // For fri 18:00-02:00 the length is 1440 - 1080 + 120 = 480, giving 6840 to
                    // 7320, which is Saturday 02:00.
                    const int from = day * kMinutesPerDay + *start;
                    hours.ranges_.emplace_back(from, from + length);
                }
            }
        }
        return parse;
    }
};

ShowHoursParse ParseShowHours(std::string_view text) {
    return ShowHoursParser::Parse(text);
}

bool ShowHours::Within(int weekday, int minute) const {
    if (always_) return true;
    const int now = weekday * kMinutesPerDay + minute;
    // The second test looks at the same minute one week later. Sunday 22:00-02:00 is stored as
    // 9960 to 10200, and Monday 01:00, minute 60, matches as 10140.
    return std::any_of(ranges_.begin(), ranges_.end(), [now](const auto& range) {
        // A range past the week's end covers Monday's first minutes.
        return (now >= range.first && now < range.second) ||
               (now + kMinutesPerWeek >= range.first && now + kMinutesPerWeek < range.second);
    });
}

// Tries each following minute for up to one week, so ranges that touch or overlap count as one:
// with 07:00-12:00,12:00-22:00 nothing changes at noon.
int ShowHours::MinutesToNextChange(int weekday, int minute) const {
    if (always_ || ranges_.empty()) return -1;
    const bool within = Within(weekday, minute);
    for (int ahead = 1; ahead <= kMinutesPerWeek; ++ahead) {
        const int at = (weekday * kMinutesPerDay + minute + ahead) % kMinutesPerWeek;
        if (Within(at / kMinutesPerDay, at % kMinutesPerDay) != within) return ahead;
    }
    return -1;  // on all week long
}

}  // namespace app
