// The two templates, byte for byte: line counts, trailing blanks and tabs,
// the GBK bytes of their Chinese texts, and a digest of the whole text.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "forms/templates.h"
#include "kit/strings.h"

namespace {

using kit::Text;

int TrailingBlanks(const Text& line) {
    const auto last = line.find_last_not_of(' ');
    return static_cast<int>(last == Text::npos ? line.size() : line.size() - last - 1);
}

// The template as the capture inserts it: every line followed by CR LF.
Text Joined(const std::vector<Text>& lines) {
    kit::TStrings list;
    list.Assign(lines);
    return list.GetText();
}

std::uint64_t Fnv1a(const Text& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Line numbers (1-based) with the number of blanks they end in.
std::map<int, int> BlankCounts(std::initializer_list<std::pair<int, int>> ranges, int blanks) {
    std::map<int, int> counts;
    for (auto [first, last] : ranges) {
        for (int line = first; line <= last; ++line) counts[line] = blanks;
    }
    return counts;
}

TEST(ScrollScriptTemplate, HasItsLinesWithTheirTrailingBlanks) {
    const auto& lines = forms::ScrollScriptTemplate();
    ASSERT_EQ(lines.size(), 87u);
    auto expected = BlankCounts({{2, 2},
                                 {12, 12},
                                 {20, 25},
                                 {27, 29},
                                 {33, 39},
                                 {42, 47},
                                 {49, 50},
                                 {53, 55},
                                 {57, 60},
                                 {62, 68},
                                 {70, 72},
                                 {77, 77},
                                 {79, 79},
                                 {81, 82}},
                                1);
    const std::map<int, int> longer{{26, 3},  {40, 2},  {41, 9},  {48, 10}, {61, 2},  {69, 10},
                                    {73, 15}, {74, 12}, {75, 12}, {76, 2},  {78, 10}, {80, 10},
                                    {83, 10}, {84, 10}, {85, 10}, {86, 10}};
    expected.insert(longer.begin(), longer.end());
    for (int n = 1; n <= 87; ++n) {
        const int want = expected.count(n) ? expected.at(n) : 0;
        EXPECT_EQ(TrailingBlanks(lines[n - 1]), want) << "line " << n;
    }
}

TEST(ScrollScriptTemplate, OnlyLines51_52_56BeginWithOneTab) {
    const auto& lines = forms::ScrollScriptTemplate();
    ASSERT_EQ(lines.size(), 87u);
    for (int n = 1; n <= 87; ++n) {
        const Text& line = lines[n - 1];
        const bool tabbed = n == 51 || n == 52 || n == 56;
        EXPECT_EQ(line.find('\t'), tabbed ? 0u : Text::npos) << "line " << n;
        if (tabbed) {
            EXPECT_EQ(line.substr(1, 3), "   ") << "line " << n;
        }
    }
    EXPECT_EQ(lines[51], "\t   {");
    EXPECT_EQ(lines[55], "\t   }");
}

TEST(ScrollScriptTemplate, KeyLinesAreExact) {
    const auto& lines = forms::ScrollScriptTemplate();
    ASSERT_EQ(lines.size(), 87u);
    const std::map<int, Text> key{
        {1, "<body bgcolor=#ffffff topmargin=5 marginheight=5 leftmargin=0 marginwidth=0>"},
        {2, "<body  onload=\"scrollStart(Layer12,2)\" scroll=\"no\"> "},
        {34, "        timeID=window.setTimeout(\"scrollStart(\"+object.id+\",\"+offset+\")\",2) "},
        {47, "         window.status='chang  ok...' "},
        {55, "         window.status='readok...end' "},
        {68, "         window.status='readok...' "},
        {77, "        <p align=\"center\"><font color=\"#FFFFFF\">\xCD\xA3\xD6\xB9</font></p> "},
        {80,
         "        <p align=\"center\"><font color=\"#FFFFFF\">\xC2\xFD\xCB\xD9</font></td>"
         "          "},
        {82,
         "        <p align=\"center\"><font color=\"#FFFFFF\">"
         "\xD6\xD8\xC0\xB4\xD2\xBB\xB4\xCE</font></p> "},
        {87,
         "<div id=\"Layer12\" onclick=\"scrollStart(Layer12,oldxx)\" style=\"width: 860; "
         "height: 220; overflow: hidden; left: 0; top: 0\">"},
    };
    for (const auto& [n, text] : key) EXPECT_EQ(lines[n - 1], text) << "line " << n;
    // The prompt's question, in GBK, with its three question marks.
    EXPECT_NE(lines[6].find("\xC4\xE3\xCA\xC7\xCB\xAD ? "), Text::npos);
    EXPECT_NE(lines[6].find(" ?\?\?',\"\")"), Text::npos);
}

TEST(HeadlinePageTemplate, HasItsLinesWithTheirBlanks) {
    const auto& lines = forms::HeadlinePageTemplate();
    ASSERT_EQ(lines.size(), 24u);
    for (int n : {2, 9, 11}) EXPECT_EQ(lines[n - 1], "") << "line " << n;
    EXPECT_EQ(lines[11], "     ");
    for (int n = 20; n <= 24; ++n) EXPECT_EQ(TrailingBlanks(lines[n - 1]), 94) << "line " << n;
    for (int n = 1; n <= 19; ++n) {
        if (n != 12) {
            EXPECT_EQ(TrailingBlanks(lines[n - 1]), 0) << "line " << n;
        }
    }
    EXPECT_EQ(lines[0], "<html>");
    EXPECT_EQ(lines[9],
              "<body bgcolor=\"#008000\" link=\"#00FF00\" text=\"#FFFFFF\"  scroll=\"no\">");
    EXPECT_NE(lines[22].find("height='100%'onmouseover='this.stop()'"), Text::npos);
    EXPECT_EQ(lines[22].rfind("document.write (\"<marquee scrollamount='1' direction=up", 0), 0u);
}

// Length and FNV-1a digest of each template's text, worked out from the
// published lines encoded in GBK: any changed byte shows here.
TEST(Templates, WholeTextsMatchTheirDigests) {
    const Text scroll = Joined(forms::ScrollScriptTemplate());
    EXPECT_EQ(scroll.size(), 3568u);
    EXPECT_EQ(Fnv1a(scroll), 0x1cf1915c583b3f5aull);
    const Text head = Joined(forms::HeadlinePageTemplate());
    EXPECT_EQ(head.size(), 1570u);
    EXPECT_EQ(Fnv1a(head), 0x625005bb0cb2e30bull);
}

}  // namespace
