// A window that stops drawing while it should move is told once, and once
// more when it draws again; a window not meant to move is never frozen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/blank_picture.h"
#include "platform/qt/widgets/frame_stall.h"

namespace {

using platform::qt::widgets::FrameStall;
// The literal times in these tests rest on this being 60'000 ms, as the "60 s" in the expected
// line shows: 3 * kLimit is 180'000, so a last look at 185'000 still comes before the frame at
// 200'000.
constexpr std::int64_t kLimit = FrameStall::kLimitMs;

// Looks every second from `from` up to and including `to`; returns the lines.
std::vector<std::string> Watch(FrameStall& stall, std::int64_t from, std::int64_t to,
                               bool should_move = true) {
    std::vector<std::string> lines;
    for (std::int64_t now = from; now <= to; now += 1000) {
        // Check gives an empty line when there is nothing to tell, so the size of the result
        // counts the tellings, not the looks.
        if (std::string line = stall.Check(now, should_move); !line.empty()) lines.push_back(line);
    }
    return lines;
}

TEST(FrameStall, NoFrameForTheLimitIsToldOnceAndTheNextFrameOnceMore) {
    FrameStall stall("main", 0);
    stall.Frame(5000);
    // The last look here is at 64'000, 59 s after the frame at 5000 and one step short of the
    // limit.
    EXPECT_TRUE(Watch(stall, 1000, 5000 + kLimit - 1000).empty());
    EXPECT_FALSE(stall.Frozen());

    // These are 121 looks, from 65'000 to 185'000, yet one line: staying frozen is not told again.
    const auto frozen = Watch(stall, 5000 + kLimit, 5000 + 3 * kLimit);
    ASSERT_EQ(frozen.size(), 1u);
    EXPECT_EQ(frozen[0],
              "frames: main window has delivered no new frame for 60 s although it "
              "should move");
    EXPECT_TRUE(stall.Frozen());
    // The time runs from the last frame, 185'000 - 5000, and not from the moment the freeze was
    // told.
    EXPECT_EQ(stall.SinceFrameMs(5000 + 3 * kLimit), 3 * kLimit);

    stall.Frame(200'000);
    const auto back = Watch(stall, 200'000, 210'000);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], "frames: main window draws again");
    EXPECT_FALSE(stall.Frozen());
    EXPECT_EQ(stall.SinceFrameMs(210'000), 10'000);
}

TEST(FrameStall, FramesKeepItQuietAndAPauseStopsItsClock) {
    FrameStall stall("channel", 0);
    // Frames come every 30 s, so a look finds a gap of 29 s at most, under half the limit.
    for (std::int64_t now = 0; now <= 5 * kLimit; now += 1000) {
        if (now % 30'000 == 0) stall.Frame(now);
        EXPECT_EQ(stall.Check(now, true), "") << now;
    }
    // Paused for long, no frames: not frozen, and not at once on resuming.
    EXPECT_TRUE(Watch(stall, 5 * kLimit, 10 * kLimit, false).empty());
    EXPECT_FALSE(stall.Frozen());
    // The last frame was at 300'000, 301 s before this look, but the limit counts anew from here:
    // quiet up to 660'000, told at 661'000.
    const std::int64_t resumed = 10 * kLimit + 1000;
    EXPECT_TRUE(Watch(stall, resumed, resumed + kLimit - 1000).empty());
    EXPECT_EQ(Watch(stall, resumed + kLimit, resumed + kLimit).size(), 1u);
}

TEST(FrameStall, AFrozenWindowThatIsPausedIsNoLongerWatched) {
    FrameStall stall("channel", 0);
    // With no frame at all the limit runs from the start time given to the constructor, and
    // reaching it exactly is enough.
    ASSERT_EQ(Watch(stall, 0, kLimit).size(), 1u);
    const auto lines = Watch(stall, kLimit + 1000, kLimit + 5000, false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no longer watched"), std::string::npos) << lines[0];
    EXPECT_FALSE(stall.Frozen());
}

TEST(FrameStall, OneViewOfAWindowIsNamedAsSuchAndItsLimitMayBeShorter) {
    // The fourth argument replaces kLimitMs for this object, and the seconds in the message follow
    // it.
    FrameStall stall("main", 0, "scroll display", 10'000);
    EXPECT_TRUE(Watch(stall, 1000, 9000).empty());
    const auto frozen = Watch(stall, 10'000, 20'000);
    ASSERT_EQ(frozen.size(), 1u);
    EXPECT_EQ(frozen[0],
              "frames: main window's scroll display has delivered no new frame for 10 s "
              "although it should move");
    stall.Frame(21'000);
    const auto back = Watch(stall, 21'000, 22'000);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], "frames: main window's scroll display draws again");
    EXPECT_EQ(stall.Window(), "main");
}

TEST(BlankPicture, OneColourOverNearlyAllOfTheWindow) {
    struct Case {
        const char* what;
        std::size_t odd;  // pixels of 100 that differ from the rest
        bool blank;
    };
    // The bound lies between 97 and 98 equal pixels of 100: two odd ones still count as blank,
    // three do not.
    const Case cases[] = {
        {"all white", 0, true},
        {"a cursor's worth of other pixels", 2, true},
        {"a short line of text", 3, false},
        {"half and half", 50, false},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> pixels(100, 0xFFFFFFu);
        for (std::size_t i = 0; i < c.odd; ++i) pixels[i] = 0x000000u;
        EXPECT_EQ(app::NearlyOneColour(pixels), c.blank) << c.what;
    }
    // Alpha is no colour; nothing sampled is not blank.
    EXPECT_TRUE(app::NearlyOneColour({0xFF102030u, 0x00102030u, 0x80102030u}));
    EXPECT_FALSE(app::NearlyOneColour({}));
}

}  // namespace
