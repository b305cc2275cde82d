/*
 * Tells the weekday and minute from the system clock or from a clock file holding a text like "wed
 * 06:59". The file is opened anew at each look, and when it gives no valid time the system clock
 * answers instead and the reason is kept for the caller.
 */
#include "app/show_clock.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace app {

namespace {

// A clock file holds one short line; more is not a time.
constexpr std::size_t kMaxFileBytes = 64;

// tm_wday counts from Sunday as 0, so adding 6 modulo 7 makes Monday 0 and Sunday 6.
WeekMinute SystemNow() {
    const std::time_t wall = std::time(nullptr);
    std::tm tm{};
    localtime_r(&wall, &tm);
    return {(tm.tm_wday + 6) % 7, tm.tm_hour * 60 + tm.tm_min};
}

}  // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<WeekMinute> ParseWeekMinute(std::string_view text) {
    text = Trim(text);
    // The exact length makes the fixed positions below valid. Weekdays must be lower case here.
    if (text.size() != 9 || text[3] != ' ' || text[6] != ':') return std::nullopt;
    std::optional<int> weekday;
    for (std::size_t i = 0; i < kDays.size(); ++i) {
        if (text.substr(0, 3) == kDays[i]) weekday = static_cast<int>(i);
    }
    for (const std::size_t i : {4u, 5u, 7u, 8u}) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    }
    const int hours = (text[4] - '0') * 10 + (text[5] - '0');
    const int minutes = (text[7] - '0') * 10 + (text[8] - '0');
    if (!weekday || hours > 23 || minutes > 59) return std::nullopt;
    return WeekMinute{*weekday, hours * 60 + minutes};
}

ShowClock ShowClock::FromEnvironment() {
    const char* file = std::getenv(kFileVariable);
    return ShowClock(file ? file : "");
}

WeekMinute ShowClock::Now() const {
    if (file_.empty()) return SystemNow();
    std::ifstream in(file_, std::ios::binary);
    // Room for one byte over the limit: reading 65 bytes shows the file is too long, and it is
    // then refused rather than cut.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    const auto time = text.size() <= kMaxFileBytes ? ParseWeekMinute(text) : std::nullopt;
    if (!time) {
        problem_ = in.is_open() ? "holds no time like \"mon 07:00\"" : "cannot be read";
        return SystemNow();
    }
    // Clears a complaint left by an earlier look.
    problem_.clear();
    return *time;
}

}  // namespace app
