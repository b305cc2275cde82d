// The X screen saver does not blank the show: while newstv runs, the saver
// stays off past a time-out of two seconds; once newstv has ended the
// settings are as they were and the saver comes on again by itself.
#include <gtest/gtest.h>

#include <unistd.h>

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

}  // namespace
}  // namespace process_testing
