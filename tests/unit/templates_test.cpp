// The two templates, byte for byte: their line counts and a digest of each
// whole text (trailing blanks, tabs and the GBK bytes of the Chinese texts).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "forms/templates.h"
#include "kit/strings.h"

namespace {

using kit::Text;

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

// Line count, length and FNV-1a digest of each template's text, worked out
// from the published lines encoded in GBK: any changed byte shows here, and
// the count any line split or joined.
TEST(Templates, WholeTextsMatchTheirDigests) {
    struct Case {
        const char* what;
        const std::vector<Text>& lines;
        std::size_t line_count;
        std::size_t size;
        std::uint64_t digest;
    };
    const Case cases[] = {
        {"scroll script", forms::ScrollScriptTemplate(), 87, 3568, 0x1cf1915c583b3f5aull},
        {"headline page", forms::HeadlinePageTemplate(), 24, 1570, 0x625005bb0cb2e30bull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.lines.size(), c.line_count);
        const Text text = Joined(c.lines);
        EXPECT_EQ(text.size(), c.size);
        EXPECT_EQ(Fnv1a(text), c.digest);
    }
}

}  // namespace
