// A window whose renderer stops drawing is noticed: the time since its last
// frame rises past a minute and one log line says so; once the renderer runs
// again the frames come, the time falls and one more line says so.
#include <QWebEnginePage>
#include <QWebEngineView>

#include <signal.h>

#include <algorithm>
#include <string>

#include "kit/files.h"
#include "platform/qt/widgets/window_frames.h"
#include "window/support/browser_form.h"
#include "window/support/window_test.h"

namespace window_testing {
namespace {

// A page that changes every frame for as long as its renderer runs.
const char kMovingPage[] =
    "<html><body style='margin:0'><div id=box style='width:200px;height:200px;"
    "background:#c00'></div><script>let t = 0; function step() {"
    "document.getElementById('box').style.marginLeft = (t++ % 300) + 'px';"
    "requestAnimationFrame(step); } requestAnimationFrame(step);</script></body></html>";

// Sends SIGCONT at the end, whatever the test's outcome, so no renderer is
// left stopped.
struct Stopped {
    explicit Stopped(qint64 pid) : pid(pid) { ::kill(static_cast<pid_t>(pid), SIGSTOP); }
    ~Stopped() { Resume(); }
    void Resume() {
        if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGCONT);
        pid = 0;
    }
    qint64 pid;
};

class FrameHealth : public WindowTest {
  protected:
    int LinesWith(const std::string& text) {
        const auto& lines = platform().LogLines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

TEST_F(FrameHealth, AStoppedRendererIsToldAfterAMinuteAndAgainWhenItDraws) {
    auto& form = CreateForm<BrowserForm>();
    ASSERT_TRUE(kit::WriteFileBytes("c:\\moving.html", kMovingPage));
    form.browser->Navigate(Wide("c:\\moving.html"));
    QWidget* window = WindowOf(form);
    platform::qt::widgets::WindowFrames frames(platform(), window, "main", [] { return true; });
    QWebEngineView* view = QtBrowser(form.browser).View();

    // Frames come while the renderer runs.
    ASSERT_TRUE(WaitFor([&] { return frames.Frames() >= 30; }, 60000))
        << "frames: " << frames.Frames();
    const qint64 pid = view->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(frames.Frozen());

    Stopped stopped(pid);
    const std::string stall = "frames: main window has delivered no new frame";
    ASSERT_TRUE(WaitFor([&] { return frames.Frozen(); }, 240000));
    EXPECT_GT(frames.SinceFrameMs(), platform::qt::widgets::FrameStall::kLimitMs);
    EXPECT_EQ(LinesWith(stall), 1);
    Pump(3000);  // still frozen: told once, not every second
    EXPECT_EQ(LinesWith(stall), 1);
    EXPECT_GT(frames.SinceFrameMs(), platform::qt::widgets::FrameStall::kLimitMs);

    stopped.Resume();
    ASSERT_TRUE(WaitFor([&] { return !frames.Frozen(); }, 120000));
    EXPECT_LT(frames.SinceFrameMs(), platform::qt::widgets::FrameStall::kLimitMs);
    EXPECT_EQ(LinesWith("frames: main window draws again"), 1);
    EXPECT_EQ(LinesWith(stall), 1);
}

}  // namespace
}  // namespace window_testing
