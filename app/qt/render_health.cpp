#include "app/qt/render_health.h"

#include "app/qt/show_hours_keeper.h"
#include "channel/qivdownserver.h"
#include "kit/application.h"
#include "newsbrowser/form1.h"
#include "platform/qt/qt_platform.h"
#include "state/shared_state.h"

namespace app::qt {

namespace {

// The cycle's timer is off only when someone switched the show off (its
// button, the channel toggle, a link opened in the loader).
bool ShowPaused() {
    return app::Form1 && !app::Form1->Timer1->Enabled();
}

// The main window always moves while the cycle runs: the ticker scrolls, and
// so does the article.
bool MainShouldMove() {
    return app::Form1 && app::Form1->Visible() && !ShowPaused();
}

// The channel moves while it shows and plays a Flash movie; a clip or an
// empty movie folder leaves only its strip, which may well stand still.
bool ChannelShouldMove() {
    Tqivdownserver* channel = app::qivdownserver;
    return channel && channel->Visible() && channel->ShockwaveFlash1->IsPlaying();
}

}  // namespace

RenderHealth::RenderHealth(platform::qt::QtPlatform& platform, const ShowHoursKeeper& hours)
    : platform_(platform), hours_(hours) {
    // The windows come with start-up, after this is made, and anew with each
    // run of the show.
    look_.setInterval(1000);
    QObject::connect(&look_, &QTimer::timeout, this, &RenderHealth::WatchNewWindows);
    look_.start();
}

void RenderHealth::WatchNewWindows() {
    if (!main_ && app::Form1) {
        if (QWidget* window = platform_.WindowOf(*app::Form1)) {
            main_ = std::make_unique<platform::qt::widgets::WindowFrames>(platform_, window, "main",
                                                                          MainShouldMove);
        }
    }
    if (!channel_ && app::qivdownserver) {
        if (QWidget* window = platform_.WindowOf(*app::qivdownserver)) {
            channel_ = std::make_unique<platform::qt::widgets::WindowFrames>(
                platform_, window, "channel", ChannelShouldMove);
        }
    }
    if (main_ && channel_) look_.stop();
}

app::RenderHealth RenderHealth::Now() const {
    app::RenderHealth health;
    for (const auto* frames : {main_.get(), channel_.get()}) {
        if (frames)
            health.windows.push_back({frames->Name(), frames->SinceFrameMs(), frames->Frozen()});
    }
    health.display_on = hours_.DisplayOn();
    health.run_started_ms = hours_.RunStartedMs();
    health.show_paused = ShowPaused();
    health.blank_screenshots = blank_screenshots_;
    return health;
}

void RenderHealth::BlankScreenshot(const std::string& window) {
    ++blank_screenshots_;
    kit::Log("screenshots: the " + window +
             " window is one colour nearly all over (a blank or crashed page?)");
}

}  // namespace app::qt
