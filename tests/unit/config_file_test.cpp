// The config file's text: sections, keys, comments, and the line of each fault.
#include <gtest/gtest.h>

#include "app/config_file.h"

namespace {

// The line counts from 1 over the whole text, with blank and comment lines included, so that a
// message about a value can point into the file.
struct Entry {
    std::string key, value;
    int line;
};

// Entries read before a fault are expected to be kept beside the error.
struct Case {
    const char* name;
    std::string text;
    std::vector<Entry> entries;
    int error_line;  // 0: no error
    std::string error;
};

TEST(ConfigFile, ReadsTheShowSectionAndNamesTheLineOfEachFault) {
    const Case cases[] = {
        {"empty", "", {}, 0, ""},
        {"one key", "[show]\nnews-home-url=http://a\n", {{"news-home-url", "http://a", 2}}, 0, ""},
        {"comments, blanks, CR LF, spaces, quotes, BOM",
         "\xEF\xBB\xBF# screens\r\n\r\n[ show ]\r\n; off\r\n  movie-dir = /srv/m \r\n"
         "drive-root=\"/srv/d d\"\r\nmetrics-file=",
         {{"movie-dir", "/srv/m", 5}, {"drive-root", "/srv/d d", 6}, {"metrics-file", "", 7}},
         0,
         ""},
        {"value holds '='",
         "[show]\nnews-home-url=http://a/?x=1\n",
         {{"news-home-url", "http://a/?x=1", 2}},
         0,
         ""},
        {"key before the section",
         "news-home-url=http://a\n[show]\n",
         {},
         1,
         "'news-home-url' comes before the [show] section"},
        {"other section",
         "[show]\na=1\n[General]\nb=2\n",
         {{"a", "1", 2}},
         3,
         "unknown section [General] (the settings belong in [show])"},
        {"unclosed section", "[show\n", {}, 1, "expected a section such as [show]"},
        {"no equals sign", "[show]\n\nnews-home-url http://a\n", {}, 3, "expected key=value"},
        {"empty key", "[show]\n = x\n", {}, 2, "expected key=value"},
    };
    for (const Case& c : cases) {
        const app::ConfigParse parse = app::ParseConfigText(c.text);
        EXPECT_EQ(parse.error_line, c.error_line) << c.name;
        EXPECT_EQ(parse.error, c.error) << c.name;
        // Stops the test on a different count, since the loop below indexes both lists by the
        // expected one.
        ASSERT_EQ(parse.entries.size(), c.entries.size()) << c.name;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(parse.entries[i].key, c.entries[i].key) << c.name;
            EXPECT_EQ(parse.entries[i].value, c.entries[i].value) << c.name;
            EXPECT_EQ(parse.entries[i].line, c.entries[i].line) << c.name;
        }
    }
}

}  // namespace
