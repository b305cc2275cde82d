// The headline rules on their own: the address and title of an item, and
// which lines of a pass add an item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "newsbrowser/headline_item.h"
#include "support/sim_show.h"

namespace {

using kit::Text;
using newsbrowser::HeadlineCollector;
using newsbrowser::ParseHeadlineLink;

// An item ends with the "</" of its closing "</li>", without the "li>", which is the form in which
// the collector hands it over.
const Text kItem = "<li class=c><a href=http://host/story.shtml target=_blank>Title</a></";

TEST(ParseHeadlineItem, FollowsItsTableForMissingAndMisplacedMarkers) {
    struct Case {
        const char* situation;
        Text item;
        Text address;
        Text title;
    };
    // The expected addresses fit one sum: start at "http" and take html - http + 4 bytes, a
    // missing marker counting as 0. With neither marker that is 4 bytes, "<li "; with "html" at 24
    // and "http" at 31 it is -3, which gives an empty text. Titles work alike, from behind "ank>"
    // up to the first "</", so a "</" that comes earlier leaves nothing.
    const Case cases[] = {
        {"all markers in order", kItem, "http://host/story.shtml", "Title"},
        {"no http: through html and one byte more",
         "<li class=c><a href=/news/a.shtml target=_blank>T</a></",
         "<li class=c><a href=/news/a.shtml ", "T"},
        {"no html (.htm address)", "<li class=c><a href=http://host/a.htm target=_blank>T</a></",
         "", "T"},
        {"neither http nor html", "<li class=c><a href=/a.asp target=_blank>T</a></", "<li ", "T"},
        {"html before http", "<li class=c><a href=/x.html?u=http://h target=_blank>T</a></", "",
         "T"},
        {"first </ not behind ank>", "<li class=c></b><a href=http://h/a.html target=_blank>T",
         "http://h/a.html", ""},
        {"empty item", "", "", ""},
    };
    for (const auto& c : cases) {
        const auto link = ParseHeadlineLink(c.item);
        EXPECT_EQ(link.address, c.address) << c.situation;
        EXPECT_EQ(link.title, c.title) << c.situation;
    }
}

TEST(ParseHeadlineItem, WorkedExamplePositions) {
    // Positions count from 1. The address is 40 - 21 + 4 = 23 bytes from 21 on; the title starts
    // at 55 + 4 = 59 and stops before 64, which makes 5 bytes.
    EXPECT_EQ(kit::FindPos(kItem, "http"), 21);
    EXPECT_EQ(kit::FindPos(kItem, "html"), 40);
    EXPECT_EQ(kit::FindPos(kItem, "ank>"), 55);
    EXPECT_EQ(kit::FindPos(kItem, "</"), 64);
    EXPECT_EQ(kItem.size(), 69u);
}

// Lists that quote their attributes have no "ank>": the link's text is the
// title, never the item's markup.
TEST(ParseHeadlineItem, WithoutAnkTakesTheLinkText) {
    using testing_support::Gbk;
    struct Case {
        const char* situation;
        Text item;
        Text title;
    };
    // A quote between "_blank" and ">" is enough to break "ank>" and bring in the link text. That
    // text is cleaned: tags and comments go, references are decoded, and white space is collapsed
    // and trimmed at the ends. A ">" inside a quoted attribute does not end the tag, and &nbsp;
    // comes out as a plain space.
    const Case cases[] = {
        {"quoted target", "<li class=c><a href=http://h/a.html target=\"_blank\">T</a></", "T"},
        {"today's list item",
         "<li class=\"\"><a href=\"http://n.example/a.html\" target=\"_blank\">" + Gbk("标题") +
             "</a></",
         Gbk("标题")},
        {"no target at all", "<li class=x><a href='http://h/a.html'>Plain</a></", "Plain"},
        {"inner tags removed, white space collapsed",
         "<li class=x><a href=\"http://h/a.html\" title=\"a>b\">\r\n  <b>Big</b>\t\n<font "
         "color=red>news</font> </a></",
         "Big news"},
        {"references decoded",
         "<li class=x><a href=\"http://h/a.html\">A &amp; B &lt;C&gt; "
         "&quot;D&quot;&nbsp;&#72;&#x49;</a></",
         "A & B <C> \"D\" HI"},
        {"a Chinese character reference",
         "<li class=x><a href=\"http://h/a.html\">&#20013;&#x6587;</a></", Gbk("中文")},
        {"unknown references stay", "<li class=x><a href=\"http://h/a.html\">R&D &bogus; 5&</a></",
         "R&D &bogus; 5&"},
        {"link not closed inside the item", "<li class=x><a href=\"http://h/a.html\">Open</",
         "Open"},
        {"the first link counts",
         "<li class=x><span>[</span><a href=\"http://h/a.html\">One</a> "
         "<a href=\"http://h/b.html\">Two</a></",
         "One"},
        {"no link: the item's text", "<li class=x>Just text <b>here</b></", "Just text here"},
        {"an abbr tag is no link", "<li class=x><abbr>AB</abbr><a href=\"http://h/a.html\">L</a></",
         "L"},
        {"comment dropped", "<li class=x><a href=\"http://h/a.html\"><!-- ad -->Title</a></",
         "Title"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseHeadlineLink(c.item).title, c.title) << c.situation;
    }
}

// A Chinese title counts two bytes a character, and the texts come out whole.
TEST(ParseHeadlineItem, KeepsDoubleByteTitlesWhole) {
    // Four characters make eight bytes in GBK, so a length counted in characters would cut this
    // title in half.
    const Text title = testing_support::Gbk("两会召开");
    const auto link =
        ParseHeadlineLink("<li class=c><a href=http://h/b.html target=_blank>" + title + "</a></");
    EXPECT_EQ(link.address, "http://h/b.html");
    EXPECT_EQ(link.title, title);
}

// Runs one pass over the lines; the items each line adds ("" for none).
std::vector<Text> Pass(const std::vector<Text>& lines) {
    // A collector remembers the last item between lines, so each pass starts with a new one;
    // otherwise a linked item from an earlier pass could hide the same one here.
    HeadlineCollector collector;
    std::vector<Text> added;
    // Current is read straight after Next, before another line can replace the item. Lines that
    // add nothing still leave an entry, which keeps the result in step with the input.
    for (const auto& line : lines)
        added.push_back(collector.Next(line).add ? collector.Current() : "");
    return added;
}

TEST(HeadlineCollector, AddsByTheRulesOfAPass) {
    const Text a = "<li class=a><a href=http://h/a.html target=_blank>A</a></li>";
    const Text a_item = "<li class=a><a href=http://h/a.html target=_blank>A</a></";
    const Text b = "<li class=b><a href=http://h/b.html target=_blank>B</a></li>";
    const Text b_item = "<li class=b><a href=http://h/b.html target=_blank>B</a></";
    const Text plain = "<li class=p>no link</li>";
    const Text plain_item = "<li class=p>no link</";
    // Here "</li>" stands at 2 and "<li class" at 8, so no item can be cut between them, although
    // both markers are present.
    const Text reverse = "x</li> <li class=z>later</li>";
    struct Case {
        const char* name;
        std::vector<Text> lines;
        std::vector<Text> added;
    };
    // Two rules explain the table. Both markers must be on the line, and if they are reversed the
    // item already held is offered again. A linked item is then dropped if it equals the one held
    // just before, while a plain item is added every time. The comparison reaches back one item
    // and no further, so a, b, a adds three, but a, "text", a adds one, because a line without
    // markers leaves the held item alone.
    const Case cases[] = {
        {"worked example line", {"    " + kItem + "li>"}, {kItem}},
        {"two items on a line: only the first", {a + b}, {a_item}},
        {"item split over lines is not found",
         {"<li class=a><a href=http://h/a.html>", "A</a></li>"},
         {"", ""}},
        {"reverse markers before any item: nothing", {reverse}, {""}},
        {"reverse markers offer a linked item again: skipped", {a, reverse}, {a_item, ""}},
        {"reverse markers offer a plain item again: added",
         {plain, reverse},
         {plain_item, plain_item}},
        {"identical linked lines add once", {a, a}, {a_item, ""}},
        {"identical plain lines add twice", {plain, plain}, {plain_item, plain_item}},
        {"a linked item again after another one", {a, b, a}, {a_item, b_item, a_item}},
        {"a line without markers adds nothing and keeps the item",
         {a, "text", a},
         {a_item, "", ""}},
        {"only <li class on a line", {plain, "<li class=q>open"}, {plain_item, ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(Pass(c.lines), c.added) << c.name;
}

TEST(HeadlineCollector, ReportsTheMarkersOfEveryLine) {
    HeadlineCollector collector;
    struct Case {
        Text line;
        int p1;
        int p2;
    };
    // A marker that is absent is reported as 0. In the first line the four leading spaces move the
    // item to 5 and its "</li>" to 72; cutting 72 - 5 + 2 bytes gives the 69 of kItem.
    const Case cases[] = {
        {"    " + kItem + "li>", 5, 72},
        {"plain text", 0, 0},
        {"</li><li class=x>", 6, 1},
    };
    for (const auto& c : cases) {
        // The markers are compared whether or not the line adds an item: the last two cases add
        // nothing and still report theirs.
        const auto step = collector.Next(c.line);
        EXPECT_EQ(step.markers.p1, c.p1) << c.line;
        EXPECT_EQ(step.markers.p2, c.p2) << c.line;
    }
}

}  // namespace

// A UTF-8 front page: markers are found only on character boundaries of
// UTF-8, each item is cut in UTF-8 and held as program text, so the title
// comes out whole in both list shapes, characters outside GBK included.
TEST(HeadlineCollector, TitlesOfUtf8ItemsInBothListShapes) {
    const kit::Encoding utf8 = *kit::EncodingOfLabel("utf-8");
    struct Case {
        const char* shape;
        std::string line;  // UTF-8, as the portal serves it
        std::string address;
        std::string title;  // UTF-8
    };
    // The last case expects one character of four UTF-8 bytes from &#x1F600;, so references must
    // be decoded beyond what GBK can hold.
    const Case cases[] = {
        // The last byte of "通" (0x9A) before "<" once made a GBK pair with
        // it, so "</" went unseen and the title ran on into "</a>".
        {"unquoted target",
         "  <li class=t><a href=http://p.cn/a/1.shtml target=_blank>法国全国大罢工再次严重影响交通"
         "</a></li>",
         "http://p.cn/a/1.shtml", "法国全国大罢工再次严重影响交通"},
        {"quoted target",
         "<li class=\"item\"><a href=\"https://p.cn/a/2.html\" target=\"_blank\">"
         "台风“海葵”登陆 🌀 沿海停航</a></li>",
         "https://p.cn/a/2.html", "台风“海葵”登陆 🌀 沿海停航"},
        {"a name character outside GBK",
         "<li class=t><a href=http://p.cn/3.shtml target=_blank>𠮷野家开业</a></li>",
         "http://p.cn/3.shtml", "𠮷野家开业"},
        {"entities in a quoted item",
         "<li class=\"x\"><a href=\"http://p.cn/4.html\" target=\"_blank\">A&amp;B &#x1F600;</a>"
         "</li>",
         "http://p.cn/4.html", "A&B \xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        // The encoding is given once, at construction, and decides where a character may begin
        // when this collector looks for markers.
        HeadlineCollector collector(utf8);
        ASSERT_TRUE(collector.Next(c.line).add) << c.shape;
        const auto link = ParseHeadlineLink(collector.Current());
        // Address and title are program text by now, so they are turned back into UTF-8 to be
        // compared with the literals.
        EXPECT_EQ(kit::AnsiToUtf8(link.address), c.address) << c.shape;
        EXPECT_EQ(kit::AnsiToUtf8(link.title), c.title) << c.shape;
    }
}

// The same UTF-8 line read by GBK's rule pairs bytes across characters:
// the reason the page's own encoding must decide.
TEST(HeadlineCollector, GbkRuleOnUtf8BytesMissesTheMarker) {
    const std::string line =
        "<li class=t><a href=http://p.cn/1.shtml target=_blank>严重影响交通</a></li>";
    // Without an encoding the collector steps by GBK pairs. The title is 18 bytes: the first 16
    // pair up, 0x80 cannot lead a pair and stands alone, and the final 0x9A takes the "<" of
    // "</a>" as its second byte.
    HeadlineCollector gbk_rule;
    // The line still adds an item, since the "<" of "</li>" follows a plain ">" and is seen as a
    // character of its own.
    ASSERT_TRUE(gbk_rule.Next(line).add);
    // With the first "</" swallowed, the title runs to the next one, at the end of the item, and
    // so takes "</a>" along.
    EXPECT_NE(ParseHeadlineLink(gbk_rule.Current()).title.find("</a>"), std::string::npos);
}
