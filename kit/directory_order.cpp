#include "kit/directory_order.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <tuple>

namespace kit {

namespace {

// Case mapping from the built-in Unicode locale, never from the program's own
// locale (which Qt sets from the environment).
locale_t UnicodeLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

}  // namespace

char16_t UpcaseUnit(char16_t unit) {
    if (unit >= u'a' && unit <= u'z') return static_cast<char16_t>(unit - u'a' + u'A');
    if (unit < 0x80 || IsSurrogate(unit) || !UnicodeLocale()) return unit;
    const wint_t upper = towupper_l(unit, UnicodeLocale());
    // A mapping that leaves the basic plane cannot be one unit of the index.
    return upper <= 0xFFFF ? static_cast<char16_t>(upper) : unit;
}

WideText DirectoryIndexKey(std::string_view gbk_name) {
    WideText key = ToWide(gbk_name);
    for (char16_t& unit : key) unit = UpcaseUnit(unit);
    return key;
}

namespace {

struct Sortable {
    WideText key;
    WideText wide;
    Text name;
    bool operator<(const Sortable& other) const {
        return std::tie(key, wide, name) < std::tie(other.key, other.wide, other.name);
    }
};

Sortable MakeSortable(std::string_view name) {
    return {DirectoryIndexKey(name), ToWide(name), Text(name)};
}

}  // namespace

bool DirectoryIndexLess(std::string_view a, std::string_view b) {
    return MakeSortable(a) < MakeSortable(b);
}

void SortInDirectoryIndexOrder(std::vector<Text>& names) {
    std::vector<Sortable> sortable;
    sortable.reserve(names.size());
    for (const Text& name : names) sortable.push_back(MakeSortable(name));
    std::sort(sortable.begin(), sortable.end());
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = std::move(sortable[i].name);
}

}  // namespace kit
