// The private working folder: fresh, mode 0700, an unguessable name, gone at
// the end; what a crashed run left is removed at the next start, and nothing
// else is, whatever the record names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/private_folder.h"
#include "support/scoped_env.h"
#include "support/sim_show.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text;
    std::getline(in, text);
    return text;
}

class PrivateFolder : public ::testing::Test {
  protected:
    ~PrivateFolder() override { kit::RemovePrivateFolder(); }
    testing_support::ScratchDir scratch_;
    fs::path base_ = scratch_.Path() / "runtime";
    fs::path record_ = scratch_.Path() / "runtime" / "newstv.folder";
    PrivateFolder() { fs::create_directories(base_); }
};

TEST_F(PrivateFolder, IsMadeFreshAndPrivateUnderAnUnguessableNameAndGoesAtTheEnd) {
    ASSERT_EQ(kit::MakePrivateFolder(base_, record_), "");
    const fs::path first = kit::PrivateFolder();
    EXPECT_EQ(first.parent_path(), base_);
    EXPECT_EQ(first.filename().string().rfind("newstv-", 0), 0u);
    EXPECT_EQ(first.filename().string().size(), std::string("newstv-XXXXXX").size());
    EXPECT_EQ(fs::symlink_status(first).type(), fs::file_type::directory);
    EXPECT_EQ(fs::status(first).permissions(), fs::perms::owner_all);
    EXPECT_EQ(Read(record_), first.string());
    std::ofstream(first / "save.html") << "page";

    kit::RemovePrivateFolder();
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(record_));

    ASSERT_EQ(kit::MakePrivateFolder(base_, record_), "");
    EXPECT_NE(kit::PrivateFolder(), first) << "a new name each run";
}

TEST_F(PrivateFolder, ALeftoverOfACrashedRunIsRemovedButNothingElseTheRecordNames) {
    const fs::path outside = scratch_.Path() / "outside";
    fs::create_directories(outside / "newstv-keep");
    std::ofstream(outside / "precious.txt") << "keep";
    const fs::path leftover = base_ / "newstv-AbC123";
    fs::create_directories(leftover / "saves");
    std::ofstream(leftover / "saves" / "page.html") << "old";
    fs::create_directory_symlink(outside, leftover / "link-out");  // removed, not followed
    fs::create_directory_symlink(outside / "newstv-keep", base_ / "newstv-link");
    fs::create_directories(base_ / "other-folder");
    std::ofstream(base_ / "newstv-file") << "a file";
    struct Case {
        const char* name;
        std::string recorded;
        fs::path removed;  // empty: nothing
    } cases[] = {
        {"a crashed run's folder", leftover.string(), leftover},
        {"a link to a folder", (base_ / "newstv-link").string(), {}},
        {"a folder not named as ours", (base_ / "other-folder").string(), {}},
        {"a file", (base_ / "newstv-file").string(), {}},
        {"a relative name", "newstv-keep", {}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        std::ofstream(record_, std::ios::trunc) << c.recorded << "\n";
        ASSERT_EQ(kit::MakePrivateFolder(base_, record_), "") << c.name;
        if (!c.removed.empty()) {
            EXPECT_FALSE(fs::exists(c.removed)) << c.name;
        }
        EXPECT_EQ(Read(outside / "precious.txt"), "keep") << c.name;
        EXPECT_TRUE(fs::is_directory(outside / "newstv-keep")) << c.name;
        EXPECT_TRUE(fs::is_symlink(base_ / "newstv-link")) << c.name;
        EXPECT_TRUE(fs::is_directory(base_ / "other-folder")) << c.name;
        EXPECT_TRUE(fs::is_regular_file(base_ / "newstv-file")) << c.name;
        EXPECT_EQ(Read(record_), kit::PrivateFolder().string()) << c.name;
        kit::RemovePrivateFolder();
    }
}

TEST_F(PrivateFolder, WithoutARecordOrAStartUpItIsStillPrivateAndNothingIsRemoved) {
    const fs::path leftover = base_ / "newstv-AbC123";
    fs::create_directories(leftover);
    std::ofstream(record_) << leftover.string() << "\n";
    ASSERT_EQ(kit::MakePrivateFolder(base_, {}), "") << "no lock held: no record";
    EXPECT_TRUE(fs::exists(leftover));
    EXPECT_EQ(fs::status(kit::PrivateFolder()).permissions(), fs::perms::owner_all);
    kit::RemovePrivateFolder();
    EXPECT_TRUE(fs::exists(record_)) << "not ours to remove";

    testing_support::ScopedEnv tmpdir("TMPDIR", base_.string());
    const fs::path made = kit::PrivateFolder();  // tests: made on first use
    EXPECT_EQ(made.parent_path(), base_);
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all);
}

TEST_F(PrivateFolder, AFolderThatCannotBeMadeIsSaid) {
    const std::string error = kit::MakePrivateFolder(scratch_.Path() / "no" / "such", record_);
    EXPECT_EQ(error.rfind("cannot make a private folder in " +
                              (scratch_.Path() / "no" / "such").string() + ": ",
                          0),
              0u)
        << error;
}

}  // namespace
