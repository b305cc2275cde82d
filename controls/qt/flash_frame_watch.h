// Whether a Flash movie is still playing, judged from its frame reports: a
// movie that is not paused but whose frames stopped coming stopped by itself.
// Plain logic on millisecond times, so the Qt player and tests share it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace controls::qt {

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
    void Unloaded() { *this = FrameWatch{}; }

    void SetPaused(std::int64_t now, bool paused) {
        if (paused_ && !paused) last_change_ = now;  // the pause does not count as a stall
        paused_ = paused;
        stalled_ = false;
    }

    // The player showed a frame.
    void Frame(std::int64_t now, int frame) {
        frame_ = frame;
        last_change_ = now;
        stalled_ = false;
    }

    // The player waits for its engine (the first movie comes before it is
    // ready): that time does not count either.
    void Waiting(std::int64_t now) { last_change_ = now; }

    // Called regularly from the event loop. A gap between two pulses means the
    // thread was blocked: frame reports may still be queued, so the gap does
    // not count as a stall.
    void Pulse(std::int64_t now) {
        if (now - last_pulse_ > kBlockedGapMs) last_change_ = std::max(last_change_, now);
        last_pulse_ = now;
        if (!loaded_ || failed_ || paused_ || !reports_ || total_ <= 1) return;
        const std::int64_t wait = frame_ == 0 ? kFirstFrameMs : stall_ms_;
        if (now - last_change_ > wait) stalled_ = true;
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
    static constexpr std::int64_t kBlockedGapMs = 400;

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

}  // namespace controls::qt
