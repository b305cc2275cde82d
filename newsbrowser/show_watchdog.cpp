#include "newsbrowser/show_watchdog.h"

#include "controls/scroll_page.h"
#include "kit/application.h"
#include "newsbrowser/show_texts.h"

namespace newsbrowser {

namespace {

std::int64_t Now() {
    return kit::CurrentPlatform().NowMs();
}

}  // namespace

ShowWatchdog::ShowWatchdog(kit::TForm& owner, const kit::TTimer& cycle_timer,
                           const kit::TEdit& scroll_status, std::function<void()> on_stall)
    : cycle_timer_(cycle_timer), scroll_status_(scroll_status), on_stall_(std::move(on_stall)) {
    kit::TTimer* timer = owner.Add<kit::TTimer>("ShowWatchdogTimer");
    timer->SetInterval(kShowWatchdogTickMs);
    timer->OnTimer = [this](kit::TObject*) { Tick(); };
}

void ShowWatchdog::EntryStarted() {
    armed_ = true;
    quiet_since_ms_ = Now();
    last_position_.reset();
    last_report_.clear();
}

void ShowWatchdog::ScrollProgress(const kit::Text& status) {
    // A page whose script repeats one text (stuck at a bottom it cannot
    // reach, or computing NaN) is not moving, however often it reports.
    if (status.rfind("ok...", 0) == 0) last_report_ = status;
    const auto position = controls::scroll_page::ScrollPosition(status);
    if (!position || position == last_position_) return;
    last_position_ = position;
    quiet_since_ms_ = Now();
}

void ShowWatchdog::Tick() {
    if (!armed_) return;
    const kit::Text& status = scroll_status_.GetText();
    // The cycle waits on its entry only while it runs and the scroll status
    // is the one it set or a progress text. "readok...end" is the cycle's own
    // turn; anything else ("readok..." from the stop cell, a link under the
    // pointer) is the user's pause.
    const bool waiting_on_entry =
        cycle_timer_.Enabled() && (status == show_texts::BrowsingStarted() ||
                                   controls::scroll_page::IsScrollProgress(status));
    const std::int64_t now = Now();
    if (!waiting_on_entry) {
        quiet_since_ms_ = now;
        return;
    }
    if (now - quiet_since_ms_ < kShowWatchdogLimitMs) return;
    armed_ = false;
    on_stall_();
}

}  // namespace newsbrowser
