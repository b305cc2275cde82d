#include "newsbrowser/show_texts.h"

namespace show_texts {

bool IsScrollProgress(const kit::Text& status) {
    return status.rfind("ok...", 0) == 0 || status == "chang  ok...";
}

std::optional<long long> ScrollPosition(const kit::Text& status) {
    constexpr std::string_view kPrefix = "ok...";
    if (status.rfind(kPrefix, 0) != 0) return std::nullopt;
    const std::size_t slash = status.find('/', kPrefix.size());
    const std::string_view digits =
        std::string_view(status).substr(kPrefix.size(), slash - kPrefix.size());
    if (digits.empty() || digits.size() > 15) return std::nullopt;
    long long value = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char c = digits[i];
        if (i == 0 && c == '-' && digits.size() > 1) continue;
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return digits[0] == '-' ? -value : value;
}

const kit::Text& BrowsingStarted() {
    static const kit::Text text = kit::Utf8ToAnsi("浏览开始");
    return text;
}

const kit::Text& StartBrowsing() {
    static const kit::Text text = kit::Utf8ToAnsi("开始浏览");
    return text;
}

}  // namespace show_texts
