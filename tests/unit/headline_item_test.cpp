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

const Text kItem = "<li class=c><a href=http://host/story.shtml target=_blank>Title</a></";

TEST(ParseHeadlineItem, FollowsItsTableForMissingAndMisplacedMarkers) {
    struct Case {
        const char* situation;
        Text item;
        Text address;
        Text title;
    };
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
        {"quoted target: bytes 4 to d - 1",
         "<li class=c><a href=http://h/a.html target=\"_blank\">T</a></", "http://h/a.html",
         " class=c><a href=http://h/a.html target=\"_blank\">T"},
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
    EXPECT_EQ(kit::FindPos(kItem, "http"), 21);
    EXPECT_EQ(kit::FindPos(kItem, "html"), 40);
    EXPECT_EQ(kit::FindPos(kItem, "ank>"), 55);
    EXPECT_EQ(kit::FindPos(kItem, "</"), 64);
    EXPECT_EQ(kItem.size(), 69u);
}

// A Chinese title counts two bytes a character, and the texts come out whole.
TEST(ParseHeadlineItem, KeepsDoubleByteTitlesWhole) {
    const Text title = testing_support::Gbk("两会召开");
    const auto link =
        ParseHeadlineLink("<li class=c><a href=http://h/b.html target=_blank>" + title + "</a></");
    EXPECT_EQ(link.address, "http://h/b.html");
    EXPECT_EQ(link.title, title);
}

// Runs one pass over the lines; the items each line adds ("" for none).
std::vector<Text> Pass(const std::vector<Text>& lines) {
    HeadlineCollector collector;
    std::vector<Text> added;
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
    const Text reverse = "x</li> <li class=z>later</li>";
    struct Case {
        const char* name;
        std::vector<Text> lines;
        std::vector<Text> added;
    };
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
    const Case cases[] = {
        {"    " + kItem + "li>", 5, 72},
        {"plain text", 0, 0},
        {"</li><li class=x>", 6, 1},
    };
    for (const auto& c : cases) {
        const auto step = collector.Next(c.line);
        EXPECT_EQ(step.markers.p1, c.p1) << c.line;
        EXPECT_EQ(step.markers.p2, c.p2) << c.line;
    }
}

}  // namespace
