// A window whose renderer stops drawing is noticed: the time since its last
// frame rises past a minute and one log line says so; once the renderer runs
// again the frames come, the time falls and one more line says so. Each view
// is watched on its own: an article frozen while the ticker moves is frozen.
#include <QWebEnginePage>
#include <QWebEngineView>

#include <signal.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/metrics.h"
#include "kit/files.h"
#include "kit/show_log.h"
#include "platform/qt/widgets/window_frames.h"
#include "support/prometheus_text.h"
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

// The main window's two moving views side by side, each in a renderer of
// its own.
class TwoViewsForm : public kit::TForm {
  public:
    TwoViewsForm() : TForm("TwoViewsForm") {
        SetBounds({60, 60, 800, 400});
        SetCaption("two views");
        scroll = Adopt(
            controls::FactoryOf(kit::CurrentPlatform()).CreateWebBrowser(this, "WebBrowser2"));
        scroll->SetBounds({0, 0, 400, 400});
        ticker = Adopt(
            controls::FactoryOf(kit::CurrentPlatform()).CreateWebBrowser(this, "WebBrowser3"));
        ticker->SetBounds({400, 0, 400, 400});
    }
    controls::TWebBrowser* scroll;
    controls::TWebBrowser* ticker;
};

// A short limit: the minute itself is the frame stall's to keep (unit tests).
constexpr std::int64_t kTestLimitMs = 10'000;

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
    ASSERT_TRUE(files().WriteFileBytes("c:\\moving.html", kMovingPage));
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

class ViewFrames : public FrameHealth {
  protected:
    void SetUp() override {
        FrameHealth::SetUp();
        form_ = &CreateForm<TwoViewsForm>();
        ASSERT_TRUE(files().WriteFileBytes("c:\\scroll.html", kMovingPage));
        ASSERT_TRUE(files().WriteFileBytes("c:\\ticker.html", kMovingPage));
        form_->scroll->Navigate(Wide("c:\\scroll.html"));
        form_->ticker->Navigate(Wide("c:\\ticker.html"));
        auto always = [] { return true; };
        scroll_ = std::make_unique<platform::qt::widgets::WindowFrames>(
            platform(), platform().WidgetOf(*form_->scroll), "main", always, "scroll_display",
            kTestLimitMs);
        ticker_ = std::make_unique<platform::qt::widgets::WindowFrames>(
            platform(), platform().WidgetOf(*form_->ticker), "main", always, "ticker",
            kTestLimitMs);
        ASSERT_TRUE(
            WaitFor([&] { return scroll_->Frames() >= 30 && ticker_->Frames() >= 30; }, 60000))
            << "frames: " << scroll_->Frames() << ", " << ticker_->Frames();
    }
    qint64 PidOf(controls::TWebBrowser* browser) {
        return QtBrowser(browser).View()->page()->renderProcessPid();
    }
    // The metrics file's frame series as the program writes them; health,
    // when given, receives what the watches read at that moment.
    testing_support::PrometheusText Metrics(app::RenderHealth* read = nullptr) {
        app::RenderHealth health;
        for (const auto* watch : {scroll_.get(), ticker_.get()}) {
            health.views.push_back(
                {watch->Name(), watch->View(), watch->SinceFrameMs(), watch->Frozen()});
        }
        if (read) *read = health;
        return testing_support::ParsePrometheusText(
            app::FormatMetrics(kit::CurrentShowStats(), platform().NowMs(), 0, health));
    }
    static std::string Frozen(const std::string& view) {
        return "newstv_window_frozen{window=\"main\",view=\"" + view + "\"}";
    }
    static std::string SinceLastFrame(const std::string& view) {
        return "newstv_seconds_since_last_frame{window=\"main\",view=\"" + view + "\"}";
    }
    static std::int64_t SinceFrameMsOf(const app::RenderHealth& health, const std::string& view) {
        for (const auto& frames : health.views) {
            if (frames.view == view) return frames.since_frame_ms;
        }
        ADD_FAILURE() << "no view " << view;
        return -1;
    }

