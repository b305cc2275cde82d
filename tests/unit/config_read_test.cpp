// The config file is read only when it is a regular file of at most 1 MB:
// a FIFO, a device or a folder is refused at once, without a byte read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/config_read.h"
#include "support/sim_show.h"

namespace {

namespace fs = std::filesystem;
using app::ConfigRead;

TEST(ConfigRead, OnlyARegularFileUpToTheLimitIsRead) {
    testing_support::ScratchDir scratch;
    const fs::path dir = scratch.Path();
    // Each stream is a temporary that closes at the end of its statement, so the contents are on
    // disk before anything is read.
    std::ofstream(dir / "small.ini", std::ios::binary) << "[show]\n";
    // The limit itself is still allowed, and one byte more is refused, which pins the comparison
    // to the exact size.
    std::ofstream(dir / "limit.ini", std::ios::binary) << std::string(app::kMaxConfigBytes, '#');
    std::ofstream(dir / "over.ini", std::ios::binary) << std::string(app::kMaxConfigBytes + 1, '#');
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // no writer: reading it would wait
    // Links are followed: the result is judged by the target, so the 7 bytes of "[show]" and its
    // line end come back through the link too.
    fs::create_symlink(dir / "small.ini", dir / "link.ini");
    struct Case {
        const char* name;
        std::string path;
        ConfigRead result;
        std::size_t bytes;
        // Left empty where the reason isn't compared. For the terminal it depends on whether the
        // test runs with one: the outcome is Failed either way, but the wording can differ.
        std::string why;
    } cases[] = {
        {"small file", (dir / "small.ini").string(), ConfigRead::Read, 7, ""},
        {"link to a file", (dir / "link.ini").string(), ConfigRead::Read, 7, ""},
        {"exactly the limit", (dir / "limit.ini").string(), ConfigRead::Read, app::kMaxConfigBytes,
         ""},
        {"one byte over", (dir / "over.ini").string(), ConfigRead::Failed, 0, "it is over 1 MB"},
        {"missing", (dir / "none.ini").string(), ConfigRead::Missing, 0, ""},
        {"folder", (dir / "folder").string(), ConfigRead::Failed, 0, "it is a folder"},
        {"FIFO", (dir / "fifo").string(), ConfigRead::Failed, 0,
         "it is a FIFO, not a regular file"},
        {"endless device", "/dev/zero", ConfigRead::Failed, 0,
         "it is a device, not a regular file"},
        {"terminal", "/dev/tty", ConfigRead::Failed, 0, ""},  // a device, or not openable here
    };
    for (const Case& c : cases) {
        // A marker that must survive every result other than Read. The caller's text is replaced
        // on success alone, so a missing, refused or oversized file leaves it as it was, with no
        // partial contents.
        std::string text = "untouched";
        std::string why;
        const ConfigRead result = app::ReadConfigFile(c.path, text, why);
        EXPECT_EQ(result, c.result) << c.name;
        if (result == ConfigRead::Read) {
            EXPECT_EQ(text.size(), c.bytes) << c.name;
        } else {
            EXPECT_EQ(text, "untouched") << c.name;
        }
        // A missing file is a result of its own, apart from Failed, and its reason isn't checked
        // here.
        if (!c.why.empty()) {
            EXPECT_EQ(why, c.why) << c.name;
        }
    }
}

}  // namespace
