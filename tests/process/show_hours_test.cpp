// The show keeps its hours: when they end, the show stops loading and the
// screen goes black (Xvfb offers no DPMS, so a black window of newstv covers
// it) and the log says which way; when they begin, the display wakes and the
// front page is requested again, also in a program that started outside them.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "process/child_process.h"
#include "support/prometheus_text.h"

namespace process_testing {
namespace {

namespace fs = std::filesystem;
using Display = Newstv::Display;

constexpr int kStartMs = 120000;   // WebEngine on a busy machine
constexpr int kChangeMs = 240000;  // the hours change within two minutes, looked at every 5 s
const std::string kEnd = "show hours: the hours end";
const std::string kAsleep = "show hours: outside the hours";
const std::string kBegin = "show hours: the hours begin";

// "HH:MM" of the local time minutes from now (negative: ago).
std::string LocalTime(int minutes) {
    const std::time_t wall = std::time(nullptr);
    std::tm tm{};
    localtime_r(&wall, &tm);
    const int at = ((tm.tm_hour * 60 + tm.tm_min + minutes) % 1440 + 1440) % 1440;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", at / 60, at % 60);
    return text;
}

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
    void Start(Child& show, Portal& portal, const std::string& hours) {
        scratch_.Write("config/newstv/newstv.ini", "[show]\n" + portal.ConfigLines() +
                                                       "show-hours=" + hours + "\n" +
                                                       "metrics-file=" + metrics_ + "\n");
        newstv_.Start(show, {}, newstv_.Environment(Display::Inherited));
    }
    static bool Logged(Child& show, const std::string& text, int timeout_ms) {
        return show.WaitFor([&] { return show.Err().find(text) != std::string::npos; }, timeout_ms);
    }
    testing_support::PrometheusText Metrics() {
        std::ifstream in(metrics_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return testing_support::ParsePrometheusText(text.str());
    }

    Scratch scratch_;
    Newstv newstv_{scratch_};
    std::string metrics_ = (scratch_.Path() / "newstv.prom").string();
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
    // Hours that began an hour ago and end in one to two minutes, and begin
    // again two minutes later.
    Start(show, portal,
          LocalTime(-60) + "-" + LocalTime(2) + "," + LocalTime(4) + "-" + LocalTime(60));
    ASSERT_TRUE(portal.WaitForRequest("portal", "/", kStartMs)) << show.Err();
    ASSERT_TRUE(Logged(show, kEnd, kChangeMs)) << show.Err();
    ASSERT_TRUE(Logged(show, kAsleep, 60000)) << show.Err();
    const std::string err = show.Err();
    const std::string asleep = err.substr(err.find(kAsleep));
    EXPECT_NE(asleep.find("the display sleeps through a black window over the screen (the X "
                          "server offers no DPMS)"),
              std::string::npos)
        << asleep;

    // A minute without a single request, the screen black, the display off
    // in the metrics.
    const std::string requests = portal.Requests();
    show.WaitFor([] { return false; }, 60000);
    EXPECT_EQ(portal.Requests(), requests) << "requests while the display sleeps";
    EXPECT_TRUE(show.Running()) << show.Err();
    EXPECT_GE(BlackShare(scratch_.Path() / "root.png"), 0.99);
    const auto metrics = Metrics();
    ASSERT_EQ(metrics.error, "");
    EXPECT_EQ(metrics.samples.at("newstv_display_on"), 0);

    // The next hours: a new run of the show, from the front page.
    const int front_pages = FrontPageRequests(portal.Requests());
    ASSERT_TRUE(Logged(show, kBegin, kChangeMs)) << show.Err();
    EXPECT_TRUE(
        show.WaitFor([&] { return FrontPageRequests(portal.Requests()) > front_pages; }, kStartMs))
        << portal.Requests();
    EXPECT_LT(BlackShare(scratch_.Path() / "root.png"), 0.9) << "the show is on the screen";
    EXPECT_TRUE(show.Running()) << show.Err();
    show.Terminate();
    EXPECT_FALSE(show.Crashed()) << show.Err();
}

TEST_F(ShowHours, WhenTheHoursBeginTheDisplayWakesAndTheFrontPageIsRequestedAgain) {
    Portal portal(scratch_);
    Child show;
    // Hours that begin in one to two minutes (and end ten minutes before now,
    // tomorrow).
    Start(show, portal, LocalTime(2) + "-" + LocalTime(-10));
    ASSERT_TRUE(Logged(show, kAsleep, kStartMs)) << show.Err();
    EXPECT_EQ(portal.Requests().find("portal GET /"), std::string::npos)
        << "no show before the hours";
    ASSERT_TRUE(Logged(show, kBegin, kChangeMs)) << show.Err();
    EXPECT_TRUE(portal.WaitForRequest("portal", "/", kStartMs)) << show.Err();
    EXPECT_TRUE(portal.WaitForRequest("maker", "/index.html", kStartMs)) << portal.Requests();
    EXPECT_LT(BlackShare(scratch_.Path() / "root.png"), 0.9) << "the show is on the screen";
    // Ended, it ends as at any other time.
    show.Terminate();
    EXPECT_FALSE(show.Crashed()) << show.Err();
}

TEST_F(ShowHours, EndedWhileTheDisplaySleepsItEndsAsAtAnyOtherTime) {
    Portal portal(scratch_);
    Child show;
    Start(show, portal, LocalTime(120) + "-" + LocalTime(180));
    ASSERT_TRUE(Logged(show, kAsleep + " until " + LocalTime(120), kStartMs)) << show.Err();
    show.Terminate();
    ASSERT_TRUE(show.WaitForExit(30000));
    EXPECT_FALSE(show.Crashed()) << show.Err();
    EXPECT_EQ(show.ExitCode(), 0) << show.Err();
    EXPECT_EQ(portal.Requests().find("portal GET"), std::string::npos) << portal.Requests();
}

}  // namespace
}  // namespace process_testing
