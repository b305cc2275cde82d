#include <gtest/gtest.h>

#include "kit/text.h"
#include "support/sim_show.h"

using kit::FindPos;
using kit::SubText;
using testing_support::Gbk;

namespace {

struct FindCase {
    std::string text;
    std::string marker;
    int expected;
};

TEST(FindPos, TableOfCases) {
    const std::string zero_inside("ab\0cd", 5);
    // "中" is D6 D0 in GBK; "文" is CE C4. The pair D0 CE straddles them.
    const std::string gbk = Gbk("中文");
    const FindCase cases[] = {
        {"hello", "l", 3},
        {"hello", "hello", 1},
        {"hello", "lo", 4},
        {"hello", "L", 0},           // case-sensitive
        {"hello", "", 0},            // empty marker
        {"", "a", 0},                // empty text
        {"ab", "abc", 0},            // marker longer than text
        {zero_inside, "cd", 0},      // the text ends at its zero byte
        {"abcd", std::string("b\0x", 3), 2},  // so does the marker
        {gbk, "\xD0\xCE", 0},        // would begin on a trail byte
        {gbk + "\xD0\xCE", "\xD0\xCE", 5},  // found further on, on a boundary
        {gbk, "\xCE\xC4", 3},        // a whole character
        {Gbk("标题<a href=x>"), "href=", 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindPos(c.text, c.marker), c.expected) << "text=" << c.text << " marker=" << c.marker;
    }
}

TEST(FindPos, TrailByteThatLooksAsciiIsSkipped) {
    // GBK trail bytes go down to 0x40: "@" inside a character is not a match.
    const std::string text = std::string("\x81\x40", 2) + "@";
    EXPECT_EQ(FindPos(text, "@"), 3);
}

struct SubCase {
    std::string text;
    int start;
    int count;
    std::string expected;
};

TEST(SubText, ClippingRules) {
    const SubCase cases[] = {
        {"abcdef", 2, 3, "bcd"},
        {"abcdef", 1, 100, "abcdef"},
        {"abcdef", 0, 3, "abc"},    // start below 1 counts as 1, count unchanged
        {"abcdef", -5, 2, "ab"},
        {"abcdef", 6, 1, "f"},
        {"abcdef", 7, 1, ""},       // past the end
        {"abcdef", 2, 0, ""},
        {"abcdef", 2, -1, ""},
        {"", 1, 5, ""},
        {Gbk("中文"), 2, 2, "\xD0\xCE"},  // bytes, not characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SubText(c.text, c.start, c.count), c.expected)
            << c.text << " " << c.start << " " << c.count;
    }
}

TEST(TextConversion, NumbersAndCodePages) {
    EXPECT_EQ(kit::IntToText(0), "0");
    EXPECT_EQ(kit::IntToText(-1523), "-1523");
    EXPECT_EQ(kit::IntToText(1000000), "1000000");

    const std::string utf8 = "开始浏览 ok";
    const kit::Text ansi = Gbk(utf8);
    EXPECT_EQ(ansi.size(), 11u);  // four double-byte characters, a blank and "ok"
    EXPECT_EQ(kit::AnsiToUtf8(ansi), utf8);
    EXPECT_EQ(kit::FromWide(kit::ToWide(ansi)), ansi);
    EXPECT_EQ(kit::ToWide(ansi), u"开始浏览 ok");
    EXPECT_EQ(kit::ToWide(""), u"");
    // A character GBK lacks does not end the conversion.
    EXPECT_EQ(kit::FromWide(u"a\U0001F600b").front(), 'a');
    EXPECT_EQ(kit::FromWide(u"a\U0001F600b").back(), 'b');
}

}  // namespace
