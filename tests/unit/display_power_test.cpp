// The screen saver and the display's power management (DPMS) as the show
// leaves them, against a stand-in X server that records what it is asked:
// held off while the show runs, the display forced off outside the hours and
// on at their start, everything as the user had it at the end, and what a
// crashed run left changed put back by the next start or by the unit. For a
// server with DPMS on, with DPMS off, and without DPMS.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/qt/desktop/display_power.h"

namespace {

namespace fs = std::filesystem;
using platform::qt::desktop::DisplayPower;
using platform::qt::desktop::PowerLevel;

const char* Name(PowerLevel level) {
    switch (level) {
        case PowerLevel::On:
            return "on";
        case PowerLevel::Standby:
            return "standby";
        case PowerLevel::Suspend:
            return "suspend";
        case PowerLevel::Off:
            return "off";
    }
    return "?";
}

// An X server's saver and power state; what the show asked of it, in order.
class StandInServer : public platform::qt::desktop::XPowerCalls {
  public:
    bool connected = true;
    bool has_saver = true;
    bool has_dpms = true;
    bool dpms_enabled = true;
    bool saver_suspended = false;
    PowerLevel level = PowerLevel::On;
    std::vector<std::string> asked;

    bool Connected() const override { return connected; }
    bool HasScreenSaver() override { return has_saver; }
    void SuspendScreenSaver(bool suspend) override {
        asked.push_back(suspend ? "suspend saver" : "resume saver");
        saver_suspended = suspend;
    }
    bool HasDpms() override { return has_dpms; }
    bool DpmsEnabled() override { return has_dpms && dpms_enabled; }
    PowerLevel Level() override { return level; }
    void EnableDpms(bool enable) override {
        asked.push_back(enable ? "enable dpms" : "disable dpms");
        dpms_enabled = enable;
    }
    void ForceLevel(PowerLevel to) override {
        asked.push_back(std::string("force ") + Name(to));
        // A server forces a level only with DPMS on.
        if (dpms_enabled) level = to;
    }
    void Flush() override {}

