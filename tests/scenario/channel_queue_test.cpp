// The channel's download queue: request files, the ready/waiting rule on
// ListBox1's line count, the stored name, and refused names.
#include <gtest/gtest.h>

#include <algorithm>

#include "scenario/channel_fixture.h"

namespace {

using channel_testing::ChannelShow;
using channel_testing::Gbk;
using channel_testing::SimMovie;

const std::string kUrl = "http://127.0.0.1:18081/movies/new.swf";

class ChannelQueue : public ChannelShow {
  protected:
    // The movie the server sends, with a load time.
    void Serve(const std::string& url, int delay_ms, int frames = 0) {
        controls::sim::SimPage page;
        page.bytes = SimMovie{.frames = 30, .loops = true, .frame_ms = 100}.Bytes();
        page.delay_ms = delay_ms;
        page.frames = frames;
        web().AddPage(url, page);
    }
    std::size_t Requests() { return loader().Navigations().size(); }
    bool Listed(const std::string& name) {
        return std::count(Playlist().begin(), Playlist().end(), name) > 0;
    }
    // The loader's saves under a name (the main window has a WebBrowser1 too).
    std::size_t Saves(const std::string& name) {
        return Calls({"WebBrowser1.Save " + name}).size();
    }
};

TEST_F(ChannelQueue, TwoLineRequestWaitsWhileLoadingThenStoresListsAndPlays) {
    AddMovie("a.swf");
    Serve(kUrl, 300);
    Start();
    DropRequest(kUrl + "\r\nnew.\r\n");
    sim().RunFor(1000);  // the poll reads it
    EXPECT_EQ(QueueLines(), (std::vector<kit::Text>{kUrl, "new."}));
    EXPECT_EQ(app::DownloadUrl, kUrl);
    EXPECT_EQ(app::MovieName, "new.");
    ASSERT_EQ(Requests(), 1u);
    EXPECT_EQ(loader().Navigations()[0].address, kUrl);

    sim().RunFor(1000);  // loaded; the tick at 2000 finds no request
    EXPECT_EQ(kit::ReadFileBytes("new.swf"), web().Find(kUrl)->bytes) << "the bytes as sent";
    EXPECT_EQ(QueueLines(), (std::vector<kit::Text>{kUrl, "new.", "process ok"}));
    EXPECT_EQ(Playlist().back(), "new.swf");
    EXPECT_EQ(channel().ComboBox3->GetText(), "new.swf");
    EXPECT_EQ(channel().ComboBox3->ItemIndex(), 0) << "the selection is not moved";
    EXPECT_EQ(channel().Edit1->GetText(), PathOf("new.swf"));
    EXPECT_FALSE(kit::FileExists("down.ini"));
    EXPECT_EQ(flash().Movie(), PathOf("new.swf"));
    EXPECT_TRUE(flash().Visible());
    EXPECT_TRUE(flash().IsPlaying());
    EXPECT_EQ(Requests(), 1u);
}

struct ShortRequest {
    const char* bytes;
    std::size_t lines;
    const char* error;
};

class ChannelShortRequest : public ChannelQueue,
                            public ::testing::WithParamInterface<ShortRequest> {};

TEST_P(ChannelShortRequest, FailsAndLeavesTheQueueWaitingForGood) {
    const ShortRequest& c = GetParam();
    Start();
    DropRequest(c.bytes);
    sim().RunFor(1000);
    EXPECT_EQ(QueueLines().size(), c.lines);
    EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{c.error}));
    EXPECT_EQ(Requests(), 0u);
    if (c.lines == 1) {
        EXPECT_EQ(app::DownloadUrl, "http://127.0.0.1:18081/one.swf");
    }
    // A good request later is not read: the queue stays waiting.
    DropRequest(kUrl + "\r\nnew.\r\n");
    sim().RunFor(5000);
    EXPECT_EQ(Requests(), 0u);
    EXPECT_TRUE(kit::FileExists("down.ini"));
}

INSTANTIATE_TEST_SUITE_P(ZeroAndOneLine, ChannelShortRequest,
                         ::testing::Values(ShortRequest{"", 0, "List index out of bounds (0)."},
                                           ShortRequest{"http://127.0.0.1:18081/one.swf\r\n", 1,
                                                        "List index out of bounds (1)."}));

