// The movie folder is written safely: links at a requested name are refused,
// a request still being written waits, a store that fails lists nothing, and
// names are UTF-8 on disk while the playlist holds them in GBK.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "channel/movie_names.h"
#include "kit/show_log.h"
#include "scenario/channel_fixture.h"
#include "support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;
using channel_testing::ChannelShow;
using channel_testing::Gbk;
using channel_testing::SimMovie;

const std::string kUrl = "http://127.0.0.1:18081/movies/new.swf";

class ChannelStore : public ChannelShow {
  protected:
    static std::uint64_t StoredCount() {
        return kit::CurrentShowStats().Count(kit::ShowEvent::DownloadStored);
    }
    const std::uint64_t stored_before_ = StoredCount();

    void Serve(const std::string& url, int delay_ms) {
        platform::sim::SimPage page;
        page.bytes = SimMovie{.frames = 30, .loops = true, .frame_ms = 100}.Bytes();
        page.delay_ms = delay_ms;
        web().AddPage(url, page);
    }
    std::size_t Requests() { return loader().Navigations().size(); }
    bool Listed(const kit::Text& name) {
        return std::count(Playlist().begin(), Playlist().end(), name) > 0;
    }
    long LogLinesWith(const std::string& part) {
        return std::count_if(sim().LogLines().begin(), sim().LogLines().end(),
                             [&](const std::string& line) { return line.find(part) != line.npos; });
    }
    // Downloads counted as stored since the test began.
    std::uint64_t Stored() const { return StoredCount() - stored_before_; }
    // The next good request goes through: the queue was left ready.
    void ExpectTheQueueTakesTheNextRequest() {
        const std::string next = "http://127.0.0.1:18081/movies/next.swf";
        Serve(next, 200);
        DropRequest(next + "\r\nnext.\r\n");
        ASSERT_TRUE(sim().RunUntil([&] { return files().FileExists("next.swf"); }, 3000));
        EXPECT_EQ(QueueLines().back(), "process ok");
        EXPECT_EQ(flash().Movie(), PathOf("next.swf"));
    }
};

// The channel's folder is the one start-up hands it, wherever the process
// stands: the playlist, the request file, the stored download and what the
// players get all lie there, and nothing lands in the current directory.
TEST_F(ChannelStore, TheMovieFolderIsTheOneHandedOverNotTheCurrentDirectory) {
    const fs::path folder = scratch_.Path() / "movies";
    fs::create_directories(folder);
    context_.movie_folder = folder;
    std::ofstream(folder / "b.swf") << SimMovie{}.Bytes();
    AddMovie("here.swf");  // in the current directory: not the channel's
    Serve(kUrl, 200);
    const fs::path started_in = fs::current_path();
    Start();
    const kit::Text dir = Gbk(folder.string());
    EXPECT_EQ(Playlist(), std::vector<kit::Text>{"b.swf"});
    EXPECT_EQ(flash().Movie(), dir + "\\b.swf");
    EXPECT_EQ(real().FileFolder(), dir) << "a clip's bare name is looked for there too";

    std::ofstream(folder / "down.ini") << kUrl + "\r\nnew.\r\n";
    ASSERT_TRUE(sim().RunUntil([&] { return fs::exists(folder / "new.swf"); }, 3000));
    EXPECT_FALSE(fs::exists(folder / "down.ini")) << "the request is done";
    EXPECT_EQ(QueueLines().back(), "process ok");
    EXPECT_EQ(flash().Movie(), dir + "\\new.swf");
    EXPECT_FALSE(fs::exists("new.swf"));
    EXPECT_FALSE(fs::exists("down.ini"));
    EXPECT_EQ(fs::current_path(), started_in);
    EXPECT_EQ(Stored(), 1u);
}

