// The config file: an INI file whose section [show] holds the settings under
// the names of the command-line options without their dashes:
//
//   [show]
//   # comments start with '#' or ';'
//   news-home-url=http://news.example.com
//
// Read by hand rather than by a settings library so that every complaint can
// name the line it is about.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ConfigEntry {
    std::string key;
    std::string value;  // trimmed; one pair of enclosing double quotes removed
    int line = 0;       // 1-based
};

struct ConfigParse {
    std::vector<ConfigEntry> entries;  // in file order
    std::string error;                 // "LINE: what is wrong"; empty when the text is sound
    int error_line = 0;
};

// Reads the text of a config file. Stops at the first line it cannot read;
// the error quotes the line's text with its control characters escaped. Keys
// are not checked against the known settings here.
ConfigParse ParseConfigText(std::string_view text);

}  // namespace app
