#include "kit/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace kit {

namespace {

std::string_view UpToZero(std::string_view s) {
    const auto zero = s.find('\0');
    return zero == std::string_view::npos ? s : s.substr(0, zero);
}

// The open conversions of this thread, one per pair of encodings. Opening
// one loads glibc's converter module and closing the last one unloads it
// again: every status text of a page would pay for both.
class Converters {
  public:
    Converters() = default;
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;
    ~Converters() {
        for (const auto& open : open_) iconv_close(open.cd);
    }

    iconv_t Get(const char* to, const char* from) {
        for (const auto& open : open_) {
            if (std::strcmp(open.to, to) == 0 && std::strcmp(open.from, from) == 0) {
                iconv(open.cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
                return open.cd;
            }
        }
        iconv_t cd = iconv_open(to, from);
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
        open_.push_back({to, from, cd});
        return cd;
    }

  private:
    struct Open {
        const char* to;  // the callers' string literals
        const char* from;
        iconv_t cd;
    };
    std::vector<Open> open_;
};

}  // namespace

std::string Convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement, std::size_t skip, std::size_t* bad) {
    thread_local Converters converters;
    iconv_t cd = converters.Get(to, from);
    std::string out;
    out.resize(input.size() * 4 + 16);
    char* in_ptr = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    std::size_t written = 0;
    while (in_left > 0) {
        char* out_ptr = out.data() + written;
        std::size_t out_left = out.size() - written;
        const std::size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
        written = out.size() - out_left;
        if (rc != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else {  // EILSEQ or EINVAL: replace the offending unit and go on
            if (out.size() - written < replacement.size()) out.resize(out.size() * 2 + 16);
            std::memcpy(out.data() + written, replacement.data(), replacement.size());
            written += replacement.size();
            if (bad) ++*bad;
            const std::size_t step = std::min(skip, in_left);
            in_ptr += step;
            in_left -= step;
        }
    }
    out.resize(written);
    return out;
}

namespace {

// The first occurrence of marker at or after from. glibc's memmem skips
// through text that lacks the marker far faster than a byte-wise search,
// which matters for a tag searched through a whole page.
std::size_t Search(std::string_view text, std::string_view marker, std::size_t from) {
    if (from >= text.size()) return std::string_view::npos;
    const void* hit =
        ::memmem(text.data() + from, text.size() - from, marker.data(), marker.size());
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data())
               : std::string_view::npos;
}

}  // namespace

int FindPos(std::string_view text, std::string_view marker) {
    text = UpToZero(text);
    marker = UpToZero(marker);
    if (text.empty() || marker.empty() || marker.size() > text.size()) return 0;
    // Candidates come from a fast byte search; each is checked for starting
    // a character. A run of lead-range bytes right before it pairs up from
    // the run's start, so an odd run means it is a trail byte. `boundary` is
    // a known character start: no run is walked twice.
    std::size_t boundary = 0;
    for (std::size_t i = Search(text, marker, 0); i != std::string_view::npos;
         i = Search(text, marker, i + 1)) {
        std::size_t start = i;
        while (start > boundary && IsLeadByte(static_cast<unsigned char>(text[start - 1]))) {
            --start;
        }
        if ((i - start) % 2 == 0) return static_cast<int>(i) + 1;
        boundary = i + 1;
    }
    return 0;
}

int FindPosUtf8(std::string_view text, std::string_view marker) {
    text = UpToZero(text);
    marker = UpToZero(marker);
    if (text.empty() || marker.empty() || marker.size() > text.size()) return 0;
    const std::size_t hit = Search(text, marker, 0);
    return hit == std::string_view::npos ? 0 : static_cast<int>(hit) + 1;
}

Text SubText(std::string_view text, int start, int count) {
    if (text.empty() || count <= 0) return {};
    if (start < 1) start = 1;
    const auto begin = static_cast<std::size_t>(start - 1);
    if (begin >= text.size()) return {};
    return Text(text.substr(begin, static_cast<std::size_t>(count)));
}

Text IntToText(long long value) {
    return std::to_string(value);
}

WideText ToWide(std::string_view ansi) {
    const std::string bytes = Convert("UTF-16LE", "GB18030", ansi, std::string("\xFD\xFF", 2), 1);
    WideText wide(bytes.size() / 2, u'\0');
    std::memcpy(wide.data(), bytes.data(), wide.size() * 2);
    return wide;
}

Text FromWide(std::u16string_view wide) {
    std::string bytes(wide.size() * 2, '\0');
    std::memcpy(bytes.data(), wide.data(), bytes.size());
    return Convert("GB18030", "UTF-16LE", bytes, kReplacementText, 2);
}

std::string AnsiToUtf8(std::string_view ansi) {
    return Convert("UTF-8", "GB18030", ansi, "\xEF\xBF\xBD", 1);
}

Text Utf8ToAnsi(std::string_view utf8) {
    return Convert("GB18030", "UTF-8", utf8, kReplacementText, 1);
}

std::string Utf8Of(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

}  // namespace kit
