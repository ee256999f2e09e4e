// The one random generator of the game: xoshiro128** seeded through splitmix64, so a seed
// replays a play-through exactly on every standard library. Main thread only.
#pragma once

#include <cstdint>

#include "platform/runtime/math.h"

namespace engine {

class Random {
  public:
    static void InitState(uint64_t seed);
    // [a, b); a when b <= a.
    static int32_t Range(int32_t a, int32_t b);
    // [a, b] (either order).
    static float Range(float a, float b);
    // [0, 1]
    static float value();
    // A uniformly distributed point inside the circle of radius 1.
    static Vector2 InsideUnitCircle();
    static uint32_t NextUInt();
};

}  // namespace engine
