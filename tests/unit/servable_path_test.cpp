// The local scheme opens only regular files inside the drive root: a table
// of requests as pages could spell them, and the bounded log memo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/servable_path.h"
#include "support/sim_show.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class ServablePathTest : public ::testing::Test {
  protected:
    ServablePathTest() {
        Write(root / "c" / "news.dat", "page");
        Write(root / "c" / "autonews", "headlines");
        Write(root / "c" / "WINDOWS" / "Temporary Internet Files" / "content.ie5" / "ttqiv.htm",
              "scroll");
        Write(scratch.Path() / "outside.txt", "secret");
        Write(scratch.Path() / "drives-2" / "c" / "news.dat", "neighbour");
        Write(scratch.Path() / "elsewhere" / "x.txt", "secret");
        fs::create_symlink(scratch.Path() / "outside.txt", root / "c" / "link.txt");
        fs::create_symlink(root / "c" / "news.dat", root / "c" / "inner-link.dat");
        fs::create_directory_symlink(scratch.Path() / "elsewhere", root / "c" / "linked-dir");
        fs::create_directory_symlink(root, scratch.Path() / "root-link");
    }

    testing_support::ScratchDir scratch;
    const fs::path root = scratch.Path() / "drives";
};

TEST_F(ServablePathTest, ServesRegularFilesInsideTheRootAndRefusesEverythingElse) {
    struct Case {
        std::string requested;  // "<root>" and "<scratch>" stand for the folders
        bool served;
    };
    const Case cases[] = {
        {"<root>/c/news.dat", true},
        {"<root>/c/autonews", true},
        {"<root>/c/WINDOWS/Temporary Internet Files/content.ie5/ttqiv.htm", true},
        {"<root>/c/./news.dat", true},
        {"<root>//c//news.dat", true},
        {"<root>/c/inner-link.dat", true},         // a link that stays inside
        {"<scratch>/root-link/c/news.dat", true},  // the root reached through a link
        {"/etc/hostname", false},
        {"/etc/passwd", false},
        {"<scratch>/outside.txt", false},
        {"<root>/c/../../outside.txt", false},
        {"<root>/c/../c/news.dat", false},  // ".." refused even when it stays inside
        {"<root>/..", false},
        {"<root>/c/link.txt", false},              // a link leading out
        {"<root>/c/linked-dir/x.txt", false},      // a folder link leading out
        {"<scratch>/drives-2/c/news.dat", false},  // a neighbour whose name starts alike
        {"<root>", false},
        {"<root>/c", false},
        {"<root>/c/missing.dat", false},
        {"c/news.dat", false},  // relative
        {"", false},
        {std::string("<root>/c/news.dat") + '\0' + "/../../outside.txt", false},
    };
    for (const auto& c : cases) {
        std::string path = c.requested;
        for (const auto& [token, folder] :
             {std::pair<std::string, fs::path>{"<root>", root}, {"<scratch>", scratch.Path()}}) {
            if (path.rfind(token, 0) == 0) path = folder.string() + path.substr(token.size());
        }
        const auto served = kit::ServablePath(root, fs::path(path));
        EXPECT_EQ(served.has_value(), c.served) << c.requested;
        if (served) {
            EXPECT_TRUE(served->is_absolute());
            EXPECT_EQ(fs::canonical(path), *served) << c.requested;
        }
    }
}

TEST_F(ServablePathTest, NothingIsServedWithoutARoot) {
    EXPECT_FALSE(kit::ServablePath("", root / "c" / "news.dat"));
    EXPECT_FALSE(kit::ServablePath(scratch.Path() / "missing-root", root / "c" / "news.dat"));
    // A root given through a link serves what lies in the real folder.
    EXPECT_TRUE(kit::ServablePath(scratch.Path() / "root-link", root / "c" / "news.dat"));
}

TEST(RefusalMemo, EachAddressOnceThenOneNoteWhenFull) {
    kit::RefusalMemo memo(2);
    EXPECT_EQ(memo.Refused("a"), kit::RefusalMemo::Note::First);
    EXPECT_EQ(memo.Refused("a"), kit::RefusalMemo::Note::Again);
    EXPECT_EQ(memo.Refused("b"), kit::RefusalMemo::Note::First);
    EXPECT_EQ(memo.Refused("c"), kit::RefusalMemo::Note::Full);
    EXPECT_EQ(memo.Refused("d"), kit::RefusalMemo::Note::Again);
    EXPECT_EQ(memo.Refused("b"), kit::RefusalMemo::Note::Again);
}

}  // namespace
