// The private working folder: fresh, mode 0700, an unguessable name, gone at
// the end; what a crashed run left is removed at the next start, and nothing
// else is, whatever the record names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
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

std::unique_ptr<kit::PrivateFolder> Made(const fs::path& base, const fs::path& record) {
    std::string error;
    auto folder = kit::PrivateFolder::Make(base, record, error);
    EXPECT_EQ(error, "");
    EXPECT_NE(folder, nullptr);
    return folder;
}

class PrivateFolder : public ::testing::Test {
  protected:
    testing_support::ScratchDir scratch_;
    fs::path base_ = scratch_.Path() / "runtime";
    fs::path record_ = scratch_.Path() / "runtime" / "newstv.folder";
    PrivateFolder() { fs::create_directories(base_); }
};

TEST_F(PrivateFolder, IsMadeFreshAndPrivateUnderAnUnguessableNameAndGoesAtTheEnd) {
    auto folder = Made(base_, record_);
    ASSERT_TRUE(folder);
    const fs::path first = folder->Path();
    EXPECT_EQ(first.parent_path(), base_);
    EXPECT_EQ(first.filename().string().rfind("newstv-", 0), 0u);
    EXPECT_EQ(first.filename().string().size(), std::string("newstv-XXXXXX").size());
    EXPECT_EQ(fs::symlink_status(first).type(), fs::file_type::directory);
    EXPECT_EQ(fs::status(first).permissions(), fs::perms::owner_all);
    EXPECT_EQ(Read(record_), first.string());
    std::ofstream(first / "save.html") << "page";

    folder.reset();
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(record_));

    folder = Made(base_, record_);
    ASSERT_TRUE(folder);
    EXPECT_NE(folder->Path(), first) << "a new name each run";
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
        const auto folder = Made(base_, record_);
        ASSERT_TRUE(folder) << c.name;
        if (!c.removed.empty()) {
            EXPECT_FALSE(fs::exists(c.removed)) << c.name;
        }
        EXPECT_EQ(Read(outside / "precious.txt"), "keep") << c.name;
        EXPECT_TRUE(fs::is_directory(outside / "newstv-keep")) << c.name;
        EXPECT_TRUE(fs::is_symlink(base_ / "newstv-link")) << c.name;
        EXPECT_TRUE(fs::is_directory(base_ / "other-folder")) << c.name;
        EXPECT_TRUE(fs::is_regular_file(base_ / "newstv-file")) << c.name;
        EXPECT_EQ(Read(record_), folder->Path().string()) << c.name;
    }
}

TEST_F(PrivateFolder, WithoutARecordOrAStartUpItIsStillPrivateAndNothingIsRemoved) {
    const fs::path leftover = base_ / "newstv-AbC123";
    fs::create_directories(leftover);
    std::ofstream(record_) << leftover.string() << "\n";
    auto folder = Made(base_, {});  // no lock held: no record
    ASSERT_TRUE(folder);
    EXPECT_TRUE(fs::exists(leftover));
    EXPECT_EQ(fs::status(folder->Path()).permissions(), fs::perms::owner_all);
    folder.reset();
    EXPECT_TRUE(fs::exists(record_)) << "not ours to remove";

    testing_support::ScopedEnv tmpdir("TMPDIR", base_.string());
    std::string error;
    folder = kit::PrivateFolder::MakeTemporary(error);  // a part run without start-up
    ASSERT_TRUE(folder) << error;
    EXPECT_EQ(folder->Path().parent_path(), base_);
    EXPECT_EQ(fs::status(folder->Path()).permissions(), fs::perms::owner_all);
}

TEST_F(PrivateFolder, AFolderThatCannotBeMadeIsSaid) {
    std::string error;
    EXPECT_EQ(kit::PrivateFolder::Make(scratch_.Path() / "no" / "such", record_, error), nullptr);
    EXPECT_EQ(error.rfind("cannot make a private folder in " +
                              (scratch_.Path() / "no" / "such").string() + ": ",
                          0),
              0u)
        << error;
}

}  // namespace