TEST_F(ChannelStore, ALinkAtTheRequestedNameIsRefusedDanglingOrNot) {
    AddMovie("a.swf");
    Serve(kUrl, 200);
    fs::create_directory("outside");
    std::ofstream("outside/kept.swf") << "not the channel's";
    fs::create_symlink(fs::absolute("outside/kept.swf"), "evil.swf");
    fs::create_symlink(fs::absolute("outside/made.swf"), "dangling.swf");
    Start();
    for (const char* name : {"evil.", "dangling."}) {
        SCOPED_TRACE(name);
        const auto refused = LogLinesWith("download refused (unsafe-name)");
        DropRequest(kUrl + "\r\n" + name + "\r\n");
        sim().RunFor(1000);
        EXPECT_EQ(Requests(), 0u) << "nothing is fetched";
        EXPECT_FALSE(files().FileExists("down.ini"));
        EXPECT_EQ(QueueLines().back(), Gbk("拒绝: 电影名称须为当前目录中的文件名"));
        EXPECT_EQ(LogLinesWith("download refused (unsafe-name)"), refused + 1);
        EXPECT_NE(sim().LogLines().back().find("symbolic link"), std::string::npos);
    }
    EXPECT_EQ(files().ReadFileBytes("outside/kept.swf"), "not the channel's");
    EXPECT_FALSE(fs::exists("outside/made.swf"));
    EXPECT_EQ(Stored(), 0u);
    ExpectTheQueueTakesTheNextRequest();
}

// A link made while the document loads is not written through either.
TEST_F(ChannelStore, ALinkMadeDuringTheDownloadIsRefused) {
    Serve(kUrl, 1500);
    Start();
    DropRequest(kUrl + "\r\nnew.\r\n");
    sim().RunFor(1200);
    ASSERT_EQ(Requests(), 1u);
    fs::create_symlink("/tmp/newstv-store-test-nothing.swf", "new.swf");
    ASSERT_TRUE(sim().RunUntil([&] { return !files().FileExists("down.ini"); }, 2000));
    EXPECT_FALSE(fs::exists("/tmp/newstv-store-test-nothing.swf"));
    EXPECT_TRUE(fs::is_symlink("new.swf"));
    EXPECT_FALSE(Listed("new.swf"));
    EXPECT_FALSE(files().FileExists("down.ini"));
    EXPECT_EQ(Stored(), 0u);
    fs::remove("new.swf");
    ExpectTheQueueTakesTheNextRequest();
}

TEST_F(ChannelStore, ASecondLineWithoutItsLineEndIsReadAgain) {
    Serve(kUrl, 200);
    Start();
    // The writer has written "mo" of "movie." so far.
    DropRequest(kUrl + "\r\nmo");
    sim().RunFor(1000);
    EXPECT_EQ(Requests(), 0u);
    EXPECT_TRUE(files().FileExists("down.ini"));
    EXPECT_EQ(QueueLines().size(), 3u) << "ready, as before";
    DropRequest(kUrl + "\r\nmovie.\r\n");
    sim().RunFor(1500);
    EXPECT_TRUE(files().FileExists("movie.swf"));
    EXPECT_FALSE(files().FileExists("mo"));
    EXPECT_EQ(QueueLines()[1], "movie.");
}

// A writer that never ends its last line is done when the file stays the
// same for a few reads.
TEST_F(ChannelStore, AnUnendedSecondLineThatStaysTheSameIsTakenAfterAFewReads) {
    Serve(kUrl, 200);
    Start();
    DropRequest(kUrl + "\nmovie.");
    sim().RunFor(channel::kUnfinishedRequestReads * 1000 - 1000);
    EXPECT_EQ(Requests(), 0u);
    sim().RunFor(1000);
    EXPECT_EQ(Requests(), 1u);
    sim().RunFor(1000);
    EXPECT_TRUE(files().FileExists("movie.swf"));
    EXPECT_EQ(LogLinesWith("the second without its line end"), 1) << "logged once";
}

