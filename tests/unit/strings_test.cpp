/*
 * Tests TStrings as it loads, saves and indexes lines, and the Drives calls that turn program
 * paths such as "c:\\news.dat" into host paths. The file tests work inside a ScratchDir and mostly
 * go through its Files(), so writing and reading share one mapping. Loading and saving are held to
 * each other: what SaveToFile writes must load back as the same lines.
 */
#include <gtest/gtest.h>

#include "kit/exception.h"
#include "kit/files.h"
#include "kit/strings.h"
#include "support/sim_show.h"

namespace {

using Lines = std::vector<kit::Text>;

// The bytes are a std::string with an explicit length where needed, because one case holds a zero
// byte that would cut a plain literal short.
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
        {"a\n\rb", {"a", "", "b"}},                      // LF CR is two breaks
        {std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},  // the first zero byte ends the text
        {"", {}},
        {"\r\n", {""}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(scratch.Files().WriteFileBytes("c:\\list.txt", c.bytes));
        kit::TStrings list;
        // This line must be gone after the load, which shows that loading replaces the list
        // instead of adding to it.
        list.Add("old");
        list.LoadFromFile(scratch.Files(), "c:\\list.txt");
        EXPECT_EQ(list.Lines(), c.expected) << "bytes: " << c.bytes;
    }
}

TEST(TStringsLoad, MissingFileRaisesAndKeepsTheLines) {
    testing_support::ScratchDir scratch;
    kit::TStrings list;
    list.Add("kept");
    try {
        list.LoadFromFile(scratch.Files(), "c:\\nowhere.dat");
        FAIL() << "no exception";
    } catch (const kit::Exception& e) {
        // The message carries the path as the program wrote it, not the host path it maps to.
        EXPECT_EQ(e.Message(), "Cannot open file c:\\nowhere.dat");
    }
    EXPECT_EQ(list.Lines(), Lines{"kept"});

    // A directory of that name is no file either.
    std::filesystem::create_directories(scratch.Files().MapPath("c:\\folder.dat"));
    // The name exists on disk this time, so a check for mere existence would not be enough to
    // raise the error.
    EXPECT_THROW(list.LoadFromFile(scratch.Files(), "c:\\folder.dat"), kit::EFOpenError);
}

TEST(TStringsSave, CrLfAfterEveryLineAndRoundTrip) {
    testing_support::ScratchDir scratch;
    kit::TStrings list;
    list.Add("<html>");
    list.Add("");
    list.Add("     ");
    list.SaveToFile(scratch.Files(), "c:\\autonews");
    // Three lines give three breaks, the last one included. Loading adds no line for a break at
    // the end, so the round trip below returns three lines, not four.
    EXPECT_EQ(scratch.Files().ReadFileBytes("c:\\autonews"), "<html>\r\n\r\n     \r\n");

    kit::TStrings again;
    again.LoadFromFile(scratch.Files(), "c:\\autonews");
    EXPECT_EQ(again.Lines(), list.Lines());

    kit::TStrings empty;
    empty.SaveToFile(scratch.Files(), "c:\\empty");
    // No lines must give no bytes: a lone CR LF would load as one empty line.
    EXPECT_EQ(scratch.Files().ReadFileBytes("c:\\empty"), "");
}

TEST(TStringsRead, OutOfBoundsNamesTheIndex) {
    kit::TStrings list;
    list.Add("only");
    EXPECT_EQ(list[0], "only");
    // With one line in the list, 1 is the first index past the end and -1 the first below the
    // start.
    for (int index : {1, -1, 7}) {
        try {
            (void)list[index];
            FAIL() << index;
        } catch (const kit::EListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
}

// A drive letter becomes a lower-case folder under the root, while the rest of the path keeps its
// case.
TEST(PathMapping, DrivesFoldersAndRelativeNames) {
    testing_support::ScratchDir scratch;
    const auto root = scratch.Files().Root();
    EXPECT_EQ(scratch.Files().MapPath("c:\\news.dat"), root / "c" / "news.dat");
    EXPECT_EQ(
        scratch.Files().MapPath("C:\\WINDOWS\\Temporary Internet Files\\content.ie5\\ttqiv.htm"),
        root / "c" / "WINDOWS/Temporary Internet Files/content.ie5/ttqiv.htm");
    // Without a drive letter the root plays no part: a relative name stays relative, and a host
    // path only has its backslashes turned.
    EXPECT_EQ(scratch.Files().MapPath("down.ini"), std::filesystem::path("down.ini"));
    EXPECT_EQ(scratch.Files().MapPath("/tmp/x\\clip.swf"),
              std::filesystem::path("/tmp/x/clip.swf"));

    // Writing creates the missing folders.
    EXPECT_TRUE(scratch.Files().WriteFileBytes("C:\\WINDOWS\\deep\\x.htm", "x"));
    // Written under "C:" and found under "c:", as both letters lead to the same folder.
    EXPECT_TRUE(scratch.Files().FileExists("c:\\WINDOWS\\deep\\x.htm"));
    EXPECT_TRUE(scratch.Files().DeleteFile("c:\\WINDOWS\\deep\\x.htm"));
    EXPECT_FALSE(scratch.Files().FileExists("c:\\WINDOWS\\deep\\x.htm"));
    EXPECT_FALSE(scratch.Files().FileExists("c:\\WINDOWS\\deep"));  // a folder is not a file
}

// Two shows in one process, each with its drive root: the same program path
// names a file of each, and neither sees the other's.
TEST(PathMapping, EachShowsDrivesAreItsOwn) {
    testing_support::ScratchDir scratch;
    const kit::Drives first(scratch.Path() / "first");
    const kit::Drives second(scratch.Path() / "second");
    ASSERT_TRUE(first.WriteFileBytes("c:\\news.dat", "first page"));
    EXPECT_FALSE(second.FileExists("c:\\news.dat"));
    ASSERT_TRUE(second.WriteFileBytes("c:\\news.dat", "second page"));
    EXPECT_EQ(first.ReadFileBytes("c:\\news.dat"), "first page");
    EXPECT_EQ(second.ReadFileBytes("c:\\news.dat"), "second page");
    EXPECT_TRUE(second.DeleteFile("c:\\news.dat"));
    // Deleting the second show's file must leave the first's in place, though both go by the same
    // program path.
    EXPECT_TRUE(first.FileExists("c:\\news.dat"));
}

TEST(FindEntries, WildcardIgnoresCaseAndListsEveryKind) {
    testing_support::ScratchDir scratch;
    // Names without a drive land in the process's current folder, the one searched below, so it
    // must hold no other match beforehand.
    scratch.Files().WriteFileBytes("a.swf", "x");
    scratch.Files().WriteFileBytes("CLIP.SWF", "x");
    scratch.Files().WriteFileBytes("b.swfx", "x");
    std::filesystem::create_directory("dir.swf");
    // The order counts in this comparison: "CLIP.SWF" sorts between the lower-case names, where
    // plain byte order would put it first. "b.swfx" stays out because the pattern must cover the
    // whole name.
    EXPECT_EQ(scratch.Files().FindEntries(kit::GetCurrentDir(), "*.swf"),
              (Lines{"a.swf", "CLIP.SWF", "dir.swf"}));
}

}  // namespace