    // One view stopped while the other moves: the stopped one alone is told,
    // in the log and the metrics, and once more when it draws again.
    void StopOneWhileTheOtherMoves(controls::TWebBrowser* browser,
                                   platform::qt::widgets::WindowFrames& stopped_watch,
                                   platform::qt::widgets::WindowFrames& moving_watch,
                                   const std::string& stopped, const std::string& moving) {
        const qint64 pid = PidOf(browser);
        ASSERT_GT(pid, 0);
        ASSERT_NE(PidOf(form_->scroll), PidOf(form_->ticker)) << "the views share a renderer";
        Stopped stop(pid);
        const std::string stall =
            "frames: main window's " + stopped + " has delivered no new frame";
        ASSERT_TRUE(WaitFor([&] { return stopped_watch.Frozen(); }, 120000));
        const std::uint64_t moving_frames = moving_watch.Frames();
        Pump(2000);
        EXPECT_GT(moving_watch.Frames(), moving_frames) << moving << " moves on meanwhile";
        EXPECT_FALSE(moving_watch.Frozen());
        EXPECT_EQ(LinesWith(stall), 1);
        EXPECT_EQ(LinesWith("frames: main window's " + moving + " has delivered"), 0);

        app::RenderHealth read;
        const auto frozen = Metrics(&read);
        ASSERT_EQ(frozen.error, "");
        EXPECT_EQ(frozen.samples.at(Frozen(stopped_watch.View())), 1);
        EXPECT_EQ(frozen.samples.at(Frozen(moving_watch.View())), 0);
        // The series says what the watches read: the stopped view's silence,
        // longer than the moving one's.
        const double stopped_since = frozen.samples.at(SinceLastFrame(stopped_watch.View()));
        const double moving_since = frozen.samples.at(SinceLastFrame(moving_watch.View()));
        EXPECT_DOUBLE_EQ(stopped_since, SinceFrameMsOf(read, stopped_watch.View()) / 1000.0);
        EXPECT_DOUBLE_EQ(moving_since, SinceFrameMsOf(read, moving_watch.View()) / 1000.0);
        EXPECT_GT(stopped_since, moving_since);

        stop.Resume();
        ASSERT_TRUE(WaitFor([&] { return !stopped_watch.Frozen(); }, 120000));
        EXPECT_EQ(LinesWith("frames: main window's " + stopped + " draws again"), 1);
        EXPECT_EQ(Metrics().samples.at(Frozen(stopped_watch.View())), 0);
    }

    TwoViewsForm* form_ = nullptr;
    std::unique_ptr<platform::qt::widgets::WindowFrames> scroll_;
    std::unique_ptr<platform::qt::widgets::WindowFrames> ticker_;
};

TEST_F(ViewFrames, AnArticleFrozenWhileTheTickerMovesIsFrozen) {
    StopOneWhileTheOtherMoves(form_->scroll, *scroll_, *ticker_, "scroll display", "ticker");
}

TEST_F(ViewFrames, ATickerFrozenWhileTheArticleMovesIsFrozen) {
    StopOneWhileTheOtherMoves(form_->ticker, *ticker_, *scroll_, "ticker", "scroll display");
}

TEST_F(ViewFrames, AViewNotMeantToMoveOrHiddenNeverCounts) {
    const qint64 pid = PidOf(form_->scroll);
    ASSERT_GT(pid, 0);
    // Still by its nature (a loader, a static advert) or hidden: its
    // renderer may stand still as long as it likes.
    platform::qt::widgets::WindowFrames still(
        platform(), platform().WidgetOf(*form_->scroll), "main", [] { return false; }, "loader",
        kTestLimitMs);
    form_->ticker->SetVisible(false);
    Stopped stop(pid);
    Pump(3 * kTestLimitMs);
    EXPECT_FALSE(still.Frozen());
    EXPECT_FALSE(ticker_->Frozen()) << "hidden";
    EXPECT_TRUE(scroll_->Frozen()) << "the same view, meant to move, is frozen";
    EXPECT_EQ(LinesWith("frames: main window's loader"), 0);
    EXPECT_EQ(LinesWith("frames: main window's ticker"), 0);
}

}  // namespace
}  // namespace window_testing
