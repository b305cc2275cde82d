#include <gtest/gtest.h>

#include "kit/exception.h"
#include "kit/files.h"
#include "kit/strings.h"
#include "support/sim_show.h"

namespace {

using Lines = std::vector<kit::Text>;

struct LoadCase {
    std::string bytes;
    Lines expected;
};

TEST(TStringsLoad, LineBreaksZeroBytesAndEnds) {
    testing_support::ScratchDir scratch;
    const LoadCase cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},          // a break at the end adds no line
        {"a\nb", {"a", "b"}},                // a last line without a break counts
        {"a\rb\r\rc", {"a", "b", "", "c"}},  // CR alone breaks; two CRs, an empty line
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},          // LF CR is two breaks
        {std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},  // the first zero byte ends the text
        {"", {}},
        {"\r\n", {""}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(kit::WriteFileBytes("c:\\list.txt", c.bytes));
        kit::TStrings list;
        list.Add("old");
        list.LoadFromFile("c:\\list.txt");
        EXPECT_EQ(list.Lines(), c.expected) << "bytes: " << c.bytes;
    }
}

TEST(TStringsLoad, MissingFileRaisesAndKeepsTheLines) {
    testing_support::ScratchDir scratch;
    kit::TStrings list;
    list.Add("kept");
    try {
        list.LoadFromFile("c:\\nowhere.dat");
        FAIL() << "no exception";
    } catch (const kit::Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot open file c:\\nowhere.dat");
    }
    EXPECT_EQ(list.Lines(), Lines{"kept"});

    // A directory of that name is no file either.
    std::filesystem::create_directories(kit::MapPath("c:\\folder.dat"));
    EXPECT_THROW(list.LoadFromFile("c:\\folder.dat"), kit::EFOpenError);
}

TEST(TStringsSave, CrLfAfterEveryLineAndRoundTrip) {
    testing_support::ScratchDir scratch;
    kit::TStrings list;
    list.Add("<html>");
    list.Add("");
    list.Add("     ");
    list.SaveToFile("c:\\autonews");
    EXPECT_EQ(kit::ReadFileBytes("c:\\autonews"), "<html>\r\n\r\n     \r\n");

    kit::TStrings again;
    again.LoadFromFile("c:\\autonews");
    EXPECT_EQ(again.Lines(), list.Lines());

    kit::TStrings empty;
    empty.SaveToFile("c:\\empty");
    EXPECT_EQ(kit::ReadFileBytes("c:\\empty"), "");
}

TEST(TStringsRead, OutOfBoundsNamesTheIndex) {
    kit::TStrings list;
    list.Add("only");
    EXPECT_EQ(list[0], "only");
    for (int index : {1, -1, 7}) {
        try {
            (void)list[index];
            FAIL() << index;
        } catch (const kit::EListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
}

TEST(PathMapping, DrivesFoldersAndRelativeNames) {
    testing_support::ScratchDir scratch;
    const auto root = kit::DriveRoot();
    EXPECT_EQ(kit::MapPath("c:\\news.dat"), root / "c" / "news.dat");
    EXPECT_EQ(kit::MapPath("C:\\WINDOWS\\Temporary Internet Files\\content.ie5\\ttqiv.htm"),
              root / "c" / "WINDOWS/Temporary Internet Files/content.ie5/ttqiv.htm");
    EXPECT_EQ(kit::MapPath("down.ini"), std::filesystem::path("down.ini"));
    EXPECT_EQ(kit::MapPath("/tmp/x\\clip.swf"), std::filesystem::path("/tmp/x/clip.swf"));

    // Writing creates the missing folders.
    EXPECT_TRUE(kit::WriteFileBytes("C:\\WINDOWS\\deep\\x.htm", "x"));
    EXPECT_TRUE(kit::FileExists("c:\\WINDOWS\\deep\\x.htm"));
    EXPECT_TRUE(kit::DeleteFile("c:\\WINDOWS\\deep\\x.htm"));
    EXPECT_FALSE(kit::FileExists("c:\\WINDOWS\\deep\\x.htm"));
    EXPECT_FALSE(kit::FileExists("c:\\WINDOWS\\deep"));  // a folder is not a file
}

TEST(FindEntries, WildcardIgnoresCaseAndListsEveryKind) {
    testing_support::ScratchDir scratch;
    kit::WriteFileBytes("a.swf", "x");
    kit::WriteFileBytes("CLIP.SWF", "x");
    kit::WriteFileBytes("b.swfx", "x");
    std::filesystem::create_directory("dir.swf");
    EXPECT_EQ(kit::FindEntries(kit::GetCurrentDir(), "*.swf"),
              (Lines{"a.swf", "CLIP.SWF", "dir.swf"}));
}

}  // namespace