// A store that fails: nothing on the playlist, the reason in the log, the
// request gone and the queue ready, and not counted as stored.
TEST_F(ChannelStore, AFailedStoreListsNothingAndLeavesTheQueueReady) {
    AddMovie("a.swf", {.frames = 30, .loops = true, .frame_ms = 100});
    Start();
    struct Case {
        const char* what;
        kit::Text name;    // requested
        kit::Text stored;  // the name it would be stored under
        rlim_t size_limit;
        const char* reason;
    };
    kit::Text chinese;
    for (int i = 0; i < 100; ++i) chinese += Gbk("长");  // 300 bytes in UTF-8
    const Case cases[] = {
        {"a full disk", "full.", "full.swf", 16, "File too large"},
        {"a name the file system refuses", chinese + ".", chinese + ".swf", 0,
         "File name too long"},
        {"a folder at the name", "folder.", "folder.swf", 0, "the name is not a regular file"},
    };
    fs::create_directory("folder.swf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string url = "http://127.0.0.1:18081/get/" + std::string(c.what);
        Serve(url, 200);
        const auto requests = Requests();
        DropRequest(url + "\r\n" + c.name + "\r\n");
        ASSERT_TRUE(sim().RunUntil([&] { return Requests() > requests; }, 2000));
        {
            std::optional<testing_support::FileSizeLimit> limit;
            if (c.size_limit) limit.emplace(c.size_limit);
            // The document completes and is stored.
            ASSERT_TRUE(sim().RunUntil([&] { return !files().FileExists("down.ini"); }, 1000));
        }
        EXPECT_FALSE(files().FileExists("down.ini"));
        EXPECT_FALSE(files().FileExists(c.stored));
        EXPECT_FALSE(Listed(c.stored));
        EXPECT_EQ(QueueLines().size(), 3u) << "ready";
        EXPECT_EQ(QueueLines().back().rfind(Gbk("保存失败: ") + c.reason, 0), 0u);
        EXPECT_EQ(flash().Movie(), PathOf("a.swf")) << "playback goes on as it was";
        const std::string& logged = sim().LogLines().back();
        EXPECT_NE(logged.find("download refused (store-failed)"), std::string::npos) << logged;
        EXPECT_NE(logged.find(c.reason), std::string::npos) << logged;
        EXPECT_EQ(Stored(), 0u);
    }
    // Only the channel's own entries in the folder: no part file left over.
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(".")) {
        entries.push_back(entry.path().filename().string());
    }
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"a.swf", "folder.swf"}));
    EXPECT_TRUE(ErrorTexts().empty());
    ExpectTheQueueTakesTheNextRequest();
}

TEST_F(ChannelStore, ChineseNamesAreUtf8OnDiskAndProgramTextInThePlaylist) {
    // Copied in by hand, as Linux tools name them.
    for (const char* host : {"b.swf", "中文.swf", "\xF0\x9F\x8E\xAC.swf"}) {
        ASSERT_TRUE(std::ofstream(host) << SimMovie{}.Bytes());
    }
    const std::string url = "http://127.0.0.1:18081/movies/afu.swf";
    Serve(url, 200);
    Start();
    // The emoji has no GBK form; GB18030's four bytes hold it.
    const kit::Text emoji = kit::Utf8ToAnsi("\xF0\x9F\x8E\xAC.swf");
    EXPECT_EQ(Playlist(), (std::vector<kit::Text>{"b.swf", Gbk("中文.swf"), emoji}));
    EXPECT_EQ(LogLinesWith("left out"), 0);

    DropRequest(url + "\r\n" + Gbk("阿福.") + "\r\n");
    sim().RunFor(1500);
    EXPECT_TRUE(fs::exists("阿福.swf")) << "stored under its UTF-8 name";
    EXPECT_EQ(Playlist().back(), Gbk("阿福.swf"));
    EXPECT_EQ(flash().Movie(), PathOf(Gbk("阿福.swf")));
    EXPECT_TRUE(flash().IsPlaying()) << "the player found the file";
    EXPECT_NE(sim().LogLines().end(),
              std::find_if(sim().LogLines().begin(), sim().LogLines().end(),
                           [](const std::string& line) {
                               return line.find("download stored: 阿福.swf") != line.npos;
                           }))
        << "the log is UTF-8";

    // The next scan puts it in its place by code point: 中 (4E2D) before 阿 (963F).
    EXPECT_EQ(files().FindEntries(Dir(), "*.swf"),
              (std::vector<kit::Text>{"b.swf", Gbk("中文.swf"), Gbk("阿福.swf"), emoji}));
}

