// The show's watchdog: an article the cycle started that makes no progress
// (its scroll page reports no new position) for kShowWatchdogLimitMs is
// passed over, so an unattended show never waits
// for ever on a page that does not complete, is not shown, or stops
// scrolling short of its end. It reads the cycle's state from the cycle
// timer and the scroll status; the user's own pauses (the scroll page's stop
// cell, the cycle switched off) stop its clock instead of running it down.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "kit/form.h"
#include "kit/std_controls.h"
#include "kit/timer.h"

namespace newsbrowser {

// How long an article may go without a progress text of the scroll page.
inline constexpr std::int64_t kShowWatchdogLimitMs = 90'000;
// How often the watchdog looks.
inline constexpr int kShowWatchdogTickMs = 1000;

class ShowWatchdog {
  public:
    // The watchdog's timer becomes a component of owner; on_stall runs (in
    // that timer's tick) when the limit has passed.
    ShowWatchdog(kit::TForm& owner, const kit::TTimer& cycle_timer, const kit::TEdit& scroll_status,
                 std::function<void()> on_stall);

    // The cycle sent the loader to an entry and now waits for it.
    void EntryStarted();
    // A progress text of the scroll page arrived: it counts as progress only
    // when the position it reports is a number and differs from the last.
    void ScrollProgress(const kit::Text& status);
    // The last "ok..." report of the entry's scroll page ("" before one).
    const kit::Text& LastReport() const { return last_report_; }

  private:
    void Tick();

    const kit::TTimer& cycle_timer_;
    const kit::TEdit& scroll_status_;
    std::function<void()> on_stall_;
    bool armed_ = false;
    std::int64_t quiet_since_ms_ = 0;
    std::optional<long long> last_position_;  // of this entry's scroll page
    kit::Text last_report_;
};

}  // namespace newsbrowser
