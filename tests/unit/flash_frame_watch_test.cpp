// The Flash player's frame watch: whether the event loop is free or blocked
// for a second at a time (frame reports then wait in its queue), it must
// neither miss a movie's end nor mistake a playing movie for a stopped one.
// Virtual milliseconds throughout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/qt/flash/flash_frame_watch.h"

namespace {

using platform::qt::flash::FrameWatch;

// An event loop and a movie on it: the loop is blocked, then free for a
// moment in which the queued frame reports and the watch's pulse are handled
// in either order.
struct Loop {
    const char* what;
    std::int64_t turn_ms;  // from one free moment to the next
    double frame_rate;
};
const Loop kLoops[] = {
    {"free loop, 12 frames a second", 100, 12},
    {"free loop, a slow movie of 2 frames a second", 100, 2},
    {"loop blocked for 1 s at a time, 24 frames a second", 1100, 24},
};

// How long a movie may show no new frame before it counts as stopped.
std::int64_t StallMs(double frame_rate) {
    return std::max<std::int64_t>(FrameWatch::kMinStallMs,
                                  static_cast<std::int64_t>(3000 / frame_rate));
}

struct Outcome {
    bool stopped_early = false;    // taken as stopped while frames still came
    std::int64_t seen_after = -1;  // ms from the last frame to the verdict
    int last_frame = 0;            // the last frame shown
    int frame_num = 0;             // and the watch's idea of it at the verdict
    int total_frames = 0;          // the watch's
};

// A movie shows its frames until end_ms (or for ever when looping, up to
// run_ms); returns what the watch made of it.
Outcome Watch(const Loop& loop, bool reports_first, std::int64_t end_ms, std::int64_t run_ms,
              int total_frames) {
    const auto frame_ms = static_cast<std::int64_t>(1000 / loop.frame_rate);
    FrameWatch watch;
    watch.Loaded(0, loop.frame_rate, total_frames, true);
    watch.SetPaused(0, false);
    std::int64_t next_frame = frame_ms;
    int frame = 0;
    std::int64_t last_shown = 0;
    Outcome outcome;
    for (std::int64_t free_at = loop.turn_ms; free_at <= run_ms; free_at += loop.turn_ms) {
        auto deliver = [&] {
            for (; next_frame < free_at && next_frame <= end_ms; next_frame += frame_ms) {
                frame = frame % total_frames + 1;
                watch.Frame(next_frame, frame);
                last_shown = next_frame;
            }
        };
        // The player may ask the watch between any two events.
        auto judged_stopped = [&] {
            if (watch.IsPlaying()) return false;
            outcome.stopped_early = next_frame <= end_ms;  // frames still come
            outcome.seen_after = free_at - last_shown;
            outcome.last_frame = frame;
            outcome.frame_num = watch.FrameNum();
            outcome.total_frames = watch.TotalFrames();
            return true;
        };
        if (reports_first) deliver();
        watch.Pulse(free_at);
        if (judged_stopped()) return outcome;
        if (!reports_first) deliver();
        if (judged_stopped()) return outcome;
    }
    return outcome;
}

TEST(FlashFrameWatch, AMovieThatStopsItselfIsSeenAfterItsStallTimeWithinTwoTurns) {
    for (const Loop& loop : kLoops) {
        for (bool reports_first : {true, false}) {
            // The movie ends at every phase of the loop's turn.
            for (std::int64_t end = 3000; end < 3000 + loop.turn_ms; end += loop.turn_ms / 20) {
                SCOPED_TRACE(std::string(loop.what) + ", ends at " + std::to_string(end) +
                             (reports_first ? ", reports first" : ", pulse first"));
                const Outcome outcome = Watch(loop, reports_first, end, 20000, 1000);
                EXPECT_FALSE(outcome.stopped_early);
                ASSERT_GE(outcome.seen_after, 0) << "the end was never seen";
                EXPECT_GT(outcome.seen_after, StallMs(loop.frame_rate)) << "within the stall time";
                EXPECT_LE(outcome.seen_after, 2 * loop.turn_ms + StallMs(loop.frame_rate));
                EXPECT_EQ(outcome.frame_num, outcome.last_frame);
                EXPECT_EQ(outcome.total_frames, 1000);
            }
        }
    }
}

TEST(FlashFrameWatch, ALoopingMovieKeepsPlaying) {
    for (const Loop& loop : kLoops) {
        for (bool reports_first : {true, false}) {
            SCOPED_TRACE(std::string(loop.what) +
                         (reports_first ? ", reports first" : ", pulse first"));
            const Outcome outcome = Watch(loop, reports_first, 1'000'000, 60000, 5);
            EXPECT_EQ(outcome.seen_after, -1) << "taken as stopped";
        }
    }
}

TEST(FlashFrameWatch, ReportsHandledLateCountAtTheTimeTheFrameWasShown) {
    FrameWatch watch;
    watch.Loaded(0, 24, 100, true);
    watch.SetPaused(0, false);
    watch.Pulse(100);
    watch.Frame(150, 1);
    watch.Pulse(1200);
    // The report of a frame shown long ago arrives now: the movie's clock is
    // not set back by it.
    watch.Frame(1100, 2);
    watch.Frame(300, 3);
    watch.Pulse(2300);
    EXPECT_TRUE(watch.IsPlaying());
    watch.Pulse(3400);  // judged as at 2300: 1200 ms without a frame
    EXPECT_FALSE(watch.IsPlaying());
}

// Runs the watch's pulse every 100 ms up to the time given.
void PulseUntil(FrameWatch& watch, std::int64_t& now, std::int64_t until) {
    for (; now < until; now += 100) watch.Pulse(now);
    watch.Pulse(now);
}

TEST(FlashFrameWatch, PausesAndBlockedThreadsAreNoStall) {
    FrameWatch watch;
    std::int64_t now = 0;
    watch.Loaded(now, 12, 10, true);
    watch.SetPaused(now, false);
    watch.Frame(now, 1);
    watch.SetPaused(now, true);
    EXPECT_FALSE(watch.IsPlaying());
    PulseUntil(watch, now, 5000);
    watch.SetPaused(now, false);
    watch.Pulse(now);
    EXPECT_TRUE(watch.IsPlaying());  // the pause did not count

    // The thread was blocked for 3 s (frame reports still queued): the next
    // pulse judges the movie as it was at the pulse before, not as it is.
    now += 3000;
    watch.Pulse(now);
    EXPECT_TRUE(watch.IsPlaying());
}

TEST(FlashFrameWatch, MoviesThatCannotReportCountAsPlayingUntilStopped) {
    struct Case {
        const char* what;
        int total;
        bool reports;
    };
    const Case cases[] = {{"one frame", 1, true}, {"ActionScript 3", 40, false}};
    for (const auto& c : cases) {
        FrameWatch watch;
        std::int64_t now = 0;
        watch.Loaded(now, 12, c.total, c.reports);
        watch.SetPaused(now, false);
        PulseUntil(watch, now, 20000);
        EXPECT_TRUE(watch.IsPlaying()) << c.what;
        watch.SetPaused(now, true);
        EXPECT_FALSE(watch.IsPlaying()) << c.what;
    }
}

TEST(FlashFrameWatch, NothingLoadedAMissingMovieAndASilentMovieAreNotPlaying) {
    FrameWatch nothing;
    nothing.SetPaused(0, false);
    EXPECT_FALSE(nothing.IsPlaying());

    FrameWatch missing;
    missing.Failed();
    missing.SetPaused(0, false);
    EXPECT_FALSE(missing.IsPlaying());
    EXPECT_EQ(missing.TotalFrames(), 0);

    // Loaded but no frame ever arrives (the engine could not show it).
    FrameWatch silent;
    std::int64_t now = 0;
    silent.Loaded(now, 12, 30, true);
    silent.SetPaused(now, false);
    PulseUntil(silent, now, FrameWatch::kFirstFrameMs - 100);
    EXPECT_TRUE(silent.IsPlaying());
    PulseUntil(silent, now, FrameWatch::kFirstFrameMs + 200);
    EXPECT_FALSE(silent.IsPlaying());
}

}  // namespace