// Today's programs write the request file in UTF-8, with or without a
// byte-order mark; older ones in GBK. Each names the same movie.
TEST_F(ChannelStore, ARequestInUtf8NamesTheSameMovieAsItsGbkTwin) {
    const std::string url = "http://127.0.0.1:18081/movies/afu.swf";
    Serve(url, 200);
    Start();
    struct Case {
        const char* writer;
        std::string request;
    };
    const Case cases[] = {
        {"GBK", url + "\r\n" + Gbk("阿福.") + "\r\n"},
        {"UTF-8", url + "\r\n阿福.\r\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + url + "\r\n阿福.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writer);
        fs::remove("阿福.swf");
        const auto stored = LogLinesWith("download stored: 阿福.swf");
        DropRequest(c.request);
        sim().RunFor(1500);
        EXPECT_FALSE(files().FileExists("down.ini"));
        EXPECT_TRUE(fs::exists("阿福.swf")) << "one file, under its UTF-8 name";
        EXPECT_EQ(LogLinesWith("download stored: 阿福.swf"), stored + 1);
        EXPECT_EQ(flash().Movie(), PathOf(Gbk("阿福.swf")));
    }
    // Bytes that are neither UTF-8 nor GBK: refused, their line in the log.
    const auto refused = LogLinesWith("download refused (unsafe-name)");
    DropRequest(url + "\r\nbad\xFF.\r\n");
    sim().RunFor(1500);
    EXPECT_FALSE(files().FileExists("down.ini"));
    EXPECT_EQ(LogLinesWith("download refused (unsafe-name)"), refused + 1);
    EXPECT_NE(sim().LogLines().back().find("neither UTF-8 nor GBK"), std::string::npos)
        << sim().LogLines().back();
}

// A movie an earlier build stored under its GBK name: renamed once to its
// UTF-8 name at start, logged, and in the playlist; one whose UTF-8 name is
// taken stays as it was, and says so.
TEST_F(ChannelStore, AMovieStoredUnderItsGbkNameByAnEarlierBuildIsRenamedOnce) {
    ASSERT_TRUE(std::ofstream(Gbk("阿福.swf")) << SimMovie{}.Bytes());
    ASSERT_TRUE(std::ofstream(Gbk("中文.swf")) << "the old bytes");
    ASSERT_TRUE(std::ofstream("中文.swf") << SimMovie{}.Bytes());
    Start();
    EXPECT_TRUE(fs::exists("阿福.swf"));
    EXPECT_FALSE(fs::exists(Gbk("阿福.swf")));
    EXPECT_EQ(LogLinesWith(" (a GBK name of an earlier build) renamed to 阿福.swf"), 1);
    EXPECT_EQ(LogLinesWith("channel: movie \\xb0\\xa2\\xb8\\xa3.swf (a GBK name"), 1)
        << "the old name escaped";
    EXPECT_EQ(LogLinesWith("not renamed: 中文.swf exists"), 1);
    EXPECT_TRUE(fs::exists(Gbk("中文.swf")));
    const auto& playlist = Playlist();
    EXPECT_NE(std::find(playlist.begin(), playlist.end(), Gbk("阿福.swf")), playlist.end());
    EXPECT_NE(std::find(playlist.begin(), playlist.end(), Gbk("中文.swf")), playlist.end());
}

}  // namespace
