// A blank window in a screenshot: one colour over nearly all of it, as a
// crashed renderer's empty page or a page that never drew looks.
#pragma once

#include <cstdint>
#include <vector>

namespace app {

// At least this share of the sampled pixels is one colour: blank.
inline constexpr double kBlankShare = 0.98;

// pixels: samples of the window as 0xRRGGBB (any alpha bits are ignored).
// An empty sample is not called blank: there is nothing to judge.
bool NearlyOneColour(const std::vector<std::uint32_t>& pixels, double share = kBlankShare);

}  // namespace app
