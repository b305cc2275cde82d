// The Flash player's frame watch on a busy event loop: the loop is blocked
// for a second at a time, frame reports wait in its queue meanwhile, and the
// watch must neither miss a movie's end nor mistake a playing movie for a
// stopped one. Virtual milliseconds throughout.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/qt/flash_frame_watch.h"

namespace {

using controls::qt::FrameWatch;

constexpr std::int64_t kFrameMs = 42;  // 24 frames a second
constexpr std::int64_t kBlockedMs = 1000;
constexpr std::int64_t kFreeMs = 100;  // between two blocks

// The event loop's turns: blocked, then free for a moment, in which the
// queued frame reports and the watch's pulse are handled in either order.
struct BusyLoop {
    bool reports_first;
    std::int64_t turn_ms = kBlockedMs + kFreeMs;
};

struct Outcome {
    bool stopped_early = false;    // taken as stopped while frames still came
    std::int64_t seen_after = -1;  // ms from the last frame to the verdict
};

// A movie shows a frame every kFrameMs until end_ms (or for ever when looping,
// up to run_ms); returns what the watch made of it.
Outcome Watch(const BusyLoop& loop, std::int64_t end_ms, std::int64_t run_ms, int total_frames) {
    FrameWatch watch;
    watch.Loaded(0, 24, total_frames, true);
    watch.SetPaused(0, false);
    std::int64_t next_frame = kFrameMs;
    int frame = 0;
    std::int64_t last_shown = 0;
    Outcome outcome;
    for (std::int64_t free_at = loop.turn_ms; free_at <= run_ms; free_at += loop.turn_ms) {
        auto deliver = [&] {
            for (; next_frame < free_at && next_frame <= end_ms; next_frame += kFrameMs) {
                frame = frame % total_frames + 1;
                watch.Frame(next_frame, frame);
                last_shown = next_frame;
            }
        };
        if (loop.reports_first) deliver();
        watch.Pulse(free_at);
        if (!loop.reports_first) deliver();
        const bool frames_still_come = next_frame <= end_ms;
        if (!watch.IsPlaying()) {
            outcome.stopped_early = frames_still_come;
            outcome.seen_after = free_at - last_shown;
            return outcome;
        }
    }
    return outcome;
}

TEST(FlashFrameWatchOnABusyLoop, AMovieThatStopsItselfIsSeenWithinAboutTwoSeconds) {
    // Movie ends at every phase of the loop's turn.
    for (bool reports_first : {true, false}) {
        for (std::int64_t end = 3000; end < 3000 + kBlockedMs + kFreeMs; end += 50) {
            SCOPED_TRACE(std::to_string(end) + (reports_first ? " reports first" : " pulse first"));
            const Outcome outcome = Watch({reports_first}, end, 20000, 1000);
            EXPECT_FALSE(outcome.stopped_early);
            ASSERT_GE(outcome.seen_after, 0) << "the end was never seen";
            // Two turns of the loop, and the stall time of the movie.
            EXPECT_LE(outcome.seen_after, 2 * (kBlockedMs + kFreeMs) + FrameWatch::kMinStallMs);
        }
    }
}

TEST(FlashFrameWatchOnABusyLoop, ALoopingMovieKeepsPlaying) {
    for (bool reports_first : {true, false}) {
        SCOPED_TRACE(reports_first ? "reports first" : "pulse first");
        const Outcome outcome = Watch({reports_first}, 1'000'000, 60000, 12);
        EXPECT_EQ(outcome.seen_after, -1) << "taken as stopped";
    }
}

TEST(FlashFrameWatchOnABusyLoop, ReportsHandledLateCountAtTheTimeTheFrameWasShown) {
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

}  // namespace
