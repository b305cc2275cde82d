// The show keeps its hours: when they end, the show stops loading and the
// screen goes black (Xvfb offers no DPMS, so a black window of newstv covers
// it) and the log says which way; when they begin, the display wakes and the
// front page is requested again, also in a program that started outside them.
// The hours go by a clock file the test sets, so a day and the next one pass
// in as long as the show takes to react.
#include <gtest/gtest.h>

#include <QImage>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "process/child_process.h"
#include "support/prometheus_text.h"

// Xlib's macros (None, Bool, Status...) come last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace process_testing {
namespace {

namespace fs = std::filesystem;
using Display = Newstv::Display;

constexpr int kStartMs = 120000;    // WebEngine on a busy machine
constexpr int kChangeMs = 60000;    // the hours are looked at every 5 s
constexpr int kQuietMs = 15000;     // how long a sleeping show is watched for requests
constexpr int kArticleMs = 300000;  // the front page steady, the headlines, an article shown
constexpr int kMetricsMs = 90000;   // the metrics file is written every 30 s
constexpr int kFrozenMs = 240000;   // a minute without frames, on a busy machine
const std::string kEnd = "show hours: the hours end";
const std::string kAsleep = "show hours: outside the hours";
const std::string kBegin = "show hours: the hours begin";

// The share of the root window's pixels that are black, from a screenshot.
double BlackShare(const fs::path& png) {
    QProcess import;
    import.start("import", {"-window", "root", QString::fromStdString(png.string())});
    if (!import.waitForFinished(60000) || import.exitCode() != 0) return -1;
    const QImage image(QString::fromStdString(png.string()));
    if (image.isNull()) return -1;
    int black = 0;
    int all = 0;
    for (int y = 0; y < image.height(); y += 8) {
        for (int x = 0; x < image.width(); x += 8, ++all) {
            if ((image.pixel(x, y) & 0xFFFFFFu) == 0) ++black;
        }
    }
    return all ? static_cast<double>(black) / all : -1;
}

class ShowHours : public ::testing::Test {
  protected:
    // The show's clock reads "weekday HH:MM" from now on.
    void SetClock(const std::string& time) {
        const std::string temporary = clock_ + ".new";
        std::ofstream(temporary, std::ios::binary) << time << "\n";
        fs::rename(temporary, clock_);  // never half a time
    }
    void Start(Child& show, Portal& portal, const std::string& hours) {
        scratch_.Write("config/newstv/newstv.ini", "[show]\n" + portal.ConfigLines() +
                                                       "show-hours=" + hours + "\n" +
                                                       "metrics-file=" + metrics_ + "\n");
        auto environment = newstv_.Environment(Display::Inherited);
        environment.insert("NEWSTV_SHOW_CLOCK_FILE", QString::fromStdString(clock_));
        newstv_.Start(show, {}, environment);
    }
    static int Count(Child& show, const std::string& text) {
        int count = 0;
        const std::string& err = show.Err();
        for (auto at = err.find(text); at != std::string::npos; at = err.find(text, at + 1)) {
            ++count;
        }
        return count;
    }
    // Waits for the count-th line holding text.
    static bool Logged(Child& show, const std::string& text, int timeout_ms, int count = 1) {
        return show.WaitFor([&] { return Count(show, text) >= count; }, timeout_ms);
    }
    testing_support::PrometheusText Metrics() {
        std::ifstream in(metrics_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return testing_support::ParsePrometheusText(text.str());
    }
    // The line that holds text, the last of them.
    static std::string LastLine(Child& show, const std::string& text) {
        const std::string& err = show.Err();
        const auto at = err.rfind(text);
        if (at == std::string::npos) return "";
        return err.substr(at, err.find('\n', at) - at);
    }

    Scratch scratch_;
    Newstv newstv_{scratch_};
    std::string metrics_ = (scratch_.Path() / "newstv.prom").string();
    std::string clock_ = (scratch_.Path() / "clock").string();
};

// How often the portal was asked for its front page.
int FrontPageRequests(const std::string& requests) {
    std::istringstream lines(requests);
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line == "portal GET /";
    return count;
}

TEST_F(ShowHours, WhenTheHoursEndTheShowStopsLoadingAndTheScreenGoesBlackUntilTheyBeginAgain) {
    Portal portal(scratch_);
    Child show;
    SetClock("mon 07:30");
    Start(show, portal, "07:00-08:00,09:00-10:00");
    ASSERT_TRUE(portal.WaitForRequest("portal", "/", kStartMs)) << show.Err();
    EXPECT_EQ(Count(show, kAsleep), 0) << show.Err();

    SetClock("mon 08:30");
    ASSERT_TRUE(Logged(show, kEnd + " until 09:00: the show stops", kChangeMs)) << show.Err();
    ASSERT_TRUE(Logged(show, kAsleep, kChangeMs)) << show.Err();
    EXPECT_EQ(LastLine(show, kAsleep),
              kAsleep +
                  " until 09:00: the display sleeps through a black window over the "
                  "screen (the X server offers no DPMS)");

    // No request while the display sleeps, the screen black, the display off
    // in the metrics.
    const std::string requests = portal.Requests();
    ASSERT_TRUE(show.WaitFor(
        [&] {
            const auto metrics = Metrics();
            return metrics.error.empty() && metrics.samples.count("newstv_display_on") &&
                   metrics.samples.at("newstv_display_on") == 0;
        },
        kChangeMs))
        << "the metrics file never said the display is off";
    show.WaitFor([] { return false; }, kQuietMs);
    EXPECT_EQ(portal.Requests(), requests) << "requests while the display sleeps";
    EXPECT_TRUE(show.Running()) << show.Err();
    EXPECT_GE(BlackShare(scratch_.Path() / "root.png"), 0.99);

    // The next hours: a new run of the show, from the front page.
    const int front_pages = FrontPageRequests(portal.Requests());
    SetClock("mon 09:30");
    ASSERT_TRUE(Logged(show, kBegin, kChangeMs)) << show.Err();
    EXPECT_TRUE(
        show.WaitFor([&] { return FrontPageRequests(portal.Requests()) > front_pages; }, kStartMs))
        << portal.Requests();
    // The windows come up as the first requests go out: the screen shows them soon after.
    EXPECT_TRUE(
        show.WaitFor([&] { return BlackShare(scratch_.Path() / "root.png") < 0.9; }, kStartMs))
        << "the show is on the screen";

    // And the night after: the hours end once more, until the next morning.
    SetClock("mon 10:00");
    ASSERT_TRUE(Logged(show, kAsleep, kChangeMs, 2)) << show.Err();
    EXPECT_EQ(Count(show, kEnd), 2) << show.Err();
    EXPECT_NE(LastLine(show, kAsleep).find(kAsleep + " until 07:00 on a later day"),
              std::string::npos)
        << show.Err();
    EXPECT_TRUE(show.Running()) << show.Err();
    show.Terminate();
    EXPECT_FALSE(show.Crashed()) << show.Err();
}

TEST_F(ShowHours, WhenTheHoursBeginTheDisplayWakesAndTheFrontPageIsRequestedAgain) {
    Portal portal(scratch_);
    Child show;
    SetClock("wed 06:00");
    Start(show, portal, "mon-fri 07:00-22:00");
    ASSERT_TRUE(Logged(show, kAsleep + " until 07:00", kStartMs)) << show.Err();
    EXPECT_EQ(portal.Requests().find("portal GET /"), std::string::npos)
        << "no show before the hours";
    SetClock("wed 07:00");
    ASSERT_TRUE(Logged(show, kBegin, kChangeMs)) << show.Err();
    EXPECT_TRUE(portal.WaitForRequest("portal", "/", kStartMs)) << show.Err();
    EXPECT_TRUE(portal.WaitForRequest("maker", "/index.html", kStartMs)) << portal.Requests();
    // The windows come up as the first requests go out: the screen shows them soon after.
    EXPECT_TRUE(
        show.WaitFor([&] { return BlackShare(scratch_.Path() / "root.png") < 0.9; }, kStartMs))
        << "the show is on the screen";
    // Ended, it ends as at any other time.
    show.Terminate();
    EXPECT_FALSE(show.Crashed()) << show.Err();
}

TEST_F(ShowHours, EndedWhileTheDisplaySleepsItEndsAsAtAnyOtherTime) {
    Portal portal(scratch_);
    Child show;
    SetClock("sat 05:00");
    Start(show, portal, "07:00-08:00");
    ASSERT_TRUE(Logged(show, kAsleep + " until 07:00", kStartMs)) << show.Err();
    show.Terminate();
    ASSERT_TRUE(show.WaitForExit(30000));
    EXPECT_FALSE(show.Crashed()) << show.Err();
    EXPECT_EQ(show.ExitCode(), 0) << show.Err();
    EXPECT_EQ(portal.Requests().find("portal GET"), std::string::npos) << portal.Requests();
}

TEST_F(ShowHours, AClockFileWithoutATimeIsNamedAndTheSystemClockCounts) {
    Portal portal(scratch_);
    Child show;
    SetClock("half past seven");
    Start(show, portal, "00:00-24:00");  // on at any system time
    ASSERT_TRUE(Logged(show,
                       "show hours: the clock file " + clock_ +
                           " holds no time like \"mon 07:00\"; the system clock counts",
                       kStartMs))
        << show.Err();
    EXPECT_TRUE(portal.WaitForRequest("portal", "/", kStartMs)) << show.Err();
    show.Terminate();
    EXPECT_FALSE(show.Crashed()) << show.Err();
}

// The renderer process of a view of the show, as the log named it last after
// from (0 when it did not).
long RendererPid(const std::string& err, const std::string& view, std::size_t from) {
    const std::string text = "web view Form1." + view + ": renderer pid ";
    const auto at = err.rfind(text);
    if (at == std::string::npos || at < from) return 0;
    return std::atol(err.c_str() + at + text.size());
}

// Sends SIGCONT at the end, whatever the test's outcome.
struct Stopped {
    explicit Stopped(long pid) : pid(pid) { ::kill(static_cast<pid_t>(pid), SIGSTOP); }
    ~Stopped() { ::kill(static_cast<pid_t>(pid), SIGCONT); }
    long pid;
};

const std::string kFrozenLine = "frames: main window's scroll display has delivered no new frame";

TEST_F(ShowHours, EachRunsViewsAreWatchedAndAnArticleFrozenInTheSecondRunIsTold) {
    Portal portal(scratch_);
    Child show;
    SetClock("mon 07:30");
    Start(show, portal, "07:00-08:00,09:00-10:00");
    auto series = [](const char* metric, const char* window, const char* view) {
        return std::string(metric) + "{window=\"" + window + "\",view=\"" + view + "\"}";
    };
    const std::string ticker = series("newstv_window_frozen", "main", "ticker");
    const std::string scroll = series("newstv_window_frozen", "main", "scroll_display");
    testing_support::PrometheusText metrics;
    auto written = [&](const std::function<bool()>& condition) {
        return [&, condition] {
            metrics = Metrics();
            return metrics.error.empty() && condition();
        };
    };

    // The first run: its views are watched.
    ASSERT_TRUE(
        show.WaitFor(written([&] { return metrics.samples.count(ticker) == 1; }), kArticleMs))
        << show.Err();
    EXPECT_EQ(metrics.samples.at(ticker), 0);

    // The night: no run, no views.
    SetClock("mon 08:30");
    ASSERT_TRUE(show.WaitFor(written([&] {
                                 return metrics.samples.count("newstv_display_on") &&
                                        metrics.samples.at("newstv_display_on") == 0;
                             }),
                             kChangeMs + kMetricsMs))
        << show.Err();
    EXPECT_EQ(metrics.samples.count(ticker), 0u);
    EXPECT_EQ(metrics.samples.count(scroll), 0u);

    // The second run: an article on the scroll display, all of it moving.
    SetClock("mon 09:30");
    ASSERT_TRUE(Logged(show, kBegin, kChangeMs)) << show.Err();
    const std::size_t second_run = show.Err().rfind(kBegin);
    ASSERT_TRUE(show.WaitFor(
        [&] { return show.Err().find("show: article shown", second_run) != std::string::npos; },
        kArticleMs))
        << show.Err().substr(second_run);
    ASSERT_TRUE(show.WaitFor(written([&] {
                                 return metrics.samples.count(scroll) == 1 &&
                                        metrics.samples.count(ticker) == 1 &&
                                        metrics.samples.at("newstv_display_on") == 1;
                             }),
                             kMetricsMs))
        << show.Err().substr(second_run);
    EXPECT_EQ(metrics.samples.at(scroll), 0);
    EXPECT_EQ(metrics.samples.at(ticker), 0);
    EXPECT_EQ(show.Err().find("has delivered no new frame"), std::string::npos)
        << "a view told frozen while it moves:\n"
        << show.Err();

    // The scroll display's renderer stops: the article is frozen on screen.
    const std::string& err = show.Err();
    const long scroll_pid = RendererPid(err, "WebBrowser2", second_run);
    const long ticker_pid = RendererPid(err, "WebBrowser3", second_run);
    ASSERT_GT(scroll_pid, 0) << err.substr(second_run);
    {
        Stopped stopped(scroll_pid);
        ASSERT_TRUE(Logged(show, kFrozenLine, kFrozenMs)) << show.Err().substr(second_run);
        ASSERT_TRUE(show.WaitFor(written([&] {
                                     return metrics.samples.count(scroll) == 1 &&
                                            metrics.samples.at(scroll) == 1;
                                 }),
                                 kMetricsMs))
            << show.Err().substr(second_run);
        EXPECT_GT(
            metrics.samples.at(series("newstv_seconds_since_last_frame", "main", "scroll_display")),
            60);
        // The ticker, in a renderer of its own, moves on meanwhile.
        if (ticker_pid > 0 && ticker_pid != scroll_pid) {
            EXPECT_EQ(metrics.samples.at(ticker), 0);
        }
    }
    EXPECT_EQ(Count(show, kFrozenLine), 1) << "told once";
    EXPECT_TRUE(show.Running()) << show.Err();
    show.Terminate();
    EXPECT_FALSE(show.Crashed()) << show.Err();
}

// Top-level windows of the X server whose title holds text (no window
// manager under xvfb-run: the root's children, and theirs for a frame).
int WindowsTitled(const std::string& text) {
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) return -1;
    const Atom net_wm_name = XInternAtom(x, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
    auto title = [&](Window window) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::string name;
        if (XGetWindowProperty(x, window, net_wm_name, 0, 1024, False, utf8, &type, &format, &items,
                               &after, &data) == Success &&
            data) {
            name.assign(reinterpret_cast<char*>(data), items);
        }
        if (data) XFree(data);
        return name;
    };
    int count = 0;
    std::function<void(Window, int)> walk = [&](Window window, int depth) {
        if (title(window).find(text) != std::string::npos) ++count;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (depth > 0 && XQueryTree(x, window, &root, &parent, &children, &n) && children) {
            for (unsigned int i = 0; i < n; ++i) walk(children[i], depth - 1);
        }
        if (children) XFree(children);
    };
    walk(DefaultRootWindow(x), 2);
    XCloseDisplay(x);
    return count;
}

TEST_F(ShowHours, PopUpsOfARunAreGoneWhenTheHoursEndAndNothingLoadsAtNight) {
    Portal portal(scratch_);
    Child show;
    SetClock("tue 07:30");
    // A front page that opens a pop-up of the image server, and a pop-up
    // closer that recognises none of them: they stay open while the show runs.
    scratch_.Write("config/newstv/newstv.ini",
                   "[show]\nnews-home-url=" + portal.PortalUrl() + "/test/popup.html\n" +
                       "advert-page-url=" + portal.MakerUrl() + "/index.html\n" +
                       "channel-page-url=" + portal.MakerUrl() + "/indexauto.html\n" +
                       "popup-title-marker=http://127.0.0.1:9/nothing/\n" +
                       "show-hours=07:00-08:00\n");
    auto environment = newstv_.Environment(Display::Inherited);
    environment.insert("NEWSTV_SHOW_CLOCK_FILE", QString::fromStdString(clock_));
    newstv_.Start(show, {}, environment);
    const std::string images = portal.ImagesUrl();
    // A front page that does not come in time is loaded again a minute later.
    ASSERT_TRUE(show.WaitFor([&] { return WindowsTitled(images) > 0; }, 2 * kStartMs))
        << show.Err() << portal.Requests();

    SetClock("tue 08:00");
    ASSERT_TRUE(Logged(show, kAsleep, kChangeMs)) << show.Err();
    EXPECT_TRUE(show.WaitFor([&] { return WindowsTitled(images) == 0; }, 30000))
        << WindowsTitled(images) << " pop-ups still open at night";
    EXPECT_NE(show.Err().find("(the show's run ended)"), std::string::npos) << show.Err();
    const std::string requests = portal.Requests();
    show.WaitFor([] { return false; }, kQuietMs);
    EXPECT_EQ(portal.Requests(), requests) << "requests while the display sleeps";
    EXPECT_TRUE(show.Running()) << show.Err();
    show.Terminate();
    EXPECT_FALSE(show.Crashed()) << show.Err();
}

}  // namespace
}  // namespace process_testing
