// Where a captured page is cut around its body tag, and how the scroll page
// is put together.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "newsbrowser/page_split.h"

namespace {

using kit::Text;
using newsbrowser::SplitAtBodyTag;

// Holds neither "<" nor ">", so the filler can't add a tag or a close that would move the cut.
const Text kRest(1000, 'x');  // the page goes on beyond 1000 bytes

// Without a head no cut is expected, and body is then not compared.
struct SplitCase {
    const char* name;
    Text page;
    std::optional<Text> head;  // nothing: no cut
    Text body;
};

// With P the tag's position counted from 1, or 0 for no tag, and Q the first ">" at P + 6 or
// later, the head is everything before Q and the body starts at Q + 2. The close and the byte
// behind it are dropped: "<body a>\r\n" has P = 1 and Q = 8, so the body is the "\n" at 10. In a
// bare "<body>" the close sits at P + 5, where that search would miss it, so such a tag is kept
// whole and the body follows directly.
TEST(PageSplit, CutsBehindTheBodyTag) {
    const SplitCase cases[] = {
        {"worked example",
         "<html>\r\n<head><title>T</title></head>\r\n<body bgcolor=white>\r\n" + kRest,
         "<html>\r\n<head><title>T</title></head>\r\n<body bgcolor=white", "\n" + kRest},
        {"bare body tag: the script goes right behind it, nothing dropped",
         "<html><body><p>Hello</p>", "<html><body>", "<p>Hello</p>"},
        {"bare body tag before a comment", "<html><BODY>\r\n<!--top-->x", "<html><BODY>",
         "\r\n<!--top-->x"},
        {"bare body tag with blanks before its close", "<body \r\n>\r\n<iframe src=a>",
         "<body \r\n>", "\r\n<iframe src=a>"},
        {"attribute-like text is no bare tag", "<body\tclass=a>\r\nb", "<body\tclass=a", "\nb"},
        {"neither tag: the html start tag's own close", "<html>\r\n<p>text</p>", "<html",
         "\n<p>text</p>"},
        {"mixed case is found by neither", "<html><Body bgcolor=red>ab", "<html",
         "Body bgcolor=red>ab"},
        {"BODY earlier, body later: the later wins", "<BODY a=1>x<body b=2>yz",
         "<BODY a=1>x<body b=2", "z"},
        {"body earlier, BODY later: the later wins", "<body a=1>x<BODY b=2>yz",
         "<body a=1>x<BODY b=2", "z"},
        {"no close after P + 6", "<html><head></head><body bgcolor=white", std::nullopt, ""},
        {"body tag last in the page", "<html><head></head><body", std::nullopt, ""},
        {"P + 6 just past the end", "ab<body", std::nullopt, ""},
        {"close is the last byte: empty body", "<body a>", "<body a", ""},
        {"one byte after the close: still empty", "<body a>\r", "<body a", ""},
        {"two bytes after the close: body is the second", "<body a>\r\n", "<body a", "\n"},
        {"empty page", "", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto parts = SplitAtBodyTag(c.page);
        // Presence is compared first, because the texts below may be read only when both sides
        // have a cut.
        ASSERT_EQ(parts.has_value(), c.head.has_value()) << c.name;
        if (!parts) continue;
        EXPECT_EQ(parts->head, *c.head) << c.name;
        EXPECT_EQ(parts->body, c.body) << c.name;
    }
}

TEST(PageSplit, WorkedExamplePositions) {
    const Text page = "<html>\r\n<head><title>T</title></head>\r\n<body bgcolor=white>\r\n" + kRest;
    // In front of the tag stand 8 bytes of the html line, 29 of the head element and 2 of its line
    // end, 39 in all.
    EXPECT_EQ(newsbrowser::BodyTagPos(page), 40);
    const auto parts = SplitAtBodyTag(page);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->head.size(), 58u);               // bytes 1 to Q - 1, Q = 59
    EXPECT_EQ(parts->body.size(), page.size() - 60);  // from byte 61 on
    const Text script = "<body bgcolor=#ffffff>\r\n<div id=\"Layer12\">\r\n";
    // Starts with old text to show that composing replaces the target instead of appending to it.
    Text scroll_page = "left over from the last page";
    // The parts are joined as they are. The head ends without its ">", so the first ">" of the
    // script text is what closes the page's own body tag.
    newsbrowser::ComposeScrollPage("", parts->head, script, parts->body, scroll_page);
    EXPECT_EQ(scroll_page,
              "<html>\r\n<head><title>T</title></head>\r\n<body bgcolor=white<body "
              "bgcolor=#ffffff>\r\n<div id=\"Layer12\">\r\n\n" +
                  kRest);
}

TEST(PageSplit, BodyTagPositionIsTheLaterOfBothSpellings) {
    struct Case {
        const char* page;
        int pos;
    };
    // Positions count from 1, and 0 means that neither the all-lower nor the all-upper spelling
    // occurs. In "<BODY><body>" the first tag fills bytes 1 to 6, so the later one is at 7.
    const Case cases[] = {
        {"<html>", 0},       {"<body>", 1},       {"ab<BODY>", 3},
        {"<BODY><body>", 7}, {"<body><BODY>", 7}, {"<bOdY>", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(newsbrowser::BodyTagPos(c.page), c.pos) << c.page;
}

TEST(PageSplit, PageTextEndsAtTheFirstZeroByte) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes behind the zero. A plain literal would be cut there while being
    // converted to a string, and the function would have nothing to cut.
    EXPECT_EQ(newsbrowser::UpToFirstZero("ab\0cd"s), "ab");
    EXPECT_EQ(newsbrowser::UpToFirstZero("abcd"), "abcd");
    EXPECT_EQ(newsbrowser::UpToFirstZero("\0ab"s), "");
    EXPECT_EQ(newsbrowser::UpToFirstZero(""), "");
}

// A "<body" whose "<" would be the trail byte of a double-byte character is
// not a tag; the later real one is.
TEST(PageSplit, SkipsAMatchInsideADoubleByteCharacter) {
    // The byte B0 is a lead byte and takes the following "<" as its partner. The false tag fills
    // bytes 2 to 9 and the "a" byte 10, which puts the real one at 11. Its close is at 18, so the
    // body starts at byte 20, the "c".
    const Text page = "\xB0<body x>a<body y>bc";
    EXPECT_EQ(newsbrowser::BodyTagPos(page), 11);
    const auto parts = SplitAtBodyTag(page);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->head, "\xB0<body x>a<body y");
    EXPECT_EQ(parts->body, "c");
}

}  // namespace
