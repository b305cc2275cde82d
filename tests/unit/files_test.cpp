// Files at the host boundary: names are GBK in the program and UTF-8 on
// disk, and every write goes to a file of its own that is renamed onto the
// name, never through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "kit/files.h"
#include "support/file_size_limit.h"
#include "support/sim_show.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<kit::Text>;
using testing_support::FileSizeLimit;
using testing_support::Gbk;

// Entries of the current directory as the host names them.
std::vector<std::string> HostEntries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string HostBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HostNames, GbkTextBecomesUtf8AndBack) {
    const struct {
        const char* why;
        std::string gbk;
        std::optional<std::string> utf8;
    } cases[] = {
        {"ASCII stays", "clip.swf", "clip.swf"},
        {"Chinese", Gbk("新闻联播.swf"), "新闻联播.swf"},
        {"a trail byte 5C is no separator", Gbk("淺.swf"), "淺.swf"},
        {"full-width and Greek", Gbk("ａα.swf"), "ａα.swf"},
        {"a lone lead byte", "bad\x81.swf", std::nullopt},
        {"a byte GBK never uses", "bad\xFF.swf", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(kit::HostName(c.gbk), c.utf8);
        if (c.utf8) {
            EXPECT_EQ(kit::ProgramName(*c.utf8), c.gbk);
        }
    }
    // Converted before the separators are turned: 淺 is 9C 5C in GBK.
    EXPECT_EQ(kit::Drives(fs::path()).MapPath(Gbk("movies\\淺.swf")), fs::path("movies/淺.swf"));
    // Characters GBK lacks take GB18030's four-byte form, both ways.
    for (const char* host :
         {"\xF0\x9F\x8E\xAC.swf" /* an emoji */, "\xED\x95\x9C.swf" /* Hangul */}) {
        const auto program = kit::ProgramName(host);
        ASSERT_TRUE(program) << host;
        EXPECT_EQ(program->substr(0, 4),
                  kit::Convert("GB18030", "UTF-8", host, "?", 1).substr(0, 4));
        EXPECT_EQ(kit::HostName(*program), host);
    }
    // Bytes that are no UTF-8 have no program name.
    EXPECT_EQ(kit::ProgramName("caf\xE9.swf"), std::nullopt) << "Latin-1, not UTF-8";
}

TEST(HostNames, FilesAreStoredFoundAndDeletedUnderTheirUtf8Names) {
    testing_support::ScratchDir scratch;
    const kit::Text name = Gbk("天气预报.swf");
    ASSERT_TRUE(scratch.Files().WriteFileBytes(name, "movie"));
    EXPECT_EQ(HostEntries(), std::vector<std::string>{"天气预报.swf"}) << "no GBK bytes on disk";
    EXPECT_TRUE(scratch.Files().FileExists(name));
    EXPECT_EQ(scratch.Files().ReadFileBytes(kit::GetCurrentDir() + "\\" + name), "movie");
    EXPECT_EQ(scratch.Files().FileSize(name), 5u);
    EXPECT_TRUE(scratch.Files().DeleteFile(name));
    EXPECT_TRUE(HostEntries().empty());

    // A name with no host form names no file, whatever the disk holds.
    EXPECT_FALSE(scratch.Files().WriteFileBytes("bad\xFF.swf", "x"));
    EXPECT_FALSE(scratch.Files().FileExists("bad\xFF.swf"));
    EXPECT_EQ(scratch.Files().ReadFileBytes("bad\xFF.swf"), std::nullopt);
    EXPECT_TRUE(HostEntries().empty());
}

TEST(HostNames, TheSearchConvertsNamesAndLeavesOutThoseNotUtf8) {
    testing_support::ScratchDir scratch;
    // Copied in by hand: UTF-8 names, among them some the program cannot name.
    for (const char* host : {"b.swf", "阿福.swf", "中文.swf", "\xF0\x9F\x8E\xAC.swf", "caf\xE9.swf",
                             "back\\slash.swf", "note.txt"}) {
        std::ofstream(host) << "x";
    }
    std::vector<std::string> left_out;
    // By code point 中 (4E2D) comes before 阿 (963F); their GBK bytes would
    // put 阿 (B0A2) first.
    // The emoji (1F3AC) comes last by code point, in its four-byte form.
    EXPECT_EQ(scratch.Files().FindEntries(kit::GetCurrentDir(), "*.swf", &left_out),
              (Lines{"b.swf", Gbk("中文.swf"), Gbk("阿福.swf"),
                     *kit::ProgramName("\xF0\x9F\x8E\xAC.swf")}));
    std::sort(left_out.begin(), left_out.end());
    EXPECT_EQ(left_out, (std::vector<std::string>{"back\\slash.swf", "caf\\xE9.swf"}));
}

TEST(HostNames, TheCurrentDirectoryIsNamedInGbk) {
    testing_support::ScratchDir scratch;
    const fs::path start = fs::current_path();
    fs::create_directory("电影");
    fs::current_path("电影");
    std::ofstream("片头.swf") << "x";
    const kit::Text dir = kit::GetCurrentDir();
    EXPECT_EQ(dir, Gbk((start / "电影").string()));
    EXPECT_TRUE(scratch.Files().FileExists(dir + "\\" + Gbk("片头.swf")));

    // A folder the program cannot name (bytes that are no UTF-8) is ".":
    // its files are still reached.
    fs::current_path(start);
    fs::create_directory("caf\xE9");
    fs::current_path("caf\xE9");
    std::ofstream("a.swf") << "x";
    EXPECT_EQ(kit::GetCurrentDir(), ".");
    EXPECT_TRUE(scratch.Files().FileExists(kit::GetCurrentDir() + "\\a.swf"));
    fs::current_path(start);
}

TEST(SafeWrite, ReplacesTheFileWholeAndLeavesNothingElseBehind) {
    testing_support::ScratchDir scratch;
    ASSERT_TRUE(scratch.Files().WriteFileBytes("a.swf", "old movie"));
    struct stat before {};
    ASSERT_EQ(::stat("a.swf", &before), 0);
    ASSERT_TRUE(scratch.Files().WriteFileBytes("a.swf", "the new movie"));
    EXPECT_EQ(HostBytes("a.swf"), "the new movie");
    struct stat after {};
    ASSERT_EQ(::stat("a.swf", &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "a new file renamed onto the name";
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(after.st_mode & 0777, 0666 & ~mask) << "as an ordinary new file";
    EXPECT_EQ(HostEntries(), std::vector<std::string>{"a.swf"});
}

TEST(SafeWrite, RefusesLinksAndReportsWhatTheFileSystemRefused) {
    testing_support::ScratchDir scratch;
    fs::create_directory("outside");
    std::ofstream("outside/target.swf") << "not yours";
    fs::create_directory("movies");
    fs::create_symlink(fs::absolute("outside/target.swf"), "movies/link.swf");
    fs::create_symlink(fs::absolute("outside/nothing.swf"), "movies/dangling.swf");
    std::ofstream("movies/old.swf") << "kept";
    fs::create_directory("movies/folder.swf");
    ASSERT_EQ(::mkfifo("movies/fifo.swf", 0600), 0);  // stands in for a device node

    const struct {
        const char* what;
        std::string path;
        std::string bytes;
        rlim_t size_limit;  // 0: none
        const char* reason;
    } cases[] = {
        {"a link to a file", "movies\\link.swf", "evil", 0, "the name is a symbolic link"},
        {"a dangling link", "movies\\dangling.swf", "evil", 0, "the name is a symbolic link"},
        {"a folder at the name", "movies\\folder.swf", "x", 0, "the name is not a regular file"},
        {"a pipe at the name", "movies\\fifo.swf", "x", 0, "the name is not a regular file"},
        {"a name too long", "movies\\" + std::string(300, 'n') + ".swf", "x", 0,
         "File name too long"},
        {"a full disk", "movies\\old.swf", std::string(64 * 1024, 'x'), 4096,
         "File too large (old.swf)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        {
            std::optional<FileSizeLimit> limit;
            if (c.size_limit) limit.emplace(c.size_limit);
            EXPECT_FALSE(scratch.Files().WriteFileBytes(c.path, c.bytes, &why));
        }
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << why;
    }
    EXPECT_EQ(HostBytes("outside/target.swf"), "not yours");
    EXPECT_FALSE(fs::exists("outside/nothing.swf"));
    EXPECT_TRUE(fs::is_symlink("movies/link.swf"));
    EXPECT_EQ(HostBytes("movies/old.swf"), "kept") << "a failed write leaves the old file";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator("movies")) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_TRUE(fs::is_fifo("movies/fifo.swf")) << "never replaced";
    EXPECT_EQ(left, (std::vector<std::string>{"dangling.swf", "fifo.swf", "folder.swf", "link.swf",
                                              "old.swf"}))
        << "no part file left behind";
    EXPECT_TRUE(scratch.Files().IsSymlink("movies\\dangling.swf"));
    EXPECT_FALSE(scratch.Files().IsSymlink("movies\\old.swf"));
}

// Host paths (the metrics file, screenshots): the same rules, and a file
// that is there is replaced whole.
TEST(SafeWrite, AHostFileIsWrittenAsANewFileAndNeverThroughALink) {
    testing_support::ScratchDir scratch;
    fs::create_directories("outside");
    std::ofstream("outside/target.prom") << "not yours";
    fs::create_symlink(fs::absolute("outside/target.prom"), "metrics.prom");
    std::string why;
    EXPECT_FALSE(kit::WriteHostFile(fs::absolute("metrics.prom"), "newstv_up 1\n", &why));
    EXPECT_EQ(why, "the name is a symbolic link");
    EXPECT_EQ(HostBytes("outside/target.prom"), "not yours");

    ASSERT_TRUE(kit::WriteHostFile(fs::absolute("outside/target.prom"), "newstv_up 1\n", &why));
    EXPECT_EQ(HostBytes("outside/target.prom"), "newstv_up 1\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("outside"), fs::directory_iterator()), 1);
}

}  // namespace
