// The X screen saver does not blank the show: while newstv runs, the saver
// stays off past a time-out of two seconds; once newstv has ended the
// settings are as they were and the saver comes on again by itself, also
// when a signal ended it. (Xvfb offers no DPMS: the display's power is the
// unit tests' to show, against a stand-in X server.)
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "process/child_process.h"

// Xlib's macros (None, Bool, Status...) come last.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace process_testing {
namespace {

using Display = Newstv::Display;

constexpr int kStartMs = 120000;  // WebEngine on a busy machine
constexpr int kShortTimeoutSeconds = 2;

class ScreenSaver : public ::testing::Test {
  protected:
    ScreenSaver() : x_(XOpenDisplay(nullptr)) {
        if (x_) XGetScreenSaver(x_, &timeout_, &interval_, &blanking_, &exposures_);
    }
    ~ScreenSaver() override {
        if (!x_) return;
        // The other tests share this X server: its saver as it was, and awake.
        XSetScreenSaver(x_, timeout_, interval_, blanking_, exposures_);
        XForceScreenSaver(x_, ScreenSaverReset);
        XCloseDisplay(x_);
    }
    int State() {
        XScreenSaverInfo info{};
        XScreenSaverQueryInfo(x_, DefaultRootWindow(x_), &info);
        return info.state;
    }
    int Timeout() {
        int timeout = 0, interval = 0, blanking = 0, exposures = 0;
        XGetScreenSaver(x_, &timeout, &interval, &blanking, &exposures);
        return timeout;
    }

