/*
 * Turns a piece of GBK markup into the plain title a reader would see. LinkText finds the first
 * link and passes what lies between its tags to VisibleText, which drops tags and comments,
 * decodes references and folds white space in one forward pass. Broken markup is no error: an
 * unclosed tag, comment or link simply runs to the end of the text. No state is kept between
 * calls.
 */
#include "newsbrowser/link_text.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace newsbrowser {

namespace {

// The cast matters: GBK bytes above 0x7F are negative where char is signed, and tolower is
// undefined for such values.
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Only the text is lowered, so the prefix has to be given in lower case. Checking `at` first keeps
// the unsigned subtraction from wrapping.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
    if (at > text.size() || text.size() - at < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[at + i]) != prefix[i]) return false;
    }
    return true;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The offset just past the ">" that ends the tag opened at `at`, quotes
// respected; the end of the text when the tag is not closed.
std::size_t TagEnd(std::string_view text, std::size_t at) {
    // Holds the quote character that is open, or 0. In <a title="x>y">z the ">" at offset 11 is
    // skipped and the result is 15, the offset of z.
    char quote = 0;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    // Headline items are cut just after "</", so this is also how that bare end disappears from a
    // title.
    return text.size();
}

// The offset of the next "<" outside double-byte characters, or npos.
std::size_t NextTag(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '<') return i;
        if (kit::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ++i;
    }
    return std::string_view::npos;
}

// The text a reference stands for, and its length; {"", 0} when the "&" at
// `at` starts none we know.
std::pair<kit::Text, std::size_t> Reference(std::string_view text, std::size_t at) {
    const std::size_t semi = text.find(';', at);
    // Ten bytes are enough for the longest plain forms, such as "&#1114111;", while an ordinary
    // "&" far from any semicolon stays text.
    if (semi == std::string_view::npos || semi - at > 10) return {"", 0};
    const std::string_view name = text.substr(at + 1, semi - at - 1);
    const std::size_t length = semi - at + 1;
    struct Named {
        const char* name;
        const char* text;
    };
    static const Named kNamed[] = {{"amp", "&"},   {"lt", "<"},   {"gt", ">"},
                                   {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    for (const auto& named : kNamed) {
        if (name == named.name) return {named.text, length};
    }
    if (name.size() < 2 || name[0] != '#') return {"", 0};
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return {"", 0};
    std::uint32_t code = 0;
    for (const char c : digits) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : hex && std::isxdigit(static_cast<unsigned char>(c))
                              ? Lower(c) - 'a' + 10
                              : -1;
        if (digit < 0) return {"", 0};
        // For "&#x4E2D;" the code grows 4, 78, 1250, 20013. The limit is tested after every digit,
        // so the 32-bit value cannot overflow.
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        if (code > 0x10FFFF) return {"", 0};
    }
    // Control codes and surrogates count as a blank, and the length is still returned so that the
    // reference is consumed.
    if (code < 0x20 || (code >= 0xD800 && code <= 0xDFFF)) return {" ", length};
    const kit::Text ansi = kit::Utf8ToAnsi(kit::Utf8Of(static_cast<char32_t>(code)));
    return {ansi.empty() ? kit::Text("?") : ansi, length};
}

// Tags and comments removed, references such as "&amp;" and "&#20013;"
// decoded (unknown ones stay as written), runs of white space made one blank,
// none at either end.
kit::Text VisibleText(std::string_view markup) {
    kit::Text out;
    // A blank that is owed but not yet written. It goes out only before a further visible
    // character, so " a \n b " gives "a b" with nothing at either end.
    bool blank = false;
    const auto put = [&](std::string_view piece) {
        for (const char c : piece) {
            if (IsSpace(c)) {
                blank = !out.empty();
                continue;
            }
            if (blank) out += ' ';
            blank = false;
            out += c;
        }
    };
    std::size_t i = 0;
    while (i < markup.size()) {
        const char c = markup[i];
        if (c == '<') {
            // Comments are tested first because a ">" or a quote inside one would mislead TagEnd.
            if (StartsWithNoCase(markup, i, "<!--")) {
                const std::size_t end = markup.find("-->", i + 4);
                i = end == std::string_view::npos ? markup.size() : end + 3;
            } else {
                i = TagEnd(markup, i);
            }
            continue;
        }
        if (c == '&') {
            const auto [text, length] = Reference(markup, i);
            if (length > 0) {
                // Decoded text goes straight to the output, so the "<" from "&lt;" is not read
                // again as a tag.
                put(text);
                i += length;
                continue;
            }
        }
        if (kit::IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < markup.size()) {
            put(markup.substr(i, 2));
            i += 2;
            continue;
        }
        put(markup.substr(i, 1));
        ++i;
    }
    return out;
}

}  // namespace

kit::Text LinkText(std::string_view markup) {
    for (std::size_t at = NextTag(markup, 0); at != std::string_view::npos;
         at = NextTag(markup, at + 1)) {
        // The character after "<a" has to end the name, otherwise <abbr> or <area> would pass for
        // a link.
        if (!StartsWithNoCase(markup, at, "<a") || at + 2 >= markup.size() ||
            !(IsSpace(markup[at + 2]) || markup[at + 2] == '>')) {
            continue;
        }
        const std::size_t start = TagEnd(markup, at);
        std::size_t end = start;
        while ((end = NextTag(markup, end)) != std::string_view::npos &&
               !StartsWithNoCase(markup, end, "</a")) {
            ++end;
        }
        if (end == std::string_view::npos) end = markup.size();
        return VisibleText(markup.substr(start, end - start));
    }
    return VisibleText(markup);
}

}  // namespace newsbrowser
