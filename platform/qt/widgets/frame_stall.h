// Whether a window, or one view of it, still draws: the time since it last
// delivered a frame, and a frozen one told once when it has delivered none
// for a minute while it is meant to move (and once more when frames come
// back). Plain logic on millisecond times, so the Qt watch and tests share it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace platform::qt::widgets {

class FrameStall {
  public:
    static constexpr std::int64_t kLimitMs = 60'000;

    // view: empty when the whole window is watched, else the view's name for
    // the log ("scroll display"); limit_ms: how long without a frame is frozen.
    FrameStall(std::string window, std::int64_t now_ms, std::string view = {},
               std::int64_t limit_ms = kLimitMs)
        : window_(std::move(window)),
          subject_(view.empty() ? window_ + " window" : window_ + " window's " + view),
          limit_ms_(limit_ms),
          last_frame_ms_(now_ms),
          moving_since_ms_(now_ms) {}

    // A view of the window delivered a new frame.
    void Frame(std::int64_t now_ms) {
        last_frame_ms_ = now_ms;
        if (frozen_) drew_after_freeze_ = true;
    }

    // Looks again (every second or so): returns the log line when the window
    // turned frozen, drew again or stopped being watched, "" otherwise.
    // Frames stop rightly while the window is not meant to move, so its
    // clock runs from the later of the last frame and the moment it was
    // meant to move again.
    std::string Check(std::int64_t now_ms, bool should_move) {
        if (should_move && !moving_) moving_since_ms_ = now_ms;
        moving_ = should_move;
        if (frozen_ && drew_after_freeze_) {
            frozen_ = false;
            drew_after_freeze_ = false;
            return "frames: " + subject_ + " draws again";
        }
        if (frozen_ && !should_move) {
            frozen_ = false;
            return "frames: " + subject_ + " is not meant to move now; no longer watched";
        }
        if (frozen_ || !should_move) return {};
        const std::int64_t quiet_since = std::max(last_frame_ms_, moving_since_ms_);
        if (now_ms - quiet_since < limit_ms_) return {};
        frozen_ = true;
        return "frames: " + subject_ + " has delivered no new frame for " +
               std::to_string((now_ms - last_frame_ms_) / 1000) + " s although it should move";
    }

    std::int64_t SinceFrameMs(std::int64_t now_ms) const { return now_ms - last_frame_ms_; }
    bool Frozen() const { return frozen_; }
    const std::string& Window() const { return window_; }

  private:
    std::string window_;
    std::string subject_;  // for the log: "main window", "main window's ticker"
    std::int64_t limit_ms_;
    std::int64_t last_frame_ms_;
    std::int64_t moving_since_ms_;
    bool moving_ = true;
    bool frozen_ = false;
    bool drew_after_freeze_ = false;
};

}  // namespace platform::qt::widgets
