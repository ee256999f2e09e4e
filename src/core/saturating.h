// Sums of saved counters and prices. A save can hold any 32-bit value (a long play, or a file
// edited by hand), so every sum over one stops at the ends of int32_t instead of wrapping:
// coins at 2147483647 stay there after a win instead of turning negative.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Kovex::Base {

// a + b, kept within int32_t.
constexpr int32_t SaturatingAdd(int64_t a, int64_t b) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // Both terms are clamped first, so the 64-bit sum itself cannot overflow.
    return static_cast<int32_t>(std::clamp(std::clamp(a, lo, hi) + std::clamp(b, lo, hi), lo, hi));
}

// a real number rounded to the even neighbour, kept within int32_t (NaN reads as 0).
inline int32_t SaturatingRound(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::nearbyint(v), lo, hi));
}

}  // namespace Kovex::Base
