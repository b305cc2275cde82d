// The channel's playback: start-up, "播", "停", the cycle and the mouse rule.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/show_log.h"
#include "scenario/channel_fixture.h"

namespace {

using channel_testing::ChannelShow;
using channel_testing::Gbk;
using channel_testing::SimMovie;

// Drives the channel window on a simulated clock and checks what its controls show and what the
// two players were told. A test writes movies into the current directory, calls Start, which scans
// them into ComboBox3 and plays the first, then lets time pass with RunFor. Timer14 ticks once a
// second and moves to another item only when the Flash player is no longer playing, so the loads
// to expect follow from the time run. The movies have to be in place before Start, because the
// playlist is expected right after it.
class ChannelPlayback : public ChannelShow {};

// Half the length of a tick, so a movie loaded on one tick is over by the next and the cycle moves
// on at each of them.
constexpr SimMovie kShort{.frames = 5, .loops = false, .frame_ms = 100};  // ends in 0.5 s

TEST_F(ChannelPlayback, StartWithoutMoviesOrRequestShowsTheEmptyChannel) {
    Start();
    // These captions are also the queue's ready state: a request is taken while ListBox1 holds
    // them, but not while it holds only the two lines of a request.
    EXPECT_EQ(QueueLines(),
              (std::vector<kit::Text>{Gbk("下载路径---"), Gbk("电影名称---"), Gbk("处理状态...")}));
    EXPECT_TRUE(Playlist().empty());
    EXPECT_EQ(channel().ComboBox3->GetText(), "");
    EXPECT_TRUE(real().Visible());
    EXPECT_FALSE(flash().Visible());
    EXPECT_EQ(real().Source(), "");
    EXPECT_EQ(real().ControlsText(), "ImageWindow");
    EXPECT_EQ(channel_browser("WebBrowser2").Navigations().at(0).address, context_.ChannelPageUrl);

    // The first tick finds the empty playlist and switches the cycle off.
    EXPECT_TRUE(channel().Timer14->Enabled());
    sim().RunFor(1000);
    EXPECT_FALSE(channel().Timer14->Enabled());
    // The total and the current frame joined by five dots; both are zero because the Flash player
    // was given no movie.
    EXPECT_EQ(channel().Label1->Caption(), "0.....0");
    EXPECT_TRUE(flash().Loaded().empty());
}

// The scan accepts the extension in either case and does not ask whether the entry is a file, so
// CLIP.SWF and the directory folder.swf are listed while notes.txt is left out.
TEST_F(ChannelPlayback, ScanListsEveryKindOfSwfEntryAndPlaysTheFirst) {
    AddMovie("a.swf", kShort);
    AddMovie("CLIP.SWF", kShort);
    std::filesystem::create_directory("folder.swf");
    AddMovie("notes.txt");
    Start();
    // In the directory index's order: names folded to upper case.
    EXPECT_EQ(Playlist(), (std::vector<kit::Text>{"a.swf", "CLIP.SWF", "folder.swf"}));
    EXPECT_EQ(channel().ComboBox3->ItemIndex(), 0);
    EXPECT_EQ(channel().ComboBox3->GetText(), "a.swf");
    EXPECT_TRUE(flash().Visible());
    EXPECT_FALSE(real().Visible());
}

TEST_F(ChannelPlayback, ScanOrderIsTheDirectoryIndexOrderWhateverTheHostsOrder) {
    // Made last to first; upper and lower case mixed; GBK names, whose bytes
    // sort otherwise than their UTF-16 units (乙 D2D2 before 中 D6D0 in GBK).
    for (const auto& name : {Gbk("乙.swf"), Gbk("中.swf"), std::string("d.swf"),
                             std::string("C.swf"), std::string("b.swf"), std::string("A.swf")}) {
        AddMovie(name, kShort);
    }
    Start();
    // Folding puts b.swf between A.swf and C.swf, where plain byte order would give A, C, b, d.
    // The two Chinese names follow their UTF-16 units, 4E2D before 4E59, which is the reverse of
    // their GBK bytes.
    EXPECT_EQ(Playlist(), (std::vector<kit::Text>{"A.swf", "b.swf", "C.swf", "d.swf", Gbk("中.swf"),
                                                  Gbk("乙.swf")}));
    // No time has run since Start, so its own load is the only one.
    EXPECT_EQ(FlashNames(), (std::vector<std::string>{"A.swf"}));
}

// The button goes by the text in ComboBox3, not by the list. A lower-case ".swf" anywhere in the
// text picks the Flash player, so x.swf.bak goes there, while CLIP.SWF, which the scan does list,
// goes to the RealMedia player.
TEST_F(ChannelPlayback, PlayButtonPicksThePlayerByTheNameAndDirectoryPath) {
    AddMovie("a.swf", kShort);
    Start();
    struct Case {
        const char* text;
        bool flash;
    };
    const Case cases[] = {
        {"a.swf", true},          {"CLIP.SWF", false}, {"x.swf.bak", true},
        {"rtsp://h/c.rm", false}, {"", false},         {"news.rm", false},
    };
    for (const auto& c : cases) {
        sim().Trace().clear();
        // Switched off beforehand, so that finding it on shows the click did it, and finding it
        // off shows that a RealMedia name does not touch it.
        channel().Timer14->SetEnabled(false);
        channel().ComboBox3->SetText(c.text);
        channel().Button2->Click();
        EXPECT_EQ(flash().Visible(), c.flash) << c.text;
        EXPECT_EQ(real().Visible(), !c.flash) << c.text;
        // Both players stop first, the RealMedia one first.
        const auto calls = Calls({"RealAudio1.", "ShockwaveFlash1."});
        ASSERT_GE(calls.size(), 2u) << c.text;
        EXPECT_EQ(calls[0], "RealAudio1.DoStop") << c.text;
        EXPECT_EQ(calls[1], "ShockwaveFlash1.StopPlay") << c.text;
        if (c.flash) {
            // The Flash player gets the name with the directory in front. The RealMedia player
            // gets the text as typed, which is what lets an rtsp address through unchanged.
            EXPECT_EQ(flash().Movie(), PathOf(c.text));
            EXPECT_TRUE(channel().Timer14->Enabled()) << "the cycle is switched on";
        } else {
            EXPECT_EQ(real().Source(), c.text);
            EXPECT_EQ(real().ControlsText(), "ImageWindow");
            EXPECT_TRUE(real().Playing());
            EXPECT_FALSE(channel().Timer14->Enabled()) << "the cycle is left alone";
        }
    }
}

// The cycle's orders, as the first-started item and the playlist give them.
TEST_F(ChannelPlayback, CycleWithThreeItemsNeverReachesTheLast) {
    for (const char* name : {"C.swf", "B.swf", "A.swf"}) AddMovie(name, kShort);
    Start();
    ASSERT_EQ(Playlist(), (std::vector<kit::Text>{"A.swf", "B.swf", "C.swf"}));
    // Start loads A.swf and the six ticks at 1000 to 6000 load one movie each, which makes seven.
    // The cycle wraps after the second of the three items, so C.swf does not appear.
    sim().RunFor(6000);
    EXPECT_EQ(FlashNames(), (std::vector<std::string>{"A.swf", "B.swf", "A.swf", "B.swf", "A.swf",
                                                      "B.swf", "A.swf"}));
}

TEST_F(ChannelPlayback, CycleWithOneItemAlternatesWithTheBareDirectory) {
    AddMovie("only.swf", kShort);
    Start();
    // The tick at 1000 steps past the only item: nothing is selected, the text is empty, and the
    // directory joined with that empty name is still handed to the Flash player.
    sim().RunFor(1000);
    EXPECT_EQ(channel().ComboBox3->GetText(), "");
    EXPECT_EQ(channel().ComboBox3->ItemIndex(), -1);
    EXPECT_EQ(flash().Movie(), Dir() + "\\");
    // Ticks at 2000, 3000 and 4000 add the item, the bare path and the item again; with the load
    // at Start and the one at 1000 that makes five.
    sim().RunFor(3000);
    EXPECT_EQ(FlashNames(), (std::vector<std::string>{"only.swf", "", "only.swf", "", "only.swf"}));
    EXPECT_EQ(channel().ComboBox3->GetText(), "only.swf");
}

TEST_F(ChannelPlayback, LastItemPickedByTheUserIsFollowedByAnEmptyPathThenTheFirst) {
    for (const char* name : {"a.swf", "b.swf", "c.swf"}) AddMovie(name, kShort);
    Start();
    const auto items = Playlist();
    sim().RunFor(300);
    channel().ComboBox3->SetItemIndex(2);  // the user picks it from the list
    channel().Button2->Click();
    // The index of the load the click has just made, so the names compared below begin with c.swf.
    const auto from = flash().Loaded().size() - 1;
    // c.swf runs from 300 to 800. The tick at 1000 finds it over and steps past the end of the
    // list; the tick at 2000 comes back to the first item.
    sim().RunFor(2500);  // ticks at 1000 and 2000
    EXPECT_EQ(FlashNames(from), (std::vector<std::string>{items[2], "", items[0]}));
}

TEST_F(ChannelPlayback, LoopingMovieHoldsTheCycle) {
    AddMovie("a.swf", kShort);
    AddMovie("loop.swf", {.frames = 5, .loops = true, .frame_ms = 100});
    AddMovie("c.swf", kShort);
    Start();
    // A known order: a.swf, loop.swf, c.swf, with a.swf playing.
    channel().ComboBox3->Items().Assign({"a.swf", "loop.swf", "c.swf"});
    // Going through -1 makes index 0 a fresh selection whatever the new lines left behind. The
    // list is replaced at all because the scan would put loop.swf last of three, where the cycle
    // does not get to it.
    channel().ComboBox3->SetItemIndex(-1);
    channel().ComboBox3->SetItemIndex(0);
    channel().Button2->Click();
    const auto from = flash().Loaded().size() - 1;
    // Ten ticks: the first moves from a.swf to loop.swf, and the other nine find that one still
    // playing and leave it.
    sim().RunFor(10000);
    EXPECT_EQ(FlashNames(from), (std::vector<std::string>{"a.swf", "loop.swf"}));
    EXPECT_TRUE(flash().IsPlaying());
    EXPECT_EQ(channel().Label1->Caption().rfind("5.....", 0), 0u);
}

TEST_F(ChannelPlayback, LabelShowsTotalAndCurrentFrameOnEveryTick) {
    AddMovie("a.swf", {.frames = 120, .loops = true, .frame_ms = 100});
    Start();
    sim().RunFor(1000);
    // Playback begins at frame 1, and 1000 ms at 100 ms a frame adds ten, hence 11.
    EXPECT_EQ(channel().Label1->Caption(), "120.....11");
    // Also in RealMedia mode, where the Flash player goes on unseen.
    channel().ComboBox3->SetText("news.rm");
    channel().Button2->Click();
    sim().RunFor(1000);
    EXPECT_EQ(channel().Label1->Caption().rfind("120.....", 0), 0u);
}

TEST_F(ChannelPlayback, StopInFlashModeSwitchesTheCycleOff) {
    for (const char* name : {"a.swf", "b.swf", "c.swf"}) AddMovie(name, kShort);
    Start();
    sim().RunFor(200);
    sim().Trace().clear();
    channel().Button3->Click();
    // The click first stops both players, whichever is in use, and then stops the one in use
    // again; here that is the Flash player.
    EXPECT_EQ(Calls({"RealAudio1.", "ShockwaveFlash1."}),
              (std::vector<std::string>{"RealAudio1.DoStop", "ShockwaveFlash1.StopPlay",
                                        "ShockwaveFlash1.StopPlay"}));
    EXPECT_FALSE(channel().Timer14->Enabled());
    EXPECT_FALSE(flash().IsPlaying());
    const auto loads = flash().Loaded().size();
    sim().RunFor(5000);
    EXPECT_EQ(flash().Loaded().size(), loads) << "nothing moves on";
    // "播" with a movie switches it on again.
    channel().Button2->Click();
    EXPECT_TRUE(channel().Timer14->Enabled());
}

TEST_F(ChannelPlayback, StopInRealMediaModeLeavesTheCycleRunningUnseen) {
    for (const char* name : {"a.swf", "b.swf", "c.swf"}) AddMovie(name, kShort);
    Start();
    const auto items = Playlist();
    channel().ComboBox3->SetText("news.rm");
    channel().Button2->Click();
    sim().Trace().clear();
    channel().Button3->Click();
    // The third stop goes to the RealMedia player because it is the one in use, and in this mode
    // the timer is not switched off.
    EXPECT_EQ(Calls({"RealAudio1.", "ShockwaveFlash1."}),
              (std::vector<std::string>{"RealAudio1.DoStop", "ShockwaveFlash1.StopPlay",
                                        "RealAudio1.DoStop"}));
    EXPECT_TRUE(channel().Timer14->Enabled());
    EXPECT_FALSE(real().Playing());

    // Within a second the next movie starts in the hidden Flash player.
    const auto loads = flash().Loaded().size();
    sim().RunFor(1000);
    ASSERT_EQ(flash().Loaded().size(), loads + 1);
    // The typed news.rm is not in the list, yet the cycle goes on from the place of a.swf. So
    // items[1] comes next, and its name replaces the typed text in ComboBox3.
    EXPECT_EQ(FlashNames(loads), (std::vector<std::string>{items[1]}));
    EXPECT_TRUE(flash().IsPlaying());
    EXPECT_FALSE(flash().Visible());
    EXPECT_TRUE(real().Visible());
    EXPECT_EQ(channel().ComboBox3->GetText(), items[1]);
}

TEST_F(ChannelPlayback, RealMediaModeKeepsTheClipWhileTheCycleGoesOnInTheFlashPlayer) {
    for (const char* name : {"a.swf", "b.swf", "c.swf"}) AddMovie(name, kShort);
    Start();
    const auto items = Playlist();
    // With the clock at 500, the ticks at 1000, 2000 and 3000 fall into the 3000 ms run below and
    // give its three loads.
    sim().RunFor(500);
    channel().ComboBox3->SetText("news.rm");
    channel().Button2->Click();
    EXPECT_TRUE(real().Playing());
    const auto loads = flash().Loaded().size();
    sim().RunFor(3000);
    // "播" stopped the Flash player, so the next tick already moves on.
    EXPECT_EQ(FlashNames(loads), (std::vector<std::string>{items[1], items[0], items[1]}));
    EXPECT_TRUE(real().Playing());
    EXPECT_EQ(real().Source(), "news.rm");
    EXPECT_TRUE(real().Visible());
    EXPECT_FALSE(flash().Visible());
}

// Button2 would give clip.rm to the RealMedia player; the cycle does not look at the name and
// hands each item to the Flash player.
TEST_F(ChannelPlayback, CycleSendsItemsWithoutSwfToTheFlashPlayerToo) {
    AddMovie("a.swf", kShort);
    Start();
    channel().ComboBox3->Items().Add("clip.rm");
    // Keeps clip.rm from being the last of the list, a place the cycle does not step to from
    // a.swf.
    channel().ComboBox3->Items().Add("z.swf");
    sim().RunFor(1000);
    EXPECT_EQ(FlashNames(1), (std::vector<std::string>{"clip.rm"}));
    EXPECT_TRUE(flash().Visible());
    EXPECT_EQ(real().Source(), "");
}

// A dangling link and a file that is no movie among the movies: each is
// logged once and passed over, never counted as played, until its file
// changes; the good movies play on.
TEST_F(ChannelPlayback, AMovieThatCannotBePlayedIsLoggedOnceAndNotCounted) {
    AddMovie("a.swf", SimMovie{.frames = 5, .frame_ms = 100});
    AddMovie("b.swf", SimMovie{.frames = 5, .frame_ms = 100});
    ASSERT_TRUE(files().WriteFileBytes("evil.swf", "sim-unplayable"));
    std::filesystem::create_symlink("/nonexistent/newstv-movie.swf", "gone.swf");
    AddMovie("z.swf", SimMovie{.frames = 5, .frame_ms = 100});  // last: never reached by the cycle
    // Only the difference from played_before is compared, so plays counted before Start do not
    // matter.
    const auto played = [] { return kit::CurrentShowStats().Count(kit::ShowEvent::MoviePlayed); };
    const auto lines_with = [this](const std::string& part) {
        return std::count_if(
            sim().LogLines().begin(), sim().LogLines().end(),
            [&](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    const auto played_before = played();
    Start();
    // These 180 ticks bring the cycle round to the two bad entries many times, so a count of one
    // shows that the repeats stay out of the log.
    sim().RunFor(3 * 60 * 1000);
    EXPECT_EQ(lines_with("movie evil.swf cannot be played"), 1);
    EXPECT_EQ(lines_with("movie gone.swf cannot be played"), 1);
    EXPECT_EQ(lines_with("movie played: evil.swf"), 0);
    EXPECT_EQ(lines_with("movie played: gone.swf"), 0);
    EXPECT_GT(lines_with("movie played: a.swf"), 10);
    // The counter and the log must agree, so an entry that was passed over may not raise either of
    // them.
    EXPECT_EQ(played() - played_before,
              static_cast<std::uint64_t>(lines_with("show: movie played:")));
    // The file changes: news once more.
    ASSERT_TRUE(files().WriteFileBytes("evil.swf", "sim-unplayable, longer"));
    sim().RunFor(60 * 1000);
    EXPECT_EQ(lines_with("movie evil.swf cannot be played"), 2);
}

TEST_F(ChannelPlayback, EveryMouseButtonOnTheBackdropHidesTheWindowAndTheShowGoesOn) {
    for (const char* name : {"a.swf", "b.swf", "c.swf"}) AddMovie(name, kShort);
    Start();
    for (auto button :
         {kit::TMouseButton::mbLeft, kit::TMouseButton::mbRight, kit::TMouseButton::mbMiddle}) {
        // Each handler hides the window, so it has to be shown again before the next one is tried,
        // or the check would pass without it.
        channel().Show();
        channel().Panel2->OnMouseDown(channel().Panel2, button, 40, 40);
        EXPECT_FALSE(channel().Visible());
        channel().Show();
        channel().OnMouseDown(&channel(), button, 5, 600);
        EXPECT_FALSE(channel().Visible());
    }
    EXPECT_FALSE(application_->Terminated());
    EXPECT_TRUE(form1().Visible());
    // Counted while the window is hidden; the two ticks in the next 2000 ms must still load
    // movies.
    const auto loads = flash().Loaded().size();
    sim().RunFor(2000);
    EXPECT_GT(flash().Loaded().size(), loads) << "hiding stops nothing";
}

}  // namespace
