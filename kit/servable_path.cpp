#include "kit/servable_path.h"

#include <algorithm>
#include <system_error>

namespace kit {

namespace fs = std::filesystem;

std::optional<fs::path> ServablePath(const fs::path& root, const fs::path& requested) {
    if (root.empty() || !requested.is_absolute()) return std::nullopt;
    // The system would stop reading the name at a NUL byte: the check would
    // not see the path that is opened.
    if (requested.native().find('\0') != fs::path::string_type::npos) return std::nullopt;
    for (const fs::path& step : requested) {
        if (step == "..") return std::nullopt;
    }
    std::error_code ec;
    const fs::path real_root = fs::canonical(root, ec);
    if (ec) return std::nullopt;
    const fs::path real = fs::canonical(requested, ec);  // links resolved, wherever they lead
    if (ec || !fs::is_regular_file(real, ec)) return std::nullopt;
    // Inside means below the root step by step ("drives-2/x" is not below "drives").
    const auto [in_root, in_real] =
        std::mismatch(real_root.begin(), real_root.end(), real.begin(), real.end());
    if (in_root != real_root.end() || in_real == real.end()) return std::nullopt;
    return real;
}

RefusalMemo::Note RefusalMemo::Refused(const std::string& address) {
    if (seen_.count(address)) return Note::Again;
    if (seen_.size() >= capacity_) {
        if (full_noted_) return Note::Again;
        full_noted_ = true;
        return Note::Full;
    }
    seen_.insert(address);
    return Note::First;
}

}  // namespace kit
