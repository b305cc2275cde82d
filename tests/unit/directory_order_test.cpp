// The directory search's order: the classic directory index compares names as
// UTF-16 after folding each unit to upper case, whatever the host's order.
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/directory_order.h"
#include "kit/files.h"
#include "support/sim_show.h"

namespace {

using Lines = std::vector<kit::Text>;
using testing_support::Gbk;

TEST(DirectoryOrder, UnitsFoldToTheirUpperCase) {
    // Folding is not a fixed offset: 00FF goes up to 0178, while 0101 goes down by one to 0100.
    // The sharp s keeps its value, and so do the surrogates D83D and DE00, because each unit is
    // folded alone and never as a pair.
    const struct {
        char16_t unit;
        char16_t folded;
    } cases[] = {
        {u'a', u'A'},           {u'z', u'Z'},           {u'A', u'A'},
        {u'{', u'{'},           {u'_', u'_'},           {u'\u00e0', u'\u00c0'},
        {u'\u00ff', u'\u0178'}, {u'\u03b1', u'\u0391'}, {u'\u044f', u'\u042f'},
        {u'\u0101', u'\u0100'}, {u'\uff41', u'\uff21'}, {u'\u00df', u'\u00df'},
        {u'\u4e2d', u'\u4e2d'}, {u'\xd83d', u'\xd83d'}, {u'\xde00', u'\xde00'},
    };
    for (const auto& c : cases) {
        // Printed in hex through an int, so that a failure names the unit by its code.
        EXPECT_EQ(kit::UpcaseUnit(c.unit), c.folded) << std::hex << static_cast<int>(c.unit);
    }
}

TEST(DirectoryOrder, NamesCompareAsFoldedUtf16) {
    // In each row the first name must sort strictly before the second. For example a.swf precedes
    // ab.swf because the dot (2E) is below the folded B (42).
    const struct {
        const char* why;
        kit::Text first;
        kit::Text second;
    } cases[] = {
        {"letters whatever their case", "A.swf", "b.swf"},
        {"letters whatever their case", "b.swf", "C.swf"},
        {"folded up, not down: A (41) before _ (5F)", "a.swf", "_.swf"},
        {"a shorter name's dot before a letter", "a.swf", "ab.swf"},
        {"digits before letters", "9.swf", "a.swf"},
        {"ASCII before Chinese", "z.swf", Gbk("中.swf")},
        {"Chinese by code point, not by GBK bytes (D6D0 > D2D2)", Gbk("中.swf"), Gbk("乙.swf")},
        {"Greek folded: alpha (3B1 -> 391) before Beta (392)", Gbk("α.swf"), Gbk("Β.swf")},
        {"Cyrillic folded", Gbk("а.swf"), Gbk("Б.swf")},
        {"full-width folded: a (FF41 -> FF21) before B (FF22)", Gbk("ａ.swf"), Gbk("Ｂ.swf")},
        {"Chinese (4E2D) before full-width letters (FF21)", Gbk("中.swf"), Gbk("ａ.swf")},
        {"pinyin letters folded: a-acute (E1 -> C1) before a-macron (101 -> 100)", Gbk("á.swf"),
         Gbk("ā.swf")},
        {"the same name folded: fixed by the unfolded units", "A.swf", "a.swf"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(kit::DirectoryIndexLess(c.first, c.second)) << c.why;
        // The reverse is checked too: a comparison that said true both ways would pass the line
        // above and still be no order for sorting.
        EXPECT_FALSE(kit::DirectoryIndexLess(c.second, c.first)) << c.why;
    }
    // A name is never less than itself, which a strict ordering requires.
    EXPECT_FALSE(kit::DirectoryIndexLess("a.swf", "a.swf"));
    // Bytes that are no GBK still take a fixed place.
    EXPECT_TRUE(kit::DirectoryIndexLess("\x81", "\x82") != kit::DirectoryIndexLess("\x82", "\x81"));
}

TEST(DirectoryOrder, TheSearchReturnsTheIndexOrderNotTheHosts) {
    testing_support::ScratchDir scratch;
    // Made in an order of their own, so that neither creation order nor the
    // host's hash order is the expected one.
    const Lines made = {"b.swf", Gbk("乙.swf"), "C.swf",  Gbk("ａ.swf"), "_x.swf",    Gbk("中.swf"),
                        "A.swf", "ab.SWF",      "10.swf", "1.swf",       Gbk("α.swf")};
    for (const auto& name : made) ASSERT_TRUE(scratch.Files().WriteFileBytes(name, "x"));
    // A folder whose name matches the pattern is listed as well, in its place among the files: D
    // (44) comes before the underscore (5F).
    std::filesystem::create_directory("Dir.swf");
    // 1.swf precedes 10.swf because the dot (2E) is below the digit 0 (30). ab.SWF shows that the
    // pattern matches whatever the case, and the last four names follow their folded units: 0391,
    // 4E2D, 4E59, FF21.
    const Lines expected = {"1.swf",      "10.swf",      "A.swf",       "ab.SWF",
                            "b.swf",      "C.swf",       "Dir.swf",     "_x.swf",
                            Gbk("α.swf"), Gbk("中.swf"), Gbk("乙.swf"), Gbk("ａ.swf")};
    EXPECT_EQ(scratch.Files().FindEntries(kit::GetCurrentDir(), "*.swf"), expected);
}

}  // namespace
