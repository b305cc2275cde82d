// Whether a Flash movie is still playing, judged from its frame reports: a
// movie that is not paused but whose frames stopped coming stopped by itself.
// Plain logic on millisecond times, so the Qt player and tests share it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform::qt::flash {

class FrameWatch {
  public:
    // A movie we can follow frame by frame was handed to the player.
    void Loaded(std::int64_t now, double frame_rate, int total_frames, bool reports_frames) {
        loaded_ = true;
        failed_ = false;
        reports_ = reports_frames;
        total_ = total_frames;
        frame_ = 0;
        last_change_ = now;
        last_pulse_ = now;
        stalled_ = false;
        const double rate = frame_rate > 0 ? frame_rate : 12.0;
        stall_ms_ = std::max<std::int64_t>(kMinStallMs, static_cast<std::int64_t>(3000 / rate));
    }
    // Nothing playable was handed over (no file, no movie).
    void Failed() {
        loaded_ = true;
        failed_ = true;
        frame_ = 0;
        total_ = 0;
    }

    void SetPaused(std::int64_t now, bool paused) {
        if (paused_ && !paused) last_change_ = now;  // the pause does not count as a stall
        paused_ = paused;
        stalled_ = false;
    }

    // The player showed a frame at shown_at (its report may arrive later).
    void Frame(std::int64_t shown_at, int frame) {
        frame_ = frame;
        last_change_ = std::max(last_change_, shown_at);
        stalled_ = false;
    }

    // The player waits for its engine (the first movie comes before it is
    // ready): that time does not count either.
    void Waiting(std::int64_t now) { last_change_ = now; }

    // Called regularly from the event loop. While the loop is busy, frame
    // reports wait in its queue, but those of frames shown before the previous
    // pulse have been handled by now, whatever held the loop up in between:
    // the movie is judged as it was at the previous pulse. A loop blocked for
    // a second at a time sees a stop within two of its turns.
    void Pulse(std::int64_t now) {
        const std::int64_t judged_at = last_pulse_;
        last_pulse_ = now;
        if (!loaded_ || failed_ || paused_ || !reports_ || total_ <= 1) return;
        const std::int64_t wait = frame_ == 0 ? kFirstFrameMs : stall_ms_;
        if (judged_at - last_change_ > wait) stalled_ = true;
    }

    bool IsPlaying() const {
        if (!loaded_ || failed_ || paused_) return false;
        // Movies without frame reports, and one-frame movies, cannot tell us
        // that they stopped: they count as playing until stopped.
        if (!reports_ || total_ <= 1) return true;
        return !stalled_;
    }

    int FrameNum() const { return frame_; }
    int TotalFrames() const { return total_; }

    static constexpr std::int64_t kMinStallMs = 300;
    static constexpr std::int64_t kFirstFrameMs = 5000;

  private:
    bool loaded_ = false;
    bool failed_ = false;
    bool reports_ = false;
    bool paused_ = true;
    bool stalled_ = false;
    int total_ = 0;
    int frame_ = 0;
    std::int64_t last_change_ = 0;
    std::int64_t last_pulse_ = 0;
    std::int64_t stall_ms_ = kMinStallMs;
};

}  // namespace platform::qt::flash
