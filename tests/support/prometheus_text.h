// A small reader of the Prometheus text exposition format, strict enough to
// catch what a collector would refuse: metric and label names, quoted label
// values with their escapes, numeric values, one TYPE per family given before
// its samples, the families' samples kept together, a line feed at the end.
#pragma once

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace testing_support {

// An empty error means the whole text was accepted; otherwise the maps hold only what was read up
// to the fault. Keys in samples carry label values with their escapes resolved and no trailing
// comma.
struct PrometheusText {
    std::map<std::string, double> samples;     // "name" or "name{label=\"v\"}" -> value
    std::map<std::string, std::string> types;  // family -> counter, gauge, ...
    std::string error;                         // "line N: ..." at the first fault
};

// Takes one line at a time off the front of the text and stops at the first fault: sample lines
// break out at once, while comment lines and a repeated sample set error and let the loop
// condition end the run.
inline PrometheusText ParsePrometheusText(std::string_view text) {
    PrometheusText parsed;
    // Colons are allowed in metric names but not in label names. The casts matter because the
    // ctype functions are undefined for negative char values.
    auto is_name = [](std::string_view name, bool colons) {
        if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
        for (const char c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && !(colons && c == ':')) {
                return false;
            }
        }
        return true;
    };
    // A suffix is dropped only if the shorter name has a TYPE and the full one has none. After "#
    // TYPE lat histogram", lat_bucket belongs to lat, but a counter declared as jobs_total keeps
    // its own name.
    auto family_of = [&parsed](const std::string& name) {
        for (const char* suffix : {"_total", "_count", "_sum", "_bucket"}) {
            const std::string_view s(suffix);
            if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) {
                const std::string base = name.substr(0, name.size() - s.size());
                if (parsed.types.count(base) && !parsed.types.count(name)) return base;
            }
        }
        return name;
    };
    // The loop below relies on this: with a line feed at the end, each find succeeds. Otherwise
    // end + 1 would wrap to 0 and nothing would be removed. Empty text passes with no samples.
    if (!text.empty() && text.back() != '\n') {
        parsed.error = "no line feed at the end";
        return parsed;
    }
    // The family being read is only in current and moves here when another one starts, so the TYPE
    // check has to ask both.
    std::set<std::string> closed;  // families whose samples are behind us
    std::string current;
    int number = 0;
    while (!text.empty() && parsed.error.empty()) {
        ++number;
        const auto end = text.find('\n');
        const std::string line(text.substr(0, end));
        text.remove_prefix(end + 1);
        auto fail = [&](const std::string& what) {
            parsed.error = "line " + std::to_string(number) + ": " + what + ": " + line;
        };
        if (line.empty()) continue;
        if (line[0] == '#') {
            if (line.rfind("# TYPE ", 0) == 0) {
                const std::string rest = line.substr(7);
                const auto space = rest.find(' ');
                const std::string name = rest.substr(0, space);
                // Without a space the type is empty, which is not in kTypes, so the line is
                // refused.
                const std::string type = space == std::string::npos ? "" : rest.substr(space + 1);
                static const std::set<std::string> kTypes = {"counter", "gauge", "histogram",
                                                             "summary", "untyped"};
                if (!is_name(name, true) || !kTypes.count(type)) {
                    fail("bad TYPE line");
                } else if (parsed.types.count(name)) {
                    fail("second TYPE for " + name);
                } else if (closed.count(name) || current == name) {
                    fail("TYPE after the samples of " + name);
                } else {
                    parsed.types[name] = type;
                }
            } else if (line.rfind("# HELP ", 0) == 0) {
                const std::string rest = line.substr(7);
                if (!is_name(rest.substr(0, rest.find(' ')), true)) fail("bad HELP line");
            }
            continue;
        }
        std::size_t at = 0;
        while (at < line.size() && line[at] != '{' && line[at] != ' ') ++at;
        const std::string name = line.substr(0, at);
        if (!is_name(name, true)) {
            fail("bad metric name");
            break;
        }
        std::string series = name;
        if (at < line.size() && line[at] == '{') {
            series += '{';
            ++at;
            bool first = true;
            while (at < line.size() && line[at] != '}') {
                if (!first) {
                    // Leaves at on a character that is not a closing brace, which the check after
                    // the loop reports as bad labels.
                    if (line[at] != ',') break;
                    ++at;
                    // A comma before the closing brace is accepted, as in {a="1",}.
                    if (at < line.size() && line[at] == '}') break;
                }
                first = false;
                const auto equals = line.find('=', at);
                if (equals == std::string::npos || !is_name(line.substr(at, equals - at), false) ||
                    equals + 1 >= line.size() || line[equals + 1] != '"') {
                    // Marks a malformed label for the check after the loop, since break leaves
                    // only the inner loop.
                    at = std::string::npos;
                    break;
                }
                std::string value;
                std::size_t i = equals + 2;
                for (; i < line.size() && line[i] != '"'; ++i) {
                    if (line[i] == '\\') {
                        if (++i >= line.size()) break;
                        const char e = line[i];
                        if (e != '\\' && e != '"' && e != 'n') {
                            // Moves i to the end so that an unknown escape is treated like a
                            // missing closing quote.
                            i = line.size();
                            break;
                        }
                        value += e == 'n' ? '\n' : e;
                    } else {
                        value += line[i];
                    }
                }
                if (i >= line.size()) {
                    at = std::string::npos;
                    break;
                }
                series += line.substr(at, equals - at) + "=\"" + value + "\",";
                at = i + 1;
            }
            if (at == std::string::npos || at >= line.size() || line[at] != '}') {
                fail("bad labels");
                break;
            }
            ++at;
            // Each label was added with a comma after it, so the last comma becomes the brace:
            // {a="1",b="2", turns into {a="1",b="2"}. An empty {} has no comma and gets the brace
            // appended.
            if (series.back() == ',') {
                series.back() = '}';
            } else {
                series += '}';
            }
        }
        if (at >= line.size() || line[at] != ' ') {
            fail("no value");
            break;
        }
        // The value ends at the next space and the rest, such as a timestamp, is ignored: "up 1
        // 1700" gives "1". If no space follows, npos makes the count huge and substr clips it to
        // the end of the line.
        const std::string value_text = line.substr(at + 1, line.find(' ', at + 1) - at - 1);
        char* value_end = nullptr;
        const double value = std::strtod(value_text.c_str(), &value_end);
        // Emptiness needs its own test, because strtod on an empty string leaves value_end at the
        // terminator, just as a complete number does.
        if (value_text.empty() || *value_end != '\0') {
            fail("bad value");
            break;
        }
        const std::string family = family_of(name);
        // For samples of a, b and a again, b moves a into closed, so the third line fails.
        if (family != current) {
            if (closed.count(family)) {
                fail("samples of " + family + " are not together");
                break;
            }
            if (!current.empty()) closed.insert(current);
            current = family;
        }
        // emplace keeps the first value and reports the duplicate; the key includes the labels, so
        // one name may appear with different label values.
        if (!parsed.samples.emplace(series, value).second) fail("second sample of " + series);
    }
    return parsed;
}

}  // namespace testing_support
