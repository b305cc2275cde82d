// The encoding of a page as a browser decides it: a byte-order mark, the
// server's Content-Type charset, a <meta> of the page's head, else the
// ANSI code page (GBK). And the moves between a page's bytes and program
// text (GB18030, which holds every character).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kit/text.h"

namespace kit {

// What a search over a page's bytes must respect: GBK's double-byte pairs
// (GB18030's four-byte characters pair up the same way), or UTF-8, where an
// ASCII marker never matches inside a character.
enum class CharacterRule { Gbk, Utf8 };

struct Encoding {
    enum class Family { Gbk, Utf8, Other };
    Family family = Family::Gbk;
    std::string name = "GBK";  // as browsers name it: "GBK", "UTF-8", "Big5", ...
    const char* iconv_name = "GB18030";

    bool operator==(const Encoding& other) const { return name == other.name; }
};

// The encoding a charset label stands for (labels as browsers know them,
// case and surrounding blanks ignored); nothing for a label no browser knows.
std::optional<Encoding> EncodingOfLabel(std::string_view label);

// The charset of a Content-Type value ("text/html; charset=utf-8"), or "".
std::string CharsetOfContentType(std::string_view content_type);

// The first charset label a <meta charset> or <meta http-equiv=
// "Content-Type"> of the page's head names (comments, scripts and styles
// skipped; the scan ends at the body, at </head> or after 1 MB), with the
// labels it had to pass over because no browser knows them.
struct MetaCharset {
    std::string label;    // "" when the head names none that is known
    std::string unknown;  // the first unknown label met on the way, if any
};
MetaCharset FindMetaCharset(std::string_view page);

struct PageEncoding {
    enum class Source { Default, Bom, Header, Meta };
    Encoding encoding;
    Source source = Source::Default;
    std::size_t bom_bytes = 0;  // the byte-order mark the page starts with
    // For the log: a label no browser knows, a header and a meta that
    // disagree. "" when nothing was odd.
    std::string remark;
};
// Decides as a browser does: byte-order mark, then the server's charset,
// then the head's meta, then GBK.
PageEncoding DecidePageEncoding(std::string_view page, std::string_view header_charset);
const char* SourceName(PageEncoding::Source source);

// Bytes of the encoding turned into program text; bytes that are not of the
// encoding become U+FFFD. GBK bytes pass unchanged. *bad counts them.
Text ToProgramText(std::string_view bytes, const Encoding& encoding, std::size_t* bad = nullptr);
// Program text in the encoding (GBK text unchanged).
std::string FromProgramText(std::string_view text, const Encoding& encoding);
// Bytes of another family (Big5, windows-1252, UTF-16, ...) as UTF-8.
std::string ToUtf8(std::string_view bytes, const Encoding& encoding, std::size_t* bad = nullptr);

// The byte offset of the first sequence that is not UTF-8, if any.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view bytes);

}  // namespace kit
