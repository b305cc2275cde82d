// Whether a window still draws: the time since a view of it last delivered a
// frame, and a frozen window told once when it has delivered none for a
// minute while it is meant to move (and once more when frames come back).
// Plain logic on the platform clock, so tests need no renderer.
#pragma once

#include <cstdint>
#include <string>

namespace app {

class FrameStall {
  public:
    static constexpr std::int64_t kLimitMs = 60'000;

    FrameStall(std::string window, std::int64_t now_ms);

    // A view of the window delivered a new frame.
    void Frame(std::int64_t now_ms);
    // Looks again (every second or so): returns the log line when the window
    // turned frozen, drew again or stopped being watched, "" otherwise.
    // Frames stop rightly while the window is not meant to move, so its
    // clock runs from the later of the last frame and the moment it was
    // meant to move again.
    std::string Check(std::int64_t now_ms, bool should_move);

    std::int64_t SinceFrameMs(std::int64_t now_ms) const { return now_ms - last_frame_ms_; }
    bool Frozen() const { return frozen_; }
    const std::string& Window() const { return window_; }

  private:
    std::string window_;
    std::int64_t last_frame_ms_;
    std::int64_t moving_since_ms_;
    bool moving_ = true;
    bool frozen_ = false;
    bool drew_after_freeze_ = false;
};

}  // namespace app
