// The scroll page's status texts as the show reads them, and the names its
// template and helper scripts are written with.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "controls/scroll_page.h"

namespace {

namespace scroll_page = controls::scroll_page;

// Checks how status strings are judged as scroll progress, what position they carry, and how Fill
// puts values into braces. Each row states both results because progress does not imply a
// position: "ok...12a/40" counts as progress yet yields none. A negative number is still a
// position, so "ok...-4/5300" gives -4, not an empty result.
TEST(ScrollPage, StatusTextsReadAsTheShowReadsThem) {
    struct Case {
        const char* status;
        bool progress;
        std::optional<long long> position;
    } cases[] = {
        {"ok...1220/5300", true, 1220},
        {"ok...-4/5300", true, -4},
        {"ok...", true, std::nullopt},
        {"ok...12a/40", true, std::nullopt},
        {"ok...1234567890123456/1", true, std::nullopt},  // more digits than a position has
        {"chang  ok...", true, std::nullopt},
        {"readok...end", false, std::nullopt},
        {"readok...", false, std::nullopt},
        {" ok...12/40", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(scroll_page::IsScrollProgress(c.status), c.progress);
        EXPECT_EQ(scroll_page::ScrollPosition(c.status), c.position);
    }
}

TEST(ScrollPage, FillReplacesItsOwnNamesAndLeavesOtherBraces) {
    EXPECT_EQ(scroll_page::Fill("if(x){ scrollStart({layer},2) }"),
              "if(x){ scrollStart(Layer12,2) }");
    EXPECT_EQ(scroll_page::Fill("width: {layer_width}; height: {layer_height}{"),
              "width: 860; height: 220{");
    // An unknown name and a brace that is never closed pass through unchanged, since script text
    // carries braces of its own.
    EXPECT_EQ(scroll_page::Fill("window.status='{read_end}' {unknown} {layer"),
              "window.status='readok...end' {unknown} {layer");
}

}  // namespace