    ::Display* x_;
    int timeout_ = 0, interval_ = 0, blanking_ = 0, exposures_ = 0;
    Scratch scratch_;
    Newstv newstv_{scratch_};
};

TEST_F(ScreenSaver, StaysOffDuringTheShowAndItsSettingsComeBackAfter) {
    ASSERT_NE(x_, nullptr) << "the process tests run on an X display (xvfb-run)";
    int event_base = 0, error_base = 0;
    ASSERT_TRUE(XScreenSaverQueryExtension(x_, &event_base, &error_base));
    Portal portal(scratch_);
    scratch_.Write("config/newstv/newstv.ini", "[show]\n" + portal.ConfigLines());
    Child show;
    newstv_.Start(show, {}, newstv_.Environment(Display::Inherited));
    ASSERT_TRUE(show.WaitFor(
        [&] { return show.Err().find("screen saver: held off") != std::string::npos; }, kStartMs))
        << show.Err();

    // A short time-out from now on: without the hold the saver would come on
    // after two idle seconds. Watched for five times as long, it never does.
    XSetScreenSaver(x_, kShortTimeoutSeconds, 0, PreferBlanking, AllowExposures);
    XForceScreenSaver(x_, ScreenSaverReset);
    XSync(x_, False);
    int samples = 0;
    int on = 0;
    show.WaitFor(
        [&] {
            ++samples;
            if (State() == ScreenSaverOn) ++on;
            return false;
        },
        5 * kShortTimeoutSeconds * 1000);
    EXPECT_GT(samples, 5);
    EXPECT_EQ(on, 0) << "the saver came on during the show in " << on << " of " << samples;
    EXPECT_TRUE(show.Running()) << show.Err();

    show.Terminate();
    ASSERT_TRUE(show.WaitForExit(60000));
    EXPECT_NE(show.Err().find("screen saver: settings restored"), std::string::npos) << show.Err();
    // The time-out is the one set, and the saver does its work again.
    EXPECT_EQ(Timeout(), kShortTimeoutSeconds);
    bool came_on = false;
    for (int waited = 0; waited < 60 && !came_on; ++waited) {
        came_on = State() == ScreenSaverOn;
        if (!came_on) ::usleep(500000);
    }
    EXPECT_TRUE(came_on) << "the saver never came on after the show";
}

TEST_F(ScreenSaver, EverySignalThatWouldEndTheShowPutsTheSettingsBack) {
    ASSERT_NE(x_, nullptr) << "the process tests run on an X display (xvfb-run)";
    Portal portal(scratch_);
    scratch_.Write("config/newstv/newstv.ini", "[show]\n" + portal.ConfigLines());
    for (const int signal : {SIGUSR1, SIGUSR2, SIGQUIT, SIGHUP, SIGINT, SIGTERM}) {
        const std::string name = std::string("SIG") + sigabbrev_np(signal);
        SCOPED_TRACE(name);
        Child show;
        newstv_.Start(show, {}, newstv_.Environment(Display::Inherited));
        ASSERT_TRUE(show.WaitFor(
            [&] { return show.Err().find("screen saver: held off") != std::string::npos; },
            kStartMs))
            << show.Err();
        // The show is under way: a page of its own loaded (the front page may
        // come from the browser's cache: no request to count on).
        ASSERT_TRUE(show.WaitFor(
            [&] { return show.Err().find("web view Form1.") != std::string::npos; }, kStartMs))
            << show.Err();
        XSetScreenSaver(x_, kShortTimeoutSeconds, 0, PreferBlanking, AllowExposures);
        XSync(x_, False);

        ::kill(static_cast<pid_t>(show.Pid()), signal);
        ASSERT_TRUE(show.WaitForExit(60000)) << show.Err();
        EXPECT_FALSE(show.Crashed()) << show.Err();
        EXPECT_EQ(show.ExitCode(), 0) << show.Err();
        const std::string& err = show.Err();
        const auto ended = err.find("show: ended by a signal (" + name + ")");
        ASSERT_NE(ended, std::string::npos) << err;
        EXPECT_NE(err.find("screen saver: settings restored", ended), std::string::npos) << err;
        EXPECT_EQ(Timeout(), kShortTimeoutSeconds);
        // Its log has the lines too, not only stderr.
        std::ifstream log(scratch_.Path() / "state" / "newstv" / "newstv.log", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(log)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("screen saver: held off"), std::string::npos);
        EXPECT_NE(text.find("show: ended by a signal (" + name + ")"), std::string::npos);
    }
}

// What a crashed run left changed of the display is put back by the unit's
// newstv --restore-display: with no X server the record waits; on one (Xvfb
// has no DPMS) it is used and gone; while a show runs it is that show's.
TEST_F(ScreenSaver, RestoreDisplayUsesTheRecordACrashedRunLeft) {
    const std::string record = (scratch_.Path() / "runtime" / "newstv.display").string();
    scratch_.Write("runtime/newstv.display", "dpms-enabled=1\nforced-off=1\n");

    // Without a display (Xlib's macros hide the enum's name here).
    auto no_display = newstv_.Environment(Display::Inherited);
    no_display.remove("DISPLAY");
    no_display.remove("QT_QPA_PLATFORM");
    Child headless;
    newstv_.Start(headless, {"--restore-display"}, no_display);
    ASSERT_TRUE(headless.WaitForExit(60000));
    EXPECT_EQ(headless.ExitCode(), 0) << headless.Err();
    EXPECT_NE(headless.Err().find("display power: no X display to put back what an earlier run "
                                  "left"),
              std::string::npos)
        << headless.Err();
    EXPECT_TRUE(std::filesystem::exists(record));

    Child on_x = newstv_.Run({"--restore-display"}, Display::Inherited);
    EXPECT_EQ(on_x.ExitCode(), 0) << on_x.Err();
    EXPECT_NE(on_x.Err().find("the X server offers no DPMS now; nothing to put back"),
              std::string::npos)
        << on_x.Err();
    EXPECT_FALSE(std::filesystem::exists(record));
    // In the show log too.
    std::ifstream log(scratch_.Path() / "state" / "newstv" / "newstv.log", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("nothing to put back"), std::string::npos) << text;

    // Nothing left: nothing said, nothing done.
    Child nothing = newstv_.Run({"--restore-display"}, Display::Inherited);
    EXPECT_EQ(nothing.ExitCode(), 0);
    EXPECT_EQ(nothing.Err(), "");
}

}  // namespace
}  // namespace process_testing
