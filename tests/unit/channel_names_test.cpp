// The channel's name rules.
#include <gtest/gtest.h>

#include "channel/movie_names.h"
#include "kit/text.h"

namespace {

TEST(ChannelNames, StoredNameAppendsSwfWhenTheNameHoldsADot) {
    struct Case {
        const char* requested;
        const char* stored;
        bool flash;
    };
    const Case cases[] = {
        {"clip.", "clip.swf", true}, {"clip.swf", "clip.swfswf", true},
        {"clip", "clip", false},     {"a.b", "a.bswf", false},
        {".", ".swf", true},         {"CLIP.", "CLIP.swf", true},
    };
    for (const auto& c : cases) {
        const kit::Text stored = channel::StoredName(c.requested);
        EXPECT_EQ(stored, c.stored) << c.requested;
        EXPECT_EQ(channel::IsFlashName(stored), c.flash) << c.requested;
    }
}

TEST(ChannelNames, FlashModeNeedsLowerCaseSwfAnywhere) {
    struct Case {
        const char* text;
        bool flash;
    };
    const Case cases[] = {
        {"a.swf", true}, {"CLIP.SWF", false}, {"x.swf.bak", true}, {"", false},
        {".sw", false},  {"swf", false},      {"a.Swf", false},    {".swf", true},
    };
    for (const auto& c : cases) EXPECT_EQ(channel::IsFlashName(c.text), c.flash) << c.text;
}

TEST(ChannelNames, OnlyPlainFileNamesMayBeStored) {
    struct Case {
        std::string name;
        bool plain;
    };
    const Case cases[] = {
        {"clip.", true},
        {"movie.swf", true},
        {kit::Utf8ToAnsi("动画.swf"), true},
        {"", false},
        {"../clip.", false},
        {"..", false},
        {"a/b.", false},
        {"/tmp/x.", false},
        {"sub\\clip.", false},
        {"\\\\server\\share\\clip.", false},
        {"c:clip.", false},
        {"c:\\windows\\clip.", false},
        {"clip.swf:stream", false},
        // A GBK character whose second byte is a backslash: the host would
        // split the path there.
        {std::string("\x81\x5c") + "clip.", false},
        // Bytes that are no GBK text would reach the disk as "?".
        {"clip\xFF.", false},
        {"clip\x81.", false},  // a lead byte without its trail byte
        {"clip.\xB6", false},  // cut in the middle of a character
        {kit::Utf8ToAnsi("新闻") + "\xB6\xAF.", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(channel::IsPlainFileName(c.name), c.plain) << kit::AnsiToUtf8(c.name);
    }
}

}  // namespace
