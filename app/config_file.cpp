/*
 * Walks the text line by line, shrinking the view from the front, and turns key=value lines into
 * entries that remember their line number. One flag holds whether [show] has been seen, and the
 * first unreadable line ends the walk with an error.
 */
#include "app/config_file.h"

#include "kit/log_line.h"

namespace app {

namespace {

constexpr std::string_view kSection = "show";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

ConfigParse ParseConfigText(std::string_view text) {
    ConfigParse parse;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte order mark
    // Entries read before the bad line stay in the result, so a caller has to look at error first.
    auto fail = [&parse](int line, std::string what) {
        parse.error = std::move(what);
        parse.error_line = line;
        return parse;
    };
    bool in_section = false;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const auto end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // A '#' or ';' later in a line is part of the value.
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            // A lone "[" is refused here, so size() - 2 below cannot wrap around.
            if (line.back() != ']') return fail(number, "expected a section such as [show]");
            const std::string_view name = Trim(line.substr(1, line.size() - 2));
            in_section = name == kSection;
            if (!in_section) {
                return fail(number, "unknown section [" + kit::EscapeControls(name) +
                                        "] (the settings belong in [show])");
            }
            continue;
        }
        // The first '=' splits, so a=b=c gives key a and value b=c.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) return fail(number, "expected key=value");
        const std::string key(Trim(line.substr(0, equals)));
        if (key.empty()) return fail(number, "expected key=value");
        if (!in_section) {
            return fail(number,
                        "'" + kit::EscapeControls(key) + "' comes before the [show] section");
        }
        // Trimming before unquoting keeps spaces inside the quotes; a repeated key gives a second
        // entry.
        parse.entries.push_back({key, std::string(Unquote(Trim(line.substr(equals + 1)))), number});
    }
    return parse;
}

}  // namespace app