TEST_F(ChannelQueue, RequestOfThreeLinesStaysReadyAndRestartsOnEveryTick) {
    Serve(kUrl, 1500);  // slower than a tick
    Start();
    DropRequest(kUrl + "\r\nnew.\r\nextra line\r\n");
    sim().RunFor(4500);  // ticks at 1000 .. 4000
    EXPECT_EQ(Requests(), 4u);
    EXPECT_EQ(QueueLines().size(), 3u);
    EXPECT_FALSE(kit::FileExists("new.swf"));

    // Once the page loads between two ticks, the request ends.
    Serve(kUrl, 300);
    sim().RunFor(1000);
    EXPECT_TRUE(kit::FileExists("new.swf"));
    EXPECT_FALSE(kit::FileExists("down.ini"));
    EXPECT_EQ(QueueLines().back(), "process ok");
    sim().RunFor(3000);
    EXPECT_EQ(Requests(), 5u);
}

TEST_F(ChannelQueue, RequestWaitingAtStartIsStartedBeforeThePlaylistIsBuilt) {
    AddMovie("a.swf");
    Serve(kUrl, 300);
    DropRequest(kUrl + "\nnew.");
    Start();
    EXPECT_EQ(QueueLines(), (std::vector<kit::Text>{kUrl, "new."}));
    const auto calls = Calls({"WebBrowser1.Navigate " + kUrl, "ShockwaveFlash1.Movie"});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "WebBrowser1.Navigate " + kUrl);
    EXPECT_EQ(calls[1], "ShockwaveFlash1.Movie " + PathOf("a.swf"));
    EXPECT_EQ(Playlist(), (std::vector<kit::Text>{"a.swf"}));

    sim().RunFor(500);
    EXPECT_EQ(Playlist(), (std::vector<kit::Text>{"a.swf", "new.swf"}));
    EXPECT_EQ(flash().Movie(), PathOf("new.swf"));
}

TEST_F(ChannelQueue, ShortRequestAtStartStopsTheWindowsCreation) {
    AddMovie("a.swf");
    DropRequest(kUrl + "\r\n");
    Start();
    EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{"List index out of bounds (1)."}));
    EXPECT_EQ(QueueLines().size(), 1u);
    EXPECT_TRUE(Playlist().empty());
    EXPECT_TRUE(flash().Loaded().empty());
    EXPECT_TRUE(channel().Visible());
}

TEST_F(ChannelQueue, StoredNameAlreadyPresentIsKeptAndListedOnce) {
    ASSERT_TRUE(kit::WriteFileBytes("new.swf", "the old movie"));
    Serve(kUrl, 200);
    Start();
    DropRequest(kUrl + "\r\nnew.\r\n");
    sim().RunFor(1500);
    EXPECT_EQ(Requests(), 1u);
    EXPECT_EQ(Saves("new.swf"), 0u);
    EXPECT_EQ(kit::ReadFileBytes("new.swf"), "the old movie");
    EXPECT_EQ(std::count(Playlist().begin(), Playlist().end(), "new.swf"), 1);
    EXPECT_EQ(QueueLines().back(), "process ok");
    EXPECT_EQ(flash().Movie(), PathOf("new.swf"));

    // A name differing only in case is an entry of its own.
    DropRequest(kUrl + "\r\nNEW.\r\n");
    sim().RunFor(1000);
    EXPECT_TRUE(Listed("NEW.swf"));
    EXPECT_TRUE(Listed("new.swf"));
}

TEST_F(ChannelQueue, PageCompletingTwiceSavesOnceAndFinishesTwice) {
    Serve(kUrl, 300, /*frames=*/1);
    Start();
    DropRequest(kUrl + "\r\nnew.\r\n");
    sim().RunFor(1500);
    EXPECT_EQ(Saves("new.swf"), 1u);
    EXPECT_EQ(QueueLines(), (std::vector<kit::Text>{kUrl, "new.", "process ok", "process ok"}));
    EXPECT_EQ(std::count(Playlist().begin(), Playlist().end(), "new.swf"), 1);
    const auto loads = flash().Loaded();
    EXPECT_EQ(std::count(loads.begin(), loads.end(), PathOf("new.swf")), 2);
}

