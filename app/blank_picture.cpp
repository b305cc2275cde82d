/*
 * Counts the samples of each colour with the alpha bits masked off, then compares the largest
 * count with the share: 99 of 100 passes 0.98.
 */
#include "app/blank_picture.h"

#include <algorithm>
#include <unordered_map>

namespace app {

bool NearlyOneColour(const std::vector<std::uint32_t>& pixels, double share) {
    if (pixels.empty()) return false;
    std::unordered_map<std::uint32_t, std::size_t> counts;
    std::size_t most = 0;
    for (const std::uint32_t pixel : pixels) {
        most = std::max(most, ++counts[pixel & 0xFFFFFFu]);
    }
    return static_cast<double>(most) >= share * static_cast<double>(pixels.size());
}

}  // namespace app
