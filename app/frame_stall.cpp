/*
 * Keeps the time of the last frame and of the last order to move, and turns them into one log line
 * when a window freezes and one when that ends. Frame only takes notes; Check does the judging and
 * must be called repeatedly.
 */
#include "app/frame_stall.h"

#include <algorithm>

namespace app {

FrameStall::FrameStall(std::string window, std::int64_t now_ms)
    : window_(std::move(window)), last_frame_ms_(now_ms), moving_since_ms_(now_ms) {}

void FrameStall::Frame(std::int64_t now_ms) {
    last_frame_ms_ = now_ms;
    if (frozen_) drew_after_freeze_ = true;
}

std::string FrameStall::Check(std::int64_t now_ms, bool should_move) {
    if (should_move && !moving_) moving_since_ms_ = now_ms;
    moving_ = should_move;
    if (frozen_ && drew_after_freeze_) {
        frozen_ = false;
        drew_after_freeze_ = false;
        return "frames: " + window_ + " window draws again";
    }
    if (frozen_ && !should_move) {
        frozen_ = false;
        return "frames: " + window_ + " window is not meant to move now; no longer watched";
    }
    if (frozen_ || !should_move) return {};
    // The later of the two counts: a last frame at 1000 and an order to move at 50000 start the
    // wait at 50000.
    const std::int64_t quiet_since = std::max(last_frame_ms_, moving_since_ms_);
    if (now_ms - quiet_since < kLimitMs) return {};
    frozen_ = true;
    return "frames: " + window_ + " window has delivered no new frame for " +
           std::to_string((now_ms - last_frame_ms_) / 1000) + " s although it should move";
}

}  // namespace app
