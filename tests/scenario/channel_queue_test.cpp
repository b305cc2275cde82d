// The channel's download queue: request files, the ready/waiting rule on
// ListBox1's line count, the stored name, and refused names.
#include <gtest/gtest.h>

#include <algorithm>

#include "scenario/channel_fixture.h"

namespace {

using channel_testing::ChannelShow;
using channel_testing::Gbk;
using channel_testing::SimMovie;

// Takes the download queue from request file to player. A test registers a page with Serve, writes
// down.ini, and lets the simulated clock reach the next one-second poll, which reads the address
// line and the name line and starts the loader. When the load ends, the bytes are stored, the name
// joins the playlist, the movie plays, and ListBox1 gets a closing line. The request file stays on
// disk until its request is finished, failed or refused, so its disappearance is the sign several
// tests wait for. Pages have to be registered before the poll that fetches them.
const std::string kUrl = "http://127.0.0.1:18081/movies/new.swf";

// Requests counts the loader's navigations and Saves the files it wrote, so fetching and storing
// are checked apart: a name that is already present gives one request and no save.
class ChannelQueue : public ChannelShow {
  protected:
    // The movie the server sends, with a load time.
    void Serve(const std::string& url, int delay_ms, int frames = 0) {
        platform::sim::SimPage page;
        // The movie loops, and a looping movie holds the cycle, so a stored movie is still the one
        // loaded when a test looks at the Flash player some ticks later.
        page.bytes = SimMovie{.frames = 30, .loops = true, .frame_ms = 100}.Bytes();
        page.delay_ms = delay_ms;
        page.frames = frames;
        web().AddPage(url, page);
    }
    std::size_t Requests() { return loader().Navigations().size(); }
    bool Listed(const std::string& name) {
        return std::count(Playlist().begin(), Playlist().end(), name) > 0;
    }
    // The loader's saves under a name of the movie folder (the main window
    // has a WebBrowser1 too).
    std::size_t Saves(const std::string& name) {
        // Calls matches by prefix, so asking for new.swf would also count a save of new.swfswf.
        return Calls({"WebBrowser1.Save " + PathOf(name)}).size();
    }
};

TEST_F(ChannelQueue, TwoLineRequestWaitsWhileLoadingThenStoresListsAndPlays) {
    AddMovie("a.swf");
    Serve(kUrl, 300);
    Start();
    DropRequest(kUrl + "\r\nnew.\r\n");
    // Read at 1000 and loaded at 1300, so at this point only the two request lines are listed and
    // nothing has been stored.
    sim().RunFor(1000);  // the poll reads it
    EXPECT_EQ(QueueLines(), (std::vector<kit::Text>{kUrl, "new."}));
    ASSERT_EQ(Requests(), 1u);
    EXPECT_EQ(loader().Navigations()[0].address, kUrl);

    sim().RunFor(1000);  // loaded; the tick at 2000 finds no request
    EXPECT_EQ(files().ReadFileBytes("new.swf"), web().Find(kUrl)->bytes) << "the bytes as sent";
    // The closing line brings the count from two, which means waiting, to three, which means
    // ready.
    EXPECT_EQ(QueueLines(), (std::vector<kit::Text>{kUrl, "new.", "process ok"}));
    EXPECT_EQ(Playlist().back(), "new.swf");
    // The text is set without selecting the new item: it names new.swf while ItemIndex still
    // points at a.swf.
    EXPECT_EQ(channel().ComboBox3->GetText(), "new.swf");
    EXPECT_EQ(channel().ComboBox3->ItemIndex(), 0) << "the selection is not moved";
    EXPECT_EQ(channel().Edit1->GetText(), PathOf("new.swf"));
    EXPECT_FALSE(files().FileExists("down.ini"));
    EXPECT_EQ(flash().Movie(), PathOf("new.swf"));
    EXPECT_TRUE(flash().Visible());
    EXPECT_TRUE(flash().IsPlaying());
    EXPECT_EQ(Requests(), 1u);
}

// A request file read while its writer is still at it: left in place, read
// again at every tick, and started once it is complete. No error box.
TEST_F(ChannelQueue, ShortRequestIsReadAgainUntilItIsComplete) {
    AddMovie("a.swf");
    Serve(kUrl, 300);
    Start();
    const auto ready = QueueLines();
    // An empty file, an address cut short, and a full address line with no name after it. The
    // contents differ from one another, which is why three log lines are expected further down.
    for (const std::string& partial :
         std::vector<std::string>{"", "http://127.0.0.1:18081/ne", kUrl + "\r\n"}) {
        SCOPED_TRACE(partial);
        DropRequest(partial);
        sim().RunFor(1000);
        EXPECT_TRUE(files().FileExists("down.ini")) << "left in place";
        // A short request must not reach ListBox1, since listing its lines would change the count
        // that the ready rule reads.
        EXPECT_EQ(QueueLines(), ready) << "the queue stays ready";
        EXPECT_EQ(Requests(), 0u);
    }
    const auto logged = std::count_if(
        sim().LogLines().begin(), sim().LogLines().end(), [](const std::string& line) {
            return line.find("read again at the next tick") != std::string::npos;
        });
    EXPECT_EQ(logged, 3) << "one log line for each content, not one a tick";

    DropRequest(kUrl + "\r\nnew.\r\n");
    sim().RunFor(1000);
    EXPECT_EQ(QueueLines(), (std::vector<kit::Text>{kUrl, "new."}));
    EXPECT_EQ(Requests(), 1u);
    sim().RunFor(1000);
    EXPECT_TRUE(files().FileExists("new.swf"));
    EXPECT_FALSE(files().FileExists("down.ini"));
    EXPECT_EQ(flash().Movie(), PathOf("new.swf"));
    EXPECT_TRUE(ErrorTexts().empty());
}

// The third line brings ListBox1 to three lines while the movie is still loading. The line count
// alone would therefore read as ready, and down.ini is still there to be read again, so the
// download in flight has to hold the poll back as well.
TEST_F(ChannelQueue, RequestOfThreeLinesDownloadsOnce) {
    Serve(kUrl, 3500);  // slower than three ticks
    Start();
    DropRequest(kUrl + "\r\nnew.\r\nextra line\r\n");
    // The polls at 2000, 3000 and 4000 all fall within the load, and the run includes what is due
    // at its very end, 4500.
    sim().RunFor(4500);  // read at 1000, loaded at 4500
    EXPECT_EQ(Requests(), 1u) << "the download in flight is never restarted";
    EXPECT_TRUE(files().FileExists("new.swf"));
    EXPECT_FALSE(files().FileExists("down.ini"));
    EXPECT_EQ(QueueLines(), (std::vector<kit::Text>{kUrl, "new.", "extra line", "process ok"}));
    sim().RunFor(3000);
    EXPECT_EQ(Requests(), 1u);

    // Ready for the next one.
    const std::string next = "http://127.0.0.1:18081/movies/next.swf";
    Serve(next, 300);
    DropRequest(next + "\r\nnext.\r\n");
    // The clock stands at 7500 when the request is dropped; it is read at 8000 and loaded at 8300.
    sim().RunFor(1500);
    EXPECT_TRUE(files().FileExists("next.swf"));
}

// A fetch that fails stores nothing under the name, says so in ListBox1 and
// the log, and leaves the queue ready; a good download of the name later
// goes through.
TEST_F(ChannelQueue, FailedFetchStoresNothingAndTheQueueIsReadyAgain) {
    // Thirty looping frames keep a.swf loaded through all the failures, so the check that playback
    // is undisturbed does not depend on where the cycle stands.
    AddMovie("a.swf", {.frames = 30, .loops = true, .frame_ms = 100});
    Start();
    struct Case {
        const char* what;
        platform::sim::SimPage page;
        const char* reason;
    };
    platform::sim::SimPage not_found;
    not_found.bytes = "<html><body>404 Not Found</body></html>";
    not_found.http_status = 404;
    platform::sim::SimPage server_error;
    // Both error pages carry a body, so it is the status and not an empty answer that has to stop
    // them from being stored as a movie.
    server_error.bytes = std::string(5000, 'x');
    server_error.http_status = 500;
    platform::sim::SimPage unreachable;
    unreachable.unreachable = true;
    const Case cases[] = {{"404", not_found, "HTTP 404"},
                          {"500", server_error, "HTTP 500"},
                          {"no answer", unreachable, "host not found"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The address stays the same, so each case's page takes the place of the one before.
        web().AddPage(kUrl, c.page);
        DropRequest(kUrl + "\r\nnew.\r\n");
        ASSERT_TRUE(sim().RunUntil([&] { return !files().FileExists("down.ini"); }, 3000));
        EXPECT_FALSE(files().FileExists("new.swf"));
        EXPECT_EQ(Saves("new.swf"), 0u);
        // The failure text is the third line and so makes the queue ready by itself; the next case
        // relies on that to be read at all.
        EXPECT_EQ(QueueLines(),
                  (std::vector<kit::Text>{kUrl, "new.", Gbk("下载失败: ") + c.reason}));
        EXPECT_FALSE(Listed("new.swf"));
        EXPECT_EQ(flash().Movie(), PathOf("a.swf")) << "playback goes on as it was";
        // Looks at the newest log line, so the refusal has to be the last thing logged by the time
        // down.ini is gone.
        EXPECT_NE(sim().LogLines().back().find("download refused (load-failed)"),
                  std::string::npos);
        EXPECT_NE(sim().LogLines().back().find(c.reason), std::string::npos);
    }
    EXPECT_TRUE(ErrorTexts().empty());

    Serve(kUrl, 300);
    DropRequest(kUrl + "\r\nnew.\r\n");
    // At most 1000 ms until the next poll and 300 ms of loading, which fits whatever moment the
    // cases above ended at.
    sim().RunFor(1500);
    EXPECT_EQ(files().ReadFileBytes("new.swf"), web().Find(kUrl)->bytes);
    EXPECT_EQ(QueueLines().back(), "process ok");
    EXPECT_EQ(flash().Movie(), PathOf("new.swf"));
}

TEST_F(ChannelQueue, RequestWaitingAtStartIsStartedBeforeThePlaylistIsBuilt) {
    AddMovie("a.swf");
    Serve(kUrl, 300);
    // Bare line feeds here, where the other requests use carriage return and line feed; both have
    // to split into the same two lines.
    DropRequest(kUrl + "\nnew.\n");
    Start();
    EXPECT_EQ(QueueLines(), (std::vector<kit::Text>{kUrl, "new."}));
    // The trace keeps the order of the calls, so the positions in this list show that the fetch
    // began before the first movie was loaded.
    const auto calls = Calls({"WebBrowser1.Navigate " + kUrl, "ShockwaveFlash1.Movie"});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "WebBrowser1.Navigate " + kUrl);
    EXPECT_EQ(calls[1], "ShockwaveFlash1.Movie " + PathOf("a.swf"));
    EXPECT_EQ(Playlist(), (std::vector<kit::Text>{"a.swf"}));

    // Start has already read the request, so the 300 ms load ends without waiting for a poll. The
    // new name goes to the end of the list, after the scanned ones.
    sim().RunFor(500);
    EXPECT_EQ(Playlist(), (std::vector<kit::Text>{"a.swf", "new.swf"}));
    EXPECT_EQ(flash().Movie(), PathOf("new.swf"));
}

TEST_F(ChannelQueue, ShortRequestAtStartIsLeftForThePollAndTheChannelStarts) {
    AddMovie("a.swf");
    Serve(kUrl, 300);
    DropRequest(kUrl + "\r\n");
    // Unlike a complete request, a short one is not acted on during Start; the playlist is built
    // and a.swf plays as if there were no request.
    Start();
    EXPECT_TRUE(ErrorTexts().empty());
    EXPECT_EQ(QueueLines().size(), 3u) << "the row captions: ready";
    EXPECT_EQ(Playlist(), (std::vector<kit::Text>{"a.swf"}));
    EXPECT_EQ(flash().Movie(), PathOf("a.swf"));
    EXPECT_TRUE(files().FileExists("down.ini"));

    DropRequest(kUrl + "\r\nnew.\r\n");  // the writer finishes
    // The poll at 1000 reads the finished request and the load ends at 1300.
    sim().RunFor(1500);
    EXPECT_TRUE(files().FileExists("new.swf"));
    EXPECT_EQ(flash().Movie(), PathOf("new.swf"));
}

// The page is fetched all the same, but a file that already has the name is neither overwritten
// nor listed a second time; the old file is what gets played.
TEST_F(ChannelQueue, StoredNameAlreadyPresentIsKeptAndListedOnce) {
    ASSERT_TRUE(files().WriteFileBytes("new.swf", "the old movie"));
    Serve(kUrl, 200);
    Start();
    DropRequest(kUrl + "\r\nnew.\r\n");
    sim().RunFor(1500);
    EXPECT_EQ(Requests(), 1u);
    EXPECT_EQ(Saves("new.swf"), 0u);
    EXPECT_EQ(files().ReadFileBytes("new.swf"), "the old movie");
    EXPECT_EQ(std::count(Playlist().begin(), Playlist().end(), "new.swf"), 1);
    EXPECT_EQ(QueueLines().back(), "process ok");
    EXPECT_EQ(flash().Movie(), PathOf("new.swf"));

    // A name differing only in case is an entry of its own.
    DropRequest(kUrl + "\r\nNEW.\r\n");
    // The clock stands at 1500, so the request is read at 2000 and loaded at 2200, before the run
    // ends at 2500.
    sim().RunFor(1000);
    EXPECT_TRUE(Listed("NEW.swf"));
    EXPECT_TRUE(Listed("new.swf"));
}

// The WebBrowser control reports completion for each frame as well as for the page. Finishing on a
// frame's report would save, list and play the movie more than once, so one save, one entry and
// one load are expected.
TEST_F(ChannelQueue, APageWithFramesCompletesOnceAndFinishesOnce) {
    Serve(kUrl, 300, /*frames=*/2);
    Start();
    DropRequest(kUrl + "\r\nnew.\r\n");
    sim().RunFor(1500);
    EXPECT_EQ(Saves("new.swf"), 1u);
    EXPECT_EQ(QueueLines(), (std::vector<kit::Text>{kUrl, "new.", "process ok"}));
    EXPECT_EQ(std::count(Playlist().begin(), Playlist().end(), "new.swf"), 1);
    const auto loads = flash().Loaded();
    EXPECT_EQ(std::count(loads.begin(), loads.end(), PathOf("new.swf")), 1);
}

// A requested name with a dot in it gets "swf" added at its end; one without a dot is stored as it
// is. The player then follows from ".swf" in the stored name: clip.swfswf contains it and goes to
// the Flash player, a.bswf does not and goes to the RealMedia player.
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
        // Stops as soon as the request is done. In RealMedia mode the cycle keeps ticking, and a
        // longer run could put another item's name into ComboBox3 before it is checked.
        ASSERT_TRUE(sim().RunUntil([&] { return !files().FileExists("down.ini"); }, 3000));
        EXPECT_EQ(files().ReadFileBytes(c.stored), web().Find(url)->bytes);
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
    // The two bytes 81 5C form one GBK character whose second byte equals a backslash. That
    // literal is joined with + because the hex escape would otherwise take in the "e" of "evil".
    // The empty name is a complete request with a blank second line, unlike the file that ends
    // after the address, which is read again instead of refused.
    const std::string names[] = {
        "../evil.",
        "..",
        "/tmp/newstv-evil.",
        "sub\\evil.",
        "c:\\evil.",
        "c:evil.",
        "",
        std::string("\x81\x5c") + "evil.",
        "\x1b[31mred.",            // a terminal's colour in every listing
        "\x1b]2;owned\x07title.",  // and its window title
        "bad\xFF.",                // no GBK: it would be stored as "bad?.swf"
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto requests = Requests();
        auto refusals = [this] {
            return std::count_if(
                sim().LogLines().begin(), sim().LogLines().end(), [](const std::string& line) {
                    return line.find("download refused (unsafe-name)") != std::string::npos;
                });
        };
        const auto logged = refusals();
        DropRequest(kUrl + "\r\n" + name + "\r\n");
        sim().RunFor(1000);
        EXPECT_EQ(Requests(), requests) << "nothing is fetched";
        // Address, name and refusal make three lines, so the next name in the loop is read at the
        // very next poll.
        EXPECT_EQ(QueueLines(), (std::vector<kit::Text>{kUrl, name, refusal}));
        EXPECT_FALSE(files().FileExists("down.ini"));
        // One more than before: the refusal removes down.ini, so later polls do not find it and
        // log it again.
        EXPECT_EQ(refusals(), logged + 1);
    }
    // With "swf" added, these are the places where the names above would have ended up.
    EXPECT_FALSE(std::filesystem::exists("../evil.swf"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/newstv-evil.swf"));
    EXPECT_EQ(Playlist(), (std::vector<kit::Text>{"a.swf"}));
    EXPECT_TRUE(ErrorTexts().empty());

    // The next good request goes through.
    DropRequest(kUrl + "\r\nnew.\r\n");
    sim().RunFor(1500);
    EXPECT_TRUE(files().FileExists("new.swf"));
    EXPECT_EQ(QueueLines().back(), "process ok");
}

// A name with a control character is refused, and the log shows it escaped.
TEST_F(ChannelQueue, ANameWithAControlCharacterIsLoggedEscaped) {
    Serve(kUrl, 200);
    Start();
    DropRequest(kUrl + "\r\n\x1b]2;owned\x07.\r\n");
    sim().RunFor(1000);
    EXPECT_FALSE(files().FileExists("down.ini"));
    std::vector<std::string> lines;
    for (const auto& line : sim().LogLines()) {
        if (line.find("holds a control character") != std::string::npos) lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 1u);
    // The expected text holds a backslash, an x and two digits for each control byte, not the byte
    // itself, so printing the log cannot set off the terminal sequence.
    EXPECT_NE(lines[0].find("\"\\x1b]2;owned\\x07.\""), std::string::npos) << lines[0];
    // Looks at every entry instead of one expected name, so a file stored under any spelling that
    // kept the escape byte would be found.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        EXPECT_EQ(entry.path().filename().string().find('\x1b'), std::string::npos);
    }
}

// A request file that stays half-written for a minute (its writer is gone,
// or a zero byte ends its text early) is refused and removed with one line;
// the queue takes the next request.
TEST_F(ChannelQueue, AHalfWrittenRequestUnchangedForAMinuteIsRemoved) {
    Serve(kUrl, 200);
    Start();
    // The length 9 is needed because the constructor without it would stop at the zero byte and
    // make this the same as the second case. The bytes are CR, LF, zero, the four of "new.", CR
    // and LF.
    const std::string halves[] = {kUrl, kUrl + "\r\n", kUrl + std::string("\r\n\0new.\r\n", 9)};
    for (const std::string& half : halves) {
        SCOPED_TRACE(half);
        const auto removed = [this] {
            return std::count_if(sim().LogLines().begin(), sim().LogLines().end(),
                                 [](const std::string& line) {
                                     return line.find("still half-written") != std::string::npos;
                                 });
        };
        const auto before = removed();
        DropRequest(half);
        // One second short of the minute after the drop, so the file must still be there. The wait
        // after it allows 3000 ms more, since the poll first sees the file up to a second after it
        // was written.
        sim().RunFor(59000);
        EXPECT_TRUE(files().FileExists("down.ini")) << "its writer may still be at it";
        ASSERT_TRUE(sim().RunUntil([&] { return !files().FileExists("down.ini"); }, 3000));
        EXPECT_EQ(removed(), before + 1);
        EXPECT_EQ(Requests(), 0u);
    }
    DropRequest(kUrl + "\r\nnew.\r\n");
    sim().RunFor(1500);
    EXPECT_TRUE(files().FileExists("new.swf"));
    EXPECT_EQ(QueueLines().back(), "process ok");
}

// A request file of megabytes is not read whole: it is removed with one line.
TEST_F(ChannelQueue, ARequestFileOverItsBoundIsRemoved) {
    Serve(kUrl, 200);
    Start();
    // The first two lines would make a good request, so only the size can be the reason for
    // refusing it: 8 << 20 is 8388608 bytes, 128 times the bound of 64 KB.
    DropRequest(kUrl + "\r\nnew.\r\n" + std::string(8 << 20, 'x') + "\r\n");
    sim().RunFor(1000);
    EXPECT_FALSE(files().FileExists("down.ini"));
    EXPECT_EQ(Requests(), 0u);
    // The whole message is matched and counted, so a second line for the same file would fail the
    // test.
    EXPECT_EQ(std::count_if(sim().LogLines().begin(), sim().LogLines().end(),
                            [](const std::string& line) {
                                return line.find(
                                           "download refused (request-too-big): request "
                                           "file down.ini is over 64 KB: removed") !=
                                       std::string::npos;
                            }),
              1);
    DropRequest(kUrl + "\r\nnew.\r\n");
    sim().RunFor(1500);
    EXPECT_TRUE(files().FileExists("new.swf"));
}

TEST_F(ChannelQueue, UnsafeNameAtStartIsRefusedAndTheChannelStarts) {
    AddMovie("a.swf");
    DropRequest(kUrl + "\r\n../evil.\r\n");
    Start();
    // Three lines leave the queue ready after the refusal, and the checks below show that Start
    // still goes on to the scan and the first movie.
    EXPECT_EQ(QueueLines().size(), 3u);
    EXPECT_FALSE(files().FileExists("down.ini"));
    EXPECT_TRUE(loader().Navigations().empty());
    EXPECT_EQ(Playlist(), (std::vector<kit::Text>{"a.swf"}));
    EXPECT_EQ(flash().Movie(), PathOf("a.swf"));
}

// A request dropped while a download is in flight waits for it: the refused
// name never replaces the one being fetched.
TEST_F(ChannelQueue, ARequestDroppedDuringADownloadWaitsForIt) {
    Serve(kUrl, 1500);
    Start();
    // The third line matters: with it ListBox1 counts three lines during the load, so only the
    // download in flight keeps the poll at 2000 from taking the file dropped next.
    DropRequest(kUrl + "\r\nnew.\r\nthird\r\n");
    sim().RunFor(1200);  // read at 1000, loading until 2500
    DropRequest(kUrl + "\r\n../evil.\r\n");
    sim().RunFor(1000);  // the tick at 2000 leaves it alone
    EXPECT_EQ(QueueLines()[1], "new.");
    // Runs from 2200 to 4200, past the end of the load at 2500. The movie must be stored under the
    // name read with its own request, not under the one now in down.ini.
    sim().RunFor(2000);
    EXPECT_FALSE(std::filesystem::exists("../evil.swf"));
    EXPECT_EQ(Saves("../evil.swf"), 0u);
    EXPECT_TRUE(files().FileExists("new.swf"));
    EXPECT_EQ(Requests(), 1u);
}

}  // namespace
