// The show's log file: lines kept whole, rotation at the size limit, a
// bounded number of old files, and where it lives by default.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "kit/files.h"
#include "kit/log_file.h"
#include "support/scoped_env.h"
#include "support/sim_show.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;

// A file that is absent or unreadable gives "<missing>", so a failed comparison can tell it from a
// file that is there but empty.
std::string Read(const fs::path& path) {
    return kit::Drives(fs::path()).ReadFileBytes(path.string()).value_or("<missing>");
}

TEST(LogFile, LinesGoToTheFileInOrderAndFoldersAreMade) {
    ScratchDir scratch;
    const fs::path path = scratch.Path() / "state" / "newstv" / "newstv.log";
    kit::LogFile log(path);
    ASSERT_TRUE(log.IsOpen());
    log.Append("one");
    log.Append("two");
    EXPECT_EQ(Read(path), "one\ntwo\n") << "each line is on disk once Append returns";
}

TEST(LogFile, AFullFileMovesAsideAndTheOldestGoes) {
    ScratchDir scratch;
    const fs::path path = scratch.Path() / "newstv.log";
    // Lines of 9 bytes with their break: two fit under 20 bytes, a third does not.
    kit::LogFile log(path, /*max_bytes=*/20, /*kept_files=*/2);
    for (int i = 1; i <= 7; ++i) log.Append("line " + std::to_string(i) + "..");
    EXPECT_EQ(Read(path), "line 7..\n");
    EXPECT_EQ(Read(fs::path(path.string() + ".1")), "line 5..\nline 6..\n");
    EXPECT_EQ(Read(fs::path(path.string() + ".2")), "line 3..\nline 4..\n");
    EXPECT_FALSE(fs::exists(path.string() + ".3")) << "lines 1 and 2 are gone";
}

TEST(LogFile, AnExistingFileIsContinuedAndCountsTowardsTheLimit) {
    ScratchDir scratch;
    const fs::path path = scratch.Path() / "newstv.log";
    ASSERT_TRUE(scratch.Files().WriteFileBytes(path.string(), "from the last run\n"));  // 18 bytes
    kit::LogFile log(path, /*max_bytes=*/20, /*kept_files=*/1);
    // "next" with its break is 5 bytes, and 18 + 5 is over 20, so the old text has to move first.
    // A log that counted from zero on opening would append to it instead.
    log.Append("next");
    EXPECT_EQ(Read(path), "next\n");
    EXPECT_EQ(Read(fs::path(path.string() + ".1")), "from the last run\n");
}

TEST(LogFile, ALineLongerThanTheLimitIsWrittenWhole) {
    ScratchDir scratch;
    const fs::path path = scratch.Path() / "newstv.log";
    kit::LogFile log(path, /*max_bytes=*/8, /*kept_files=*/1);
    const std::string long_line(30, 'x');
    // 31 bytes with the break go into an empty file, although the limit is 8. The next line would
    // fit by itself with its 6 bytes, but the file is already over, so it starts a new one.
    log.Append(long_line);
    log.Append("short");
    EXPECT_EQ(Read(fs::path(path.string() + ".1")), long_line + "\n");
    EXPECT_EQ(Read(path), "short\n");
}

TEST(LogFile, AFileThatCannotBeOpenedLeavesTheLogSilent) {
    ScratchDir scratch;
    // A plain file stands where the log needs a folder, so the folder cannot be made whatever
    // rights the test runs with.
    const fs::path blocker = scratch.Path() / "not-a-folder";
    ASSERT_TRUE(scratch.Files().WriteFileBytes(blocker.string(), "a file"));
    kit::LogFile log(blocker / "newstv.log");
    EXPECT_FALSE(log.IsOpen());
    log.Append("nowhere to go");  // and no crash
    EXPECT_EQ(Read(blocker), "a file");
}

using testing_support::ScopedEnv;

TEST(LogFile, DefaultPathFollowsTheStateHome) {
    {
        ScopedEnv state("XDG_STATE_HOME", "/srv/state");
        EXPECT_EQ(kit::DefaultLogFilePath(), fs::path("/srv/state/newstv/newstv.log"));
    }
    ScopedEnv home("HOME", "/home/show");
    // The null pointer stands for an unset variable. Its cast gives the braced list one element
    // type, without which the loop would not compile. An empty or relative value counts as unset
    // too, and the path falls back to HOME.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/state"}) {
        ScopedEnv state("XDG_STATE_HOME", unusable);
        EXPECT_EQ(kit::DefaultLogFilePath(), fs::path("/home/show/.local/state/newstv/newstv.log"))
            << (unusable ? unusable : "unset");
    }
}

}  // namespace
