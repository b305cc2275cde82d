// FindPos searches with the library's fast search; this holds it to the plain
// character-by-character walk on many texts mixing double-byte characters,
// stray lead bytes, ASCII and zero bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kit/text.h"

namespace {

// The walk FindPos must agree with: step over each double-byte character
// whole, compare at every character start.
int WalkingFindPos(std::string text, std::string marker) {
    text = text.substr(0, text.find('\0'));
    marker = marker.substr(0, marker.find('\0'));
    if (text.empty() || marker.empty() || marker.size() > text.size()) return 0;
    std::size_t i = 0;
    while (i + marker.size() <= text.size()) {
        if (text.compare(i, marker.size(), marker) == 0) return static_cast<int>(i) + 1;
        i += (kit::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    }
    return 0;
}

TEST(FindPosEquivalence, AgreesWithTheCharacterWalk) {
    // Lead-range bytes, trail-only bytes, markers' bytes and a zero byte.
    const std::string alphabet("\x81\xB0\xFE\x40\x7E<>ab\0", 10);
    std::mt19937 random(20261215);
    auto pick = [&](std::size_t max_length) {
        std::string s(random() % (max_length + 1), ' ');
        for (char& c : s) c = alphabet[random() % alphabet.size()];
        return s;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string text = pick(24);
        const std::string marker = pick(3);
        ASSERT_EQ(kit::FindPos(text, marker), WalkingFindPos(text, marker)) << "round " << round;
    }
}

}  // namespace