TEST_F(ChannelQueue, StoredNamesDecideFileAndPlayer) {
    AddMovie("a.swf");
    Start();
    struct Case {
        const char* requested;
        const char* stored;
        bool flash;
    };
    const Case cases[] = {
        {"clip.", "clip.swf", true},
        {"clip.swf", "clip.swfswf", true},
        {"clip", "clip", false},
        {"a.b", "a.bswf", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        const std::string url = std::string("http://127.0.0.1:18081/get/") + c.requested;
        Serve(url, 200);
        DropRequest(url + "\r\n" + c.requested + "\r\n");
        ASSERT_TRUE(sim().RunUntil([] { return !kit::FileExists("down.ini"); }, 3000));
        EXPECT_EQ(kit::ReadFileBytes(c.stored), web().Find(url)->bytes);
        EXPECT_EQ(Playlist().back(), c.stored);
        EXPECT_EQ(channel().ComboBox3->GetText(), c.stored);
        EXPECT_EQ(flash().Visible(), c.flash);
        EXPECT_EQ(real().Visible(), !c.flash);
        if (c.flash) {
            EXPECT_EQ(flash().Movie(), PathOf(c.stored));
        } else {
            EXPECT_EQ(real().Source(), c.stored);
        }
    }
}

// Names that would store or play something outside the current directory.
TEST_F(ChannelQueue, UnsafeNamesAreRefusedAndTheQueueStaysReady) {
    AddMovie("a.swf");
    Serve(kUrl, 200);
    Start();
    const std::string refusal = Gbk("拒绝: 电影名称须为当前目录中的文件名");
    const std::string names[] = {
        "../evil.",
        "..",
        "/tmp/newstv-evil.",
        "sub\\evil.",
        "c:\\evil.",
        "c:evil.",
        "",
        std::string("\x81\x5c") + "evil.",
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto requests = Requests();
        const auto logs = sim().LogLines().size();
        DropRequest(kUrl + "\r\n" + name + "\r\n");
        sim().RunFor(1000);
        EXPECT_EQ(Requests(), requests) << "nothing is fetched";
        EXPECT_EQ(QueueLines(), (std::vector<kit::Text>{kUrl, name, refusal}));
        EXPECT_FALSE(kit::FileExists("down.ini"));
        ASSERT_EQ(sim().LogLines().size(), logs + 1);
        EXPECT_NE(sim().LogLines().back().find("refused download request"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists("../evil.swf"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/newstv-evil.swf"));
    EXPECT_EQ(Playlist(), (std::vector<kit::Text>{"a.swf"}));
    EXPECT_TRUE(ErrorTexts().empty());

    // The next good request goes through.
    DropRequest(kUrl + "\r\nnew.\r\n");
    sim().RunFor(1500);
    EXPECT_TRUE(kit::FileExists("new.swf"));
    EXPECT_EQ(QueueLines().back(), "process ok");
}

TEST_F(ChannelQueue, UnsafeNameAtStartIsRefusedAndTheChannelStarts) {
    AddMovie("a.swf");
    DropRequest(kUrl + "\r\n../evil.\r\n");
    Start();
    EXPECT_EQ(QueueLines().size(), 3u);
    EXPECT_FALSE(kit::FileExists("down.ini"));
    EXPECT_TRUE(loader().Navigations().empty());
    EXPECT_EQ(Playlist(), (std::vector<kit::Text>{"a.swf"}));
    EXPECT_EQ(flash().Movie(), PathOf("a.swf"));
}

// A three-line request keeps loading while a refused one replaces the name:
// its completion must not store under the refused name.
TEST_F(ChannelQueue, CompletionAfterARefusalStoresNothing) {
    Serve(kUrl, 1500);
    Start();
    DropRequest(kUrl + "\r\nnew.\r\nthird\r\n");
    sim().RunFor(1200);  // read at 1000, loading until 2500
    DropRequest(kUrl + "\r\n../evil.\r\n");
    sim().RunFor(3000);  // refused at 2000; the load completes at 2500
    EXPECT_FALSE(std::filesystem::exists("../evil.swf"));
    EXPECT_EQ(Saves("../evil.swf"), 0u);
    EXPECT_EQ(std::count(QueueLines().begin(), QueueLines().end(), "process ok"), 0);
}

}  // namespace
