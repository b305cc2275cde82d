// The clock the show hours go by: the system's, or the time a clock file
// holds (read afresh at each look), and what a clock file may hold.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/show_clock.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

TEST(ShowClock, AClockFileHoldsAWeekdayAndATime) {
    struct Case {
        const char* text;
        int weekday;  // -1: refused
        int minute;
    };
    const Case cases[] = {
        {"mon 00:00", 0, 0},
        {"sun 23:59", 6, 23 * 60 + 59},
        {"wed 07:30\n", 2, 7 * 60 + 30},
        {"  fri 18:05  ", 4, 18 * 60 + 5},
        {"mon 24:00", -1, 0},
        {"mon 07:60", -1, 0},
        {"Mon 07:00", -1, 0},
        {"monday 07:00", -1, 0},
        {"mon 7:00", -1, 0},
        {"mon07:00", -1, 0},
        {"mon 07:00 x", -1, 0},
        {"mon 0a:00", -1, 0},
        {"", -1, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = app::ParseWeekMinute(c.text);
        ASSERT_EQ(parsed.has_value(), c.weekday >= 0) << c.text;
        if (!parsed) continue;
        EXPECT_EQ(parsed->weekday, c.weekday) << c.text;
        EXPECT_EQ(parsed->minute, c.minute) << c.text;
    }
}

class ClockFile : public ::testing::Test {
  protected:
    ~ClockFile() override { fs::remove_all(folder_); }
    void Write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
    static app::WeekMinute SystemNow() {
        const std::time_t wall = std::time(nullptr);
        std::tm tm{};
        localtime_r(&wall, &tm);
        return {(tm.tm_wday + 6) % 7, tm.tm_hour * 60 + tm.tm_min};
    }

    fs::path folder_ = [] {
        std::string name = (fs::temp_directory_path() / "newstv-clock-XXXXXX").string();
        return fs::path(::mkdtemp(name.data()));
    }();
    std::string file_ = (folder_ / "clock").string();
};

TEST_F(ClockFile, IsReadAgainAtEachLook) {
    Write("tue 06:59");
    const app::ShowClock clock(file_);
    EXPECT_EQ(clock.Now().weekday, 1);
    EXPECT_EQ(clock.Now().minute, 6 * 60 + 59);
    EXPECT_EQ(clock.Problem(), "");
    Write("sat 22:00");
    EXPECT_EQ(clock.Now().weekday, 5);
    EXPECT_EQ(clock.Now().minute, 22 * 60);
}

TEST_F(ClockFile, ABadOrMissingFileLeavesTheSystemClockAndSaysSo) {
    // Far from the system's time, so that a fall-back shows.
    struct Case {
        const char* text;  // nullptr: no file
        const char* problem;
    };
    const Case cases[] = {
        {nullptr, "cannot be read"},
        {"soon", "holds no time like \"mon 07:00\""},
        {"mon 07:00                                                                  ",
         "holds no time like \"mon 07:00\""},  // longer than a clock file can be
    };
    for (const Case& c : cases) {
        fs::remove(file_);
        if (c.text) Write(c.text);
        const app::ShowClock clock(file_);
        app::WeekMinute before{};
        app::WeekMinute now{};
        app::WeekMinute after{};
        do {  // the same minute on both sides (a minute may turn meanwhile)
            before = SystemNow();
            now = clock.Now();
            after = SystemNow();
        } while (before.minute != after.minute);
        EXPECT_EQ(now.weekday, before.weekday) << (c.text ? c.text : "no file");
        EXPECT_EQ(now.minute, before.minute) << (c.text ? c.text : "no file");
        EXPECT_EQ(clock.Problem(), c.problem) << (c.text ? c.text : "no file");
        // Once the file holds a time, it counts and the problem is gone.
        Write("thu 12:00");
        EXPECT_EQ(clock.Now().minute, 12 * 60);
        EXPECT_EQ(clock.Problem(), "");
    }
}

TEST(ShowClock, TheEnvironmentNamesTheClockFile) {
    {
        const testing_support::ScopedEnv set(app::ShowClock::kFileVariable, "/run/clock");
        EXPECT_EQ(app::ShowClock::FromEnvironment().File(), "/run/clock");
    }
    const testing_support::ScopedEnv unset(app::ShowClock::kFileVariable, nullptr);
    EXPECT_EQ(app::ShowClock::FromEnvironment().File(), "");
}

}  // namespace