    std::string Asked() {
        std::string text;
        for (const std::string& call : asked) text += (text.empty() ? "" : ", ") + call;
        asked.clear();
        return text;
    }
};

class Power : public ::testing::Test {
  protected:
    ~Power() override { fs::remove_all(folder_); }
    DisplayPower Make(StandInServer& server) {
        return DisplayPower(server, record_,
                            [this](const std::string& line) { log_.push_back(line); });
    }
    std::string Record() {
        std::ifstream in(record_, std::ios::binary);
        if (!in) return "none";
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Logged(const std::string& text) {
        for (const std::string& line : log_) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    fs::path folder_ = [] {
        std::string name = (fs::temp_directory_path() / "newstv-power-XXXXXX").string();
        return fs::path(::mkdtemp(name.data()));
    }();
    fs::path record_ = folder_ / "newstv.display";
    std::vector<std::string> log_;
};

// A day of the show: it runs, the hours end, the night, the hours begin, the
// program ends. What is asked at each step, the state the server is left in,
// and the record of what is to be put back.
TEST_F(Power, ADayOfTheShowOnEachKindOfServer) {
    struct Step {
        const char* asked;
        PowerLevel level;
        bool dpms_enabled;
        const char* record;
    };
    struct Case {
        const char* server;
        bool has_dpms;
        bool dpms_enabled;
        Step hold, sleep, wake, end;
        bool sleeps_through_dpms;
    };
    const Case cases[] = {
        {"DPMS on",
         true,
         true,
         {"suspend saver, disable dpms", PowerLevel::On, false, "dpms-enabled=1\nforced-off=0\n"},
         {"resume saver, enable dpms, force off", PowerLevel::Off, true,
          "dpms-enabled=1\nforced-off=1\n"},
         {"force on, suspend saver, disable dpms", PowerLevel::On, false,
          "dpms-enabled=1\nforced-off=0\n"},
         {"resume saver, enable dpms", PowerLevel::On, true, "none"},
         true},
        // Forcing a level needs DPMS on: switched on for the night, off again
        // in the morning, as the user had it.
        {"DPMS off",
         true,
         false,
         {"suspend saver", PowerLevel::On, false, "none"},
         {"resume saver, enable dpms, force off", PowerLevel::Off, true,
          "dpms-enabled=0\nforced-off=1\n"},
         {"force on, disable dpms, suspend saver", PowerLevel::On, false, "none"},
         {"resume saver", PowerLevel::On, false, "none"},
         true},
        // No DPMS: the caller covers the screen; only the saver is held off.
        {"no DPMS",
         false,
         false,
         {"suspend saver", PowerLevel::On, false, "none"},
         {"resume saver", PowerLevel::On, false, "none"},
         {"suspend saver", PowerLevel::On, false, "none"},
         {"resume saver", PowerLevel::On, false, "none"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        StandInServer server;
        server.has_dpms = c.has_dpms;
        server.dpms_enabled = c.dpms_enabled;
        auto check = [&](const char* when, const Step& step) {
            EXPECT_EQ(server.Asked(), step.asked) << when;
            EXPECT_EQ(server.level, step.level) << when;
            EXPECT_EQ(server.dpms_enabled, step.dpms_enabled) << when;
            EXPECT_EQ(Record(), step.record) << when;
        };
        {
            DisplayPower power = Make(server);
            power.Hold();
            check("the show runs", c.hold);
            EXPECT_TRUE(server.saver_suspended);
            // The hours end.
            power.Release();
            EXPECT_EQ(power.Sleep(), c.sleeps_through_dpms);
            check("outside the hours", c.sleep);
            EXPECT_FALSE(server.saver_suspended);
            // The hours begin.
            power.Wake();
            power.Hold();
            check("the next hours", c.wake);
            // The program ends (its destructor).
        }
        check("the end", c.end);
        EXPECT_FALSE(server.saver_suspended);
    }
}

TEST_F(Power, EachStepIsALineOfTheShowLog) {
    StandInServer server;
    {
        DisplayPower power = Make(server);
        power.Hold();
        power.Release();
        power.Sleep();
        power.Wake();
    }
    for (const char* line : {"screen saver: held off for the show (MIT-SCREEN-SAVER suspend)",
                             "screen saver: display power management switched off for the show",
                             "screen saver: settings restored (screen saver and display power "
                             "management)",
                             "display power: the display woken"}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
}

TEST_F(Power, NoXServerNoSaverExtension) {
    StandInServer none;
    none.connected = false;
    {
        DisplayPower power = Make(none);
        power.Hold();
        EXPECT_FALSE(power.Sleep());
    }
    EXPECT_EQ(none.Asked(), "");
    EXPECT_TRUE(Logged("screen saver: not on X11; blanking is left to the desktop"));

    StandInServer bare;
    bare.has_saver = false;
    {
        DisplayPower power = Make(bare);
        power.Hold();
    }
    EXPECT_EQ(bare.Asked(), "disable dpms, enable dpms");
    EXPECT_TRUE(
        Logged("screen saver: the X server has no MIT-SCREEN-SAVER extension; not held off"));
}

// A run that crashed left its record; the next start (or the unit, after the
// program) puts the server back as the user had it.
TEST_F(Power, WhatACrashedRunLeftIsPutBack) {
    struct Case {
        const char* left;  // the record
        bool server_enabled;
        PowerLevel server_level;
        bool wake_sleeping;  // at start-up, not from the unit
        const char* asked;
        bool dpms_enabled;
        PowerLevel level;
        const char* logged;
    };
    const Case cases[] = {
        {"dpms-enabled=1\nforced-off=0\n", false, PowerLevel::On, false, "enable dpms", true,
         PowerLevel::On, "an earlier run ended without putting back power management switched on"},
        {"dpms-enabled=1\nforced-off=1\n", true, PowerLevel::Off, false, "force on, enable dpms",
         true, PowerLevel::On, "the sleeping display: woken"},
        {"dpms-enabled=0\nforced-off=1\n", true, PowerLevel::Off, true, "force on, disable dpms",
         false, PowerLevel::On, "power management switched off again as it was"},
        // No record: the unit leaves a sleeping display alone (its user's
        // own time-out); a start-up wakes it, for the show.
        {nullptr, true, PowerLevel::Off, false, "", true, PowerLevel::Off, nullptr},
        {nullptr, true, PowerLevel::Standby, true, "force on", true, PowerLevel::On,
         "display power: the display was asleep at start-up: woken"},
        {"garbage", true, PowerLevel::On, false, "", true, PowerLevel::On,
         "is not a record of ours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left ? c.left : "no record");
        fs::remove(record_);
        log_.clear();
        if (c.left) std::ofstream(record_, std::ios::binary) << c.left;
        StandInServer server;
        server.dpms_enabled = c.server_enabled;
        server.level = c.server_level;
        {
            DisplayPower power = Make(server);
            power.RecoverLeftState(c.wake_sleeping);
        }
        EXPECT_EQ(server.Asked(), c.asked);
        EXPECT_EQ(server.dpms_enabled, c.dpms_enabled);
        EXPECT_EQ(server.level, c.level);
        EXPECT_EQ(Record(), "none") << "the record is gone once used";
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << c.logged;
        } else {
            EXPECT_TRUE(log_.empty());
        }
    }
}

TEST_F(Power, ARecordOnAServerWithoutDpmsIsDropped) {
    std::ofstream(record_, std::ios::binary) << "dpms-enabled=0\nforced-off=1\n";
    StandInServer server;
    server.has_dpms = false;
    Make(server).RecoverLeftState(true);
    EXPECT_EQ(server.Asked(), "");
    EXPECT_EQ(Record(), "none");
    EXPECT_TRUE(Logged("the X server offers no DPMS now; nothing to put back"));
}

TEST_F(Power, WithoutAnXServerTheRecordWaits) {
    std::ofstream(record_, std::ios::binary) << "dpms-enabled=1\nforced-off=1\n";
    StandInServer none;
    none.connected = false;
    Make(none).RecoverLeftState(true);
    EXPECT_EQ(Record(), "dpms-enabled=1\nforced-off=1\n");
    EXPECT_TRUE(Logged("no X display to put back what an earlier run left"));
}

}  // namespace
