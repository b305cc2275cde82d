// Refused files are remembered across runs, as long as they stay the same
// file, and the store stays small whatever a folder holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/refused_files.h"

namespace {

namespace fs = std::filesystem;
using Entry = kit::RefusedFiles::Entry;

class RefusedFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/newstv-refused-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path Store() const { return folder_ / "state" / "refused-movies"; }
    fs::path folder_;
};

TEST_F(RefusedFilesTest, ARefusalHoldsForTheSameFileInTheNextRun) {
    const Entry bomb{"/movies/bomb.swf", 497'000, 1'700'000'000'000};
    {
        kit::RefusedFiles run(Store());
        EXPECT_FALSE(run.Contains(bomb));
        run.Add(bomb);
        EXPECT_TRUE(run.Contains(bomb));
    }
    kit::RefusedFiles next_run(Store());
    EXPECT_TRUE(next_run.Contains(bomb));
    // Another file under the name (new size or time, or a name with a blank)
    // is not the one refused.
    EXPECT_FALSE(next_run.Contains({bomb.path, bomb.size + 1, bomb.modified_ms}));
    EXPECT_FALSE(next_run.Contains({bomb.path, bomb.size, bomb.modified_ms + 1}));
    next_run.Add({"/movies/a name with blanks.swf", 1, 2});
    EXPECT_TRUE(kit::RefusedFiles(Store()).Contains({"/movies/a name with blanks.swf", 1, 2}));
}

TEST_F(RefusedFilesTest, TheStoreKeepsTheLatestAndIgnoresWhatItCannotTrust) {
    {
        kit::RefusedFiles run(Store());
        for (std::size_t i = 0; i < kit::RefusedFiles::kMaxEntries + 10; ++i) {
            run.Add({"/movies/" + std::to_string(i) + ".swf", 1, 1});
        }
    }
    kit::RefusedFiles next_run(Store());
    EXPECT_FALSE(next_run.Contains({"/movies/0.swf", 1, 1})) << "the oldest went";
    EXPECT_TRUE(next_run.Contains(
        {"/movies/" + std::to_string(kit::RefusedFiles::kMaxEntries + 9) + ".swf", 1, 1}));

    // Lines that are no entries are passed over; a store too large is not read.
    {
        std::ofstream out(Store(), std::ios::trunc);
        out << "garbage\n12 x /a.swf\n3 4 /b.swf\n";
    }
    EXPECT_TRUE(kit::RefusedFiles(Store()).Contains({"/b.swf", 3, 4}));
    {
        std::ofstream out(Store(), std::ios::trunc);
        out << "3 4 /b.swf\n" << std::string(kit::RefusedFiles::kMaxStoreBytes, '#');
    }
    EXPECT_FALSE(kit::RefusedFiles(Store()).Contains({"/b.swf", 3, 4}));
    // Without a store the memory lasts this run only.
    kit::RefusedFiles memory_only({});
    memory_only.Add({"/c.swf", 1, 1});
    EXPECT_TRUE(memory_only.Contains({"/c.swf", 1, 1}));
}

}  // namespace
