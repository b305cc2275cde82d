// The channel's name rules and the Flash player's stop detection.
#include <gtest/gtest.h>

#include "channel/movie_names.h"
#include "platform/qt/flash_frame_watch.h"
#include "kit/text.h"

namespace {

TEST(ChannelNames, StoredNameAppendsSwfWhenTheNameHoldsADot) {
    struct Case {
        const char* requested;
        const char* stored;
        bool flash;
    };
    const Case cases[] = {
        {"clip.", "clip.swf", true}, {"clip.swf", "clip.swfswf", true},
        {"clip", "clip", false},     {"a.b", "a.bswf", false},
        {".", ".swf", true},         {"CLIP.", "CLIP.swf", true},
    };
    for (const auto& c : cases) {
        const kit::Text stored = channel::StoredName(c.requested);
        EXPECT_EQ(stored, c.stored) << c.requested;
        EXPECT_EQ(channel::IsFlashName(stored), c.flash) << c.requested;
    }
}

TEST(ChannelNames, FlashModeNeedsLowerCaseSwfAnywhere) {
    struct Case {
        const char* text;
        bool flash;
    };
    const Case cases[] = {
        {"a.swf", true}, {"CLIP.SWF", false}, {"x.swf.bak", true}, {"", false},
        {".sw", false},  {"swf", false},      {"a.Swf", false},    {".swf", true},
    };
    for (const auto& c : cases) EXPECT_EQ(channel::IsFlashName(c.text), c.flash) << c.text;
}

TEST(ChannelNames, OnlyPlainFileNamesMayBeStored) {
    struct Case {
        std::string name;
        bool plain;
    };
    const Case cases[] = {
        {"clip.", true},
        {"movie.swf", true},
        {kit::Utf8ToAnsi("动画.swf"), true},
        {"", false},
        {"../clip.", false},
        {"..", false},
        {"a/b.", false},
        {"/tmp/x.", false},
        {"sub\\clip.", false},
        {"\\\\server\\share\\clip.", false},
        {"c:clip.", false},
        {"c:\\windows\\clip.", false},
        {"clip.swf:stream", false},
        // A GBK character whose second byte is a backslash: the host would
        // split the path there.
        {std::string("\x81\x5c") + "clip.", false},
        // Bytes that are no GBK text would reach the disk as "?".
        {"clip\xFF.", false},
        {"clip\x81.", false},  // a lead byte without its trail byte
        {"clip.\xB6", false},  // cut in the middle of a character
        {kit::Utf8ToAnsi("新闻") + "\xB6\xAF.", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(channel::IsPlainFileName(c.name), c.plain) << kit::AnsiToUtf8(c.name);
    }
}

using controls::qt::FrameWatch;

// Runs the watch's pulse every 100 ms up to the time given.
void PulseUntil(FrameWatch& watch, std::int64_t& now, std::int64_t until) {
    for (; now < until; now += 100) watch.Pulse(now);
    watch.Pulse(now);
}

TEST(FlashFrameWatch, AMovieThatStopsReportingStopsPlaying) {
    FrameWatch watch;
    std::int64_t now = 0;
    EXPECT_FALSE(watch.IsPlaying());  // nothing loaded
    watch.Loaded(now, 12, 10, true);
    watch.SetPaused(now, false);
    EXPECT_TRUE(watch.IsPlaying());  // waiting for its first frame
    for (int frame = 1; frame <= 10; ++frame) {
        now += 83;
        watch.Frame(now, frame);
        watch.Pulse(now);
        EXPECT_TRUE(watch.IsPlaying()) << frame;
    }
    EXPECT_EQ(watch.FrameNum(), 10);
    PulseUntil(watch, now, now + 200);
    EXPECT_TRUE(watch.IsPlaying());  // within the stall time
    PulseUntil(watch, now, now + 300);
    EXPECT_FALSE(watch.IsPlaying());
    EXPECT_EQ(watch.TotalFrames(), 10);
}

TEST(FlashFrameWatch, LoopingMovieKeepsPlaying) {
    FrameWatch watch;
    std::int64_t now = 0;
    watch.Loaded(now, 25, 5, true);
    watch.SetPaused(now, false);
    for (int i = 0; i < 200; ++i) {
        now += 40;
        watch.Frame(now, i % 5 + 1);
        watch.Pulse(now);
    }
    EXPECT_TRUE(watch.IsPlaying());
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

TEST(FlashFrameWatch, MissingMovieAndSilentMovieStop) {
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
