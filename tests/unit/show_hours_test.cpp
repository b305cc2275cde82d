// The show-hours setting: what it accepts, what it refuses and why, and
// which minutes of the week it covers.
#include <gtest/gtest.h>

#include <string>

#include "app/show_hours.h"

namespace {

// Parses settings with ParseShowHours and puts questions to the resulting hours: Within for single
// minutes, MinutesToNextChange for the wait until they switch on or off. A moment is a weekday,
// counted from Mon = 0 to Sun = 6, and a minute of that day. Success shows as an empty error text,
// so both tables compare that text exactly.
enum Day { Mon, Tue, Wed, Thu, Fri, Sat, Sun };

int At(int hours, int minutes = 0) {
    return hours * 60 + minutes;
}

// A range includes its first minute and excludes its last: "07:00-22:00" is on at minute 420 and
// off at minute 1320.
TEST(ShowHours, WhichMinutesTheHoursCover) {
    struct Moment {
        int day;
        int minute;
        bool on;
    };
    struct Case {
        const char* text;
        std::vector<Moment> moments;
    };
    const Case cases[] = {
        {"", {{Mon, 0, true}, {Sun, At(23, 59), true}}},
        {"07:00-22:00",
         {{Mon, At(6, 59), false},
          {Mon, At(7), true},
          {Wed, At(21, 59), true},
          {Sun, At(22), false}}},
        {"07:00-12:00,13:30-22:00",
         {{Tue, At(11, 59), true},
          {Tue, At(12), false},
          {Tue, At(13, 29), false},
          {Tue, At(13, 30), true}}},
        {"mon-fri 07:00-22:00; sat 09:00-18:00",
         {{Fri, At(8), true},
          {Sat, At(8), false},
          {Sat, At(9), true},
          {Sun, At(12), false},
          {Mon, At(7), true}}},
        // Past midnight: the rest belongs to the next day, Sunday's to Monday.
        {"fri,sun 22:00-02:00",
         {{Fri, At(23), true},
          {Sat, At(1, 59), true},
          {Sat, At(2), false},
          {Sat, At(23), false},
          {Mon, At(1), true},
          {Mon, At(2), false}}},
        // Weekday ranges wrap; names and spaces are forgiving.
        {"  SAT-Mon  10:00-11:00 ",
         {{Sun, At(10), true}, {Mon, At(10), true}, {Tue, At(10), false}}},
        {"00:00-24:00", {{Mon, 0, true}, {Sun, At(23, 59), true}}},
    };
    for (const Case& c : cases) {
        const auto parse = app::ParseShowHours(c.text);
        // A refused setting ends the test here, as its hours would make the checks below
        // meaningless.
        ASSERT_EQ(parse.error, "") << c.text;
        // Always is true for the empty setting alone: "00:00-24:00" covers the whole week too, yet
        // must answer false.
        EXPECT_EQ(parse.hours.Always(), std::string(c.text).empty()) << c.text;
        for (const Moment& m : c.moments) {
            EXPECT_EQ(parse.hours.Within(m.day, m.minute), m.on)
                << c.text << " day " << m.day << " minute " << m.minute;
        }
    }
}

// The error quotes the piece that failed, not the whole setting: a trailing comma leaves an empty
// piece, hence the '' in its message. 24:00 is refused as a start, though the table above accepts
// it as an end.
TEST(ShowHours, BadValuesSayWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"7:00-22:00", "'7:00-22:00' is not a range of times HH:MM-HH:MM"},
        {"07:00-25:00", "'07:00-25:00' is not a range of times HH:MM-HH:MM"},
        {"07:60-22:00", "'07:60-22:00' is not a range of times HH:MM-HH:MM"},
        {"24:00-06:00", "'24:00-06:00' is not a range of times HH:MM-HH:MM"},
        {"07:00", "'07:00' is not a range of times HH:MM-HH:MM"},
        {"07:00-22:00,", "'' is not a range of times HH:MM-HH:MM"},
        {"08:00-08:00", "'08:00-08:00' is empty"},
        {"mon-fry 07:00-22:00", "'mon-fry' is not a weekday (mon to sun) or a range of them"},
        {"monday 07:00-22:00", "'monday' is not a weekday (mon to sun) or a range of them"},
        {"mon-fri", "no times after 'mon-fri'"},
        {"07:00-12:00;;13:00-14:00", "an empty group between ';'"},
        {"always", "no times after 'always'"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::ParseShowHours(c.text).error, c.error) << c.text;
}

TEST(ShowHours, MinutesToTheNextStartOrEnd) {
    const auto weekdays = app::ParseShowHours("mon-fri 07:00-22:00").hours;
    EXPECT_EQ(weekdays.MinutesToNextChange(Mon, At(6)), 60);
    // On the starting minute itself the next change is the end, 15 hours on, not a wait of zero.
    EXPECT_EQ(weekdays.MinutesToNextChange(Mon, At(7)), 15 * 60);
    // Friday night to Monday morning.
    EXPECT_EQ(weekdays.MinutesToNextChange(Fri, At(22)), 2 * 24 * 60 + 9 * 60);
    EXPECT_EQ(app::ShowHours().MinutesToNextChange(Mon, 0), -1);
    // Each day's 24:00 is the next day's 00:00, so the hours never switch and the answer is -1, as
    // with no setting at all.
    EXPECT_EQ(app::ParseShowHours("00:00-24:00").hours.MinutesToNextChange(Tue, 5), -1);
}

}  // namespace
