/*
 * Works out which encoding a web page is in and converts between that encoding and the program's
 * text. DecidePageEncoding looks for a byte-order mark, then takes the charset of the server's
 * header, then the meta found by FindMetaCharset, and falls back to GBK; labels are resolved
 * through one table by EncodingOfLabel. The resulting Encoding then steers ToProgramText,
 * FromProgramText and ToUtf8. The tag scanner works on views into the page with a position passed
 * by reference, and no state is kept between calls. FirstInvalidUtf8 is a separate check over raw
 * bytes.
 */
#include "kit/page_encoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace kit {

namespace {

// How far into a page a meta of its head is looked for: further than the
// kilobyte a browser's first look takes, as pages put scripts and styles
// before their meta, yet bounded for a hostile page.
constexpr std::size_t kMetaScanBytes = std::size_t{1} << 20;

// One row of the table: label must be in lower case to match, name appears in remarks and is
// tested for UTF-16, and iconv_name goes to Convert. The two names can differ: "gb2312" is named
// GBK but converted as GB18030.
struct Label {
    const char* label;
    Encoding::Family family;
    const char* name;
    const char* iconv_name;
};

using F = Encoding::Family;
// The labels browsers know for the encodings a portal may use.
constexpr std::array kLabels{
    Label{"utf-8", F::Utf8, "UTF-8", "UTF-8"},
    Label{"utf8", F::Utf8, "UTF-8", "UTF-8"},
    Label{"unicode-1-1-utf-8", F::Utf8, "UTF-8", "UTF-8"},
    Label{"unicode11utf8", F::Utf8, "UTF-8", "UTF-8"},
    Label{"unicode20utf8", F::Utf8, "UTF-8", "UTF-8"},
    Label{"x-unicode20utf8", F::Utf8, "UTF-8", "UTF-8"},
    Label{"gbk", F::Gbk, "GBK", "GB18030"},
    Label{"gb2312", F::Gbk, "GBK", "GB18030"},
    Label{"gb_2312", F::Gbk, "GBK", "GB18030"},
    Label{"gb_2312-80", F::Gbk, "GBK", "GB18030"},
    Label{"chinese", F::Gbk, "GBK", "GB18030"},
    Label{"csgb2312", F::Gbk, "GBK", "GB18030"},
    Label{"csiso58gb231280", F::Gbk, "GBK", "GB18030"},
    Label{"iso-ir-58", F::Gbk, "GBK", "GB18030"},
    Label{"x-gbk", F::Gbk, "GBK", "GB18030"},
    Label{"cp936", F::Gbk, "GBK", "GB18030"},
    Label{"windows-936", F::Gbk, "GBK", "GB18030"},
    Label{"gb18030", F::Gbk, "gb18030", "GB18030"},
    Label{"big5", F::Other, "Big5", "BIG5-HKSCS"},
    Label{"big5-hkscs", F::Other, "Big5", "BIG5-HKSCS"},
    Label{"cn-big5", F::Other, "Big5", "BIG5-HKSCS"},
    Label{"csbig5", F::Other, "Big5", "BIG5-HKSCS"},
    Label{"x-x-big5", F::Other, "Big5", "BIG5-HKSCS"},
    Label{"windows-1252", F::Other, "windows-1252", "WINDOWS-1252"},
    Label{"iso-8859-1", F::Other, "windows-1252", "WINDOWS-1252"},
    Label{"iso8859-1", F::Other, "windows-1252", "WINDOWS-1252"},
    Label{"iso_8859-1", F::Other, "windows-1252", "WINDOWS-1252"},
    Label{"latin1", F::Other, "windows-1252", "WINDOWS-1252"},
    Label{"l1", F::Other, "windows-1252", "WINDOWS-1252"},
    Label{"us-ascii", F::Other, "windows-1252", "WINDOWS-1252"},
    Label{"ascii", F::Other, "windows-1252", "WINDOWS-1252"},
    Label{"cp1252", F::Other, "windows-1252", "WINDOWS-1252"},
    Label{"x-cp1252", F::Other, "windows-1252", "WINDOWS-1252"},
    Label{"shift_jis", F::Other, "Shift_JIS", "CP932"},
    Label{"shift-jis", F::Other, "Shift_JIS", "CP932"},
    Label{"sjis", F::Other, "Shift_JIS", "CP932"},
    Label{"x-sjis", F::Other, "Shift_JIS", "CP932"},
    Label{"ms932", F::Other, "Shift_JIS", "CP932"},
    Label{"windows-31j", F::Other, "Shift_JIS", "CP932"},
    Label{"euc-jp", F::Other, "EUC-JP", "EUC-JP"},
    Label{"x-euc-jp", F::Other, "EUC-JP", "EUC-JP"},
    Label{"euc-kr", F::Other, "EUC-KR", "CP949"},
    Label{"ks_c_5601-1987", F::Other, "EUC-KR", "CP949"},
    Label{"korean", F::Other, "EUC-KR", "CP949"},
    Label{"windows-949", F::Other, "EUC-KR", "CP949"},
    Label{"windows-1251", F::Other, "windows-1251", "WINDOWS-1251"},
    Label{"cp1251", F::Other, "windows-1251", "WINDOWS-1251"},
    Label{"koi8-r", F::Other, "KOI8-R", "KOI8-R"},
    Label{"utf-16", F::Other, "UTF-16LE", "UTF-16LE"},
    Label{"utf-16le", F::Other, "UTF-16LE", "UTF-16LE"},
    Label{"unicode", F::Other, "UTF-16LE", "UTF-16LE"},
    Label{"ucs-2", F::Other, "UTF-16LE", "UTF-16LE"},
    Label{"utf-16be", F::Other, "UTF-16BE", "UTF-16BE"},
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char Lower(char c) {
    // std::tolower is defined only for unsigned char values and EOF; where char is signed, a GBK
    // byte would arrive negative without the cast.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string Lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

// The prefix must be given in lower case, as only s is lowered. The min keeps the subtraction from
// wrapping when at lies past the end of s.
bool StartsWithNoCase(std::string_view s, std::size_t at, std::string_view prefix) {
    if (s.size() - std::min(at, s.size()) < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(s[at + i]) != prefix[i]) return false;
    }
    return true;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

Encoding FromLabel(const Label& label) {
    return {label.family, label.name, label.iconv_name};
}

Encoding Gbk() {
    return {};
}

// A tag's attributes from `at` (behind its name) to its ">"; `at` ends
// behind the ">".
struct Attribute {
    std::string name;
    std::string_view value;
};
// Calls visit once per attribute, also for one without a value. A tag cut off by the end of the
// page leaves at at page.size(). Values are views into page, so they are valid only as long as its
// bytes are.
template <typename Visit>
void ReadAttributes(std::string_view page, std::size_t& at, Visit visit) {
    while (at < page.size()) {
        while (at < page.size() && (IsSpace(page[at]) || page[at] == '/')) ++at;
        if (at >= page.size()) return;
        if (page[at] == '>') {
            ++at;
            return;
        }
        const std::size_t name_start = at;
        while (at < page.size() && !IsSpace(page[at]) && page[at] != '/' && page[at] != '>' &&
               page[at] != '=') {
            ++at;
        }
        Attribute attribute{Lowered(page.substr(name_start, at - name_start)), {}};
        while (at < page.size() && IsSpace(page[at])) ++at;
        // An attribute that starts with "=" gets an empty name, yet the "=" is consumed here, so
        // each pass of the loop moves on.
        if (at < page.size() && page[at] == '=') {
            ++at;
            while (at < page.size() && IsSpace(page[at])) ++at;
            if (at < page.size() && (page[at] == '"' || page[at] == '\'')) {
                const char quote = page[at++];
                // Without a closing quote, find gives npos and the min makes the rest of the page
                // the value; the min below keeps end + 1 inside the page.
                const std::size_t end = std::min(page.find(quote, at), page.size());
                attribute.value = page.substr(at, end - at);
                at = std::min(end + 1, page.size());
            } else {
                const std::size_t start = at;
                while (at < page.size() && !IsSpace(page[at]) && page[at] != '>') ++at;
                attribute.value = page.substr(start, at - start);
            }
        }
        visit(attribute);
    }
}

// The charset named in a Content-Type value, or "".
std::string_view CharsetIn(std::string_view content) {
    // Tries each "charset" in turn and goes on when no "=" follows it. "text/html; charset=gb2312"
    // gives "gb2312"; a quote that is never closed gives "" at once.
    for (std::size_t at = 0; at + 7 <= content.size(); ++at) {
        if (!StartsWithNoCase(content, at, "charset")) continue;
        std::size_t i = at + 7;
        while (i < content.size() && IsSpace(content[i])) ++i;
        if (i >= content.size() || content[i] != '=') continue;
        ++i;
        while (i < content.size() && IsSpace(content[i])) ++i;
        if (i < content.size() && (content[i] == '"' || content[i] == '\'')) {
            const char quote = content[i++];
            const std::size_t end = content.find(quote, i);
            if (end == std::string_view::npos) return {};
            return content.substr(i, end - i);
        }
        const std::size_t start = i;
        while (i < content.size() && !IsSpace(content[i]) && content[i] != ';') ++i;
        return content.substr(start, i - start);
    }
    return {};
}

// The label a meta tag names (its charset attribute, else the charset of
// an http-equiv="Content-Type" content), or "".
std::string MetaLabel(std::string_view page, std::size_t& at) {
    std::string_view charset, content;
    bool content_type = false;
    bool has_charset = false;
    // Attributes may come in any order, so the values are collected first and judged once the tag
    // has been read. This call also moves at behind the tag, where the caller goes on scanning.
    ReadAttributes(page, at, [&](const Attribute& attribute) {
        if (attribute.name == "charset" && !has_charset) {
            charset = attribute.value;
            has_charset = true;
        } else if (attribute.name == "http-equiv") {
            content_type = Lowered(Trimmed(attribute.value)) == "content-type";
        } else if (attribute.name == "content" && content.empty()) {
            content = attribute.value;
        }
    });
    // The first charset attribute wins even when it is empty; content is not consulted then.
    if (has_charset) return std::string(Trimmed(charset));
    if (content_type) return std::string(Trimmed(CharsetIn(content)));
    return {};
}

bool IsRawTextElement(std::string_view name) {
    return name == "script" || name == "style" || name == "title" || name == "textarea" ||
           name == "xmp" || name == "noscript";
}

// The position behind the close tag of a raw-text element opened before
// `at` (its content is no markup), or the end.
std::size_t SkipRawText(std::string_view page, std::size_t at, std::string_view name) {
    // The position returned lies right behind the name, before the ">", which the caller's search
    // for the next "<" passes over.
    const std::string close = "</" + std::string(name);
    for (std::size_t i = page.find("</", at); i != std::string_view::npos;
         i = page.find("</", i + 2)) {
        if (StartsWithNoCase(page, i, close)) return i + close.size();
    }
    return page.size();
}

}  // namespace

std::optional<Encoding> EncodingOfLabel(std::string_view label) {
    const std::string key = Lowered(Trimmed(label));
    for (const auto& known : kLabels) {
        if (key == known.label) return FromLabel(known);
    }
    return std::nullopt;
}

std::string CharsetOfContentType(std::string_view content_type) {
    return std::string(Trimmed(CharsetIn(content_type)));
}

// Steps from "<" to "<", passing over comments, raw text and the attributes of other tags, until a
// meta names a known label or the head ends. An unknown label does not stop the search; the first
// one is kept in unknown so that DecidePageEncoding can mention it.
MetaCharset FindMetaCharset(std::string_view page) {
    MetaCharset found;
    const std::string_view scanned = page.substr(0, std::min(page.size(), kMetaScanBytes));
    std::size_t at = 0;
    while ((at = scanned.find('<', at)) != std::string_view::npos) {
        if (scanned.compare(at, 4, "<!--") == 0) {
            const std::size_t end = scanned.find("-->", at + 4);
            if (end == std::string_view::npos) break;
            at = end + 3;
            continue;
        }
        // The character after "<meta" must end the name, otherwise "<metadata" would be read as a
        // meta.
        if (StartsWithNoCase(scanned, at, "<meta") && at + 5 < scanned.size() &&
            (IsSpace(scanned[at + 5]) || scanned[at + 5] == '/')) {
            at += 5;
            const std::string label = MetaLabel(scanned, at);
            if (label.empty()) continue;
            if (EncodingOfLabel(label)) {
                found.label = label;
                return found;
            }
            if (found.unknown.empty()) found.unknown = label;
            continue;
        }
        const bool closing = at + 1 < scanned.size() && scanned[at + 1] == '/';
        std::size_t name_end = at + (closing ? 2 : 1);
        const std::size_t name_start = name_end;
        while (name_end < scanned.size() &&
               std::isalnum(static_cast<unsigned char>(scanned[name_end]))) {
            ++name_end;
        }
        if (name_end == name_start) {  // "<!doctype", "<?xml", a stray "<"
            // One character on is enough: the next find then starts behind this "<" instead of
            // finding it again forever.
            ++at;
            continue;
        }
        const std::string name = Lowered(scanned.substr(name_start, name_end - name_start));
        // A body tag may come without a closed head, so either one ends the search.
        if ((!closing && name == "body") || (closing && name == "head")) break;
        at = name_end;
        // Read only to move at: a ">" or "<meta" inside a quoted value must not be taken for
        // markup.
        ReadAttributes(scanned, at, [](const Attribute&) {});
        if (!closing && IsRawTextElement(name)) at = SkipRawText(scanned, at, name);
    }
    return found;
}

PageEncoding DecidePageEncoding(std::string_view page, std::string_view header_charset) {
    PageEncoding decided;
    if (page.substr(0, 3) == "\xEF\xBB\xBF") {
        // The dereference here and the one for UTF-16 rely on "utf-8", "utf-16le" and "utf-16be"
        // being rows of kLabels; without its row, the optional would be empty.
        decided.encoding = *EncodingOfLabel("utf-8");
        decided.source = PageEncoding::Source::Bom;
        decided.bom_bytes = 3;
        return decided;
    }
    if (page.substr(0, 2) == "\xFF\xFE" || page.substr(0, 2) == "\xFE\xFF") {
        decided.encoding = *EncodingOfLabel(page[0] == '\xFF' ? "utf-16le" : "utf-16be");
        decided.source = PageEncoding::Source::Bom;
        decided.bom_bytes = 2;
        return decided;
    }
    const MetaCharset meta = FindMetaCharset(page);
    std::optional<Encoding> from_meta =
        meta.label.empty() ? std::nullopt : EncodingOfLabel(meta.label);
    // A meta naming UTF-16 in a page read byte-wise means UTF-8.
    if (from_meta && from_meta->name.rfind("UTF-16", 0) == 0) from_meta = EncodingOfLabel("utf-8");
    const std::string header(Trimmed(header_charset));
    if (!header.empty()) {
        if (const auto from_header = EncodingOfLabel(header)) {
            decided.encoding = *from_header;
            decided.source = PageEncoding::Source::Header;
            // Encodings are compared, not labels: a header "gb2312" and a meta "gbk" stand for the
            // same table values and give no remark.
            if (from_meta && !(*from_meta == *from_header)) {
                decided.remark = "the server says " + from_header->name +
                                 ", the page's meta says " + meta.label + ": read as " +
                                 from_header->name;
            }
            return decided;
        }
        decided.remark = "unknown charset \"" + header + "\" in the server's header, ignored";
    }
    // Reached only when the header did not decide, so an unknown meta label goes unmentioned once
    // a known header charset is used.
    if (!meta.unknown.empty()) {
        if (!decided.remark.empty()) decided.remark += "; ";
        decided.remark += "unknown charset \"" + meta.unknown + "\" in the page's meta, ignored";
    }
    if (from_meta) {
        decided.encoding = *from_meta;
        decided.source = PageEncoding::Source::Meta;
    } else {
        decided.encoding = Gbk();
        decided.source = PageEncoding::Source::Default;
    }
    return decided;
}

const char* SourceName(PageEncoding::Source source) {
    switch (source) {
        case PageEncoding::Source::Bom:
            return "byte-order mark";
        case PageEncoding::Source::Header:
            return "server's header";
        case PageEncoding::Source::Meta:
            return "page's meta";
        case PageEncoding::Source::Default:
            break;
    }
    return "no declaration";
}

// GBK bytes pass through unchecked and *bad is left untouched on that path, so a caller that reads
// it must set it first.
Text ToProgramText(std::string_view bytes, const Encoding& encoding, std::size_t* bad) {
    if (encoding.family == Encoding::Family::Gbk) return Text(bytes);
    // UTF-16 has two-byte code units, so Convert is given 2 for it and 1 for the other encodings.
    // rfind with position 0 serves as a prefix test.
    const std::size_t unit = encoding.name.rfind("UTF-16", 0) == 0 ? 2 : 1;
    return Convert("GB18030", encoding.iconv_name, bytes, kReplacementText, unit, bad);
}

std::string FromProgramText(std::string_view text, const Encoding& encoding) {
    if (encoding.family == Encoding::Family::Gbk) return std::string(text);
    if (encoding.family == Encoding::Family::Utf8) return AnsiToUtf8(text);
    // The unit is 1 even when the target is UTF-16, as it goes with the source, which is GB18030
    // text here.
    return Convert(encoding.iconv_name, "GB18030", text, "?", 1);
}

// UTF-8 input is returned as it is, without a check; FirstInvalidUtf8 is what finds malformed
// bytes. GBK does go through Convert here, unlike in ToProgramText.
std::string ToUtf8(std::string_view bytes, const Encoding& encoding, std::size_t* bad) {
    if (encoding.family == Encoding::Family::Utf8) return std::string(bytes);
    const std::size_t unit = encoding.name.rfind("UTF-16", 0) == 0 ? 2 : 1;
    return Convert("UTF-8", encoding.iconv_name, bytes, "\xEF\xBF\xBD", unit, bad);
}

// Gives the offset where the first malformed or cut-off sequence starts, or nullopt for valid and
// for empty input. For the bytes 61 E4 B8 the result is 1: E4 needs two more bytes, and with i = 1
// and n = 3 the test i + 2 < n fails.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // ASCII runs, eight bytes at a time.
        while (i + 8 <= n) {
            // memcpy allows the read at any alignment. The mask picks the top bit of each byte, so
            // zero means eight ASCII bytes, whatever the byte order.
            std::uint64_t block;
            std::memcpy(&block, s + i, 8);
            if (block & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Most of a Chinese page: three-byte characters whose lead byte
        // allows any two continuation bytes.
        if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
            if (i + 2 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80) {
                i += 3;
                continue;
            }
            return i;
        }
        std::size_t length;
        // These bounds apply to the second byte only. The raised low for E0 and F0 shuts out
        // overlong forms: E0 80 80 fails because 80 is below A0. The lowered high for F4 ends the
        // range at U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return i;
        }
        // Must come before the reads below, which would otherwise run past the end when the last
        // character is cut off.
        if (i + length > n) return i;
        if (s[i + 1] < low || s[i + 1] > high) return i;
        for (std::size_t k = 2; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return i;
        }
        i += length;
    }
    return std::nullopt;
}

}  // namespace kit
