#include "app/qt/render_health.h"

#include <QCursor>

#include "app/qt/show_hours_keeper.h"
#include "channel/qivdownserver.h"
#include "kit/application.h"
#include "kit/show_log.h"
#include "newsbrowser/form1.h"
#include "platform/qt/qt_platform.h"

namespace app::qt {

namespace {

struct SlotNames {
    const char* window;
    const char* view;
};
constexpr SlotNames kNames[] = {
    {"main", "scroll_display"},
    {"main", "ticker"},
    {"channel", "movie"},
};

// The cycle's timer is off only when someone switched the show off (its
// button, the channel toggle, a link opened in the loader).
bool ShowPaused(const TForm1* main) {
    return main && !main->Timer1->Enabled();
}

std::uint64_t Count(kit::ShowEvent event) {
    return kit::CurrentShowStats().Count(event);
}

bool PointerOver(const QWidget* widget) {
    return widget->rect().contains(widget->mapFromGlobal(QCursor::pos()));
}

}  // namespace

RenderHealth::RenderHealth(platform::qt::QtPlatform& platform, const ShowHoursKeeper& hours,
                           const ShowWindows& windows)
    : platform_(platform), hours_(hours), windows_(windows) {
    // The windows come with start-up, after this is made, and anew with each
    // run of the show.
    look_.setInterval(1000);
    QObject::connect(&look_, &QTimer::timeout, this, &RenderHealth::FollowTheRun);
    look_.start();
}

QWidget* RenderHealth::AreaOf(Slot slot) const {
    const TForm1* main = windows_.main;
    switch (slot) {
        case kScrollDisplay:
            return main ? platform_.WidgetOf(*main->WebBrowser2) : nullptr;
        case kTicker:
            return main ? platform_.WidgetOf(*main->WebBrowser3) : nullptr;
        case kMovie:
            return windows_.channel ? platform_.WidgetOf(*windows_.channel->ShockwaveFlash1)
                                    : nullptr;
        case kSlots:
            break;
    }
    return nullptr;
}

bool RenderHealth::MeantToMove(Slot slot) {
    const TForm1* main = windows_.main;
    switch (slot) {
        case kScrollDisplay:
            return main && scroll_motion_.MeantToMove(Count(kit::ShowEvent::ArticleShown),
                                                      Count(kit::ShowEvent::ArticleEnded),
                                                      main->Edit3->GetText(), !ShowPaused(main));
        case kTicker: {
            // The ticker's marquee scrolls while its page is on and stops
            // under the pointer.
            const QWidget* area = views_[kTicker] ? views_[kTicker]->Area() : nullptr;
            return main && area && !main->WebBrowser3->LocationURL().empty() && !PointerOver(area);
        }
        case kMovie: {
            // A clip or an empty movie folder leaves the player still; so
            // does a movie of one frame.
            const Tqivdownserver* channel = windows_.channel;
            return channel && channel->ShockwaveFlash1->IsPlaying() &&
                   channel->ShockwaveFlash1->TotalFrames() != 1;
        }
        case kSlots:
            break;
    }
    return false;
}

void RenderHealth::FollowTheRun() {
    for (int i = 0; i < kSlots; ++i) {
        const auto slot = static_cast<Slot>(i);
        QWidget* area = AreaOf(slot);
        auto& watch = views_[slot];
        if (watch && watch->Area() == area) continue;
        // A run ended (its widgets are gone), or a new one began.
        watch.reset();
        if (!area) continue;
        if (slot == kScrollDisplay) {
            scroll_motion_ = app::ScrollDisplayMotion(Count(kit::ShowEvent::ArticleShown),
                                                      Count(kit::ShowEvent::ArticleEnded));
        }
        watch = std::make_unique<platform::qt::widgets::WindowFrames>(
            platform_, area, kNames[slot].window, [this, slot] { return MeantToMove(slot); },
            kNames[slot].view);
    }
}

app::RenderHealth RenderHealth::Now() const {
    app::RenderHealth health;
    for (const auto& watch : views_) {
        if (!watch || !watch->Area()) continue;
        health.views.push_back(
            {watch->Name(), watch->View(), watch->SinceFrameMs(), watch->Frozen()});
    }
    health.display_on = hours_.DisplayOn();
    health.run_started_ms = hours_.RunStartedMs();
    health.show_paused = ShowPaused(windows_.main);
    health.blank_screenshots = blank_screenshots_;
    return health;
}

void RenderHealth::BlankScreenshot(const std::string& window) {
    ++blank_screenshots_;
    kit::Log("screenshots: the " + window +
             " window is one colour nearly all over (a blank or crashed page?)");
}

}  // namespace app::qt
