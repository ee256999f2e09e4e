/*
 * Draws the game's random numbers from one shared generator, on which every Random method works.
 * Each draw moves the state on, so a replay needs the same seed and the same calls in the same
 * order. The state has no lock.
 */
#include "platform/runtime/random.h"

#include <cmath>

namespace engine {
namespace {

struct Xoshiro128 {
    uint32_t s[4];

    // k must be 1 to 31; with 0 the right shift would be by 32, which is undefined for a 32-bit
    // value.
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    // Each of the two rounds fills two words. The rounds mix different inputs through a reversible
    // function, so the four words can't all be zero, a state the generator would never leave.
    void Seed(uint64_t seed) {
        for (int i = 0; i < 4; i += 2) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            z ^= z >> 31;
            s[i] = static_cast<uint32_t>(z);
            s[i + 1] = static_cast<uint32_t>(z >> 32);
        }
    }

    uint32_t Next() {
        const uint32_t result = Rotl(s[1] * 5, 7) * 9;
        const uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
};

Xoshiro128& Gen() {
    // Starts from a fixed seed, so runs that never call InitState also repeat.
    static Xoshiro128 g = [] {
        Xoshiro128 x{};
        x.Seed(0x5EEDull);
        return x;
    }();
    return g;
}

}  // namespace

void Random::InitState(uint64_t seed) {
    Gen().Seed(seed);
}

uint32_t Random::NextUInt() {
    return Gen().Next();
}

int32_t Random::Range(int32_t a, int32_t b) {
    // An empty range returns without drawing, so it leaves the sequence where it was.
    if (b <= a) return a;
    // Subtracts in 64 bits, because b - a can exceed int32_t.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // Lemire's unbiased bounded draw.
    uint64_t m = uint64_t{Gen().Next()} * span;
    // The high half of m is the result and the low half decides whether to redraw. For Range(0,
    // 6), a draw of 3,000,000,000 gives m = 18,000,000,000: high half 4, low half 820,130,816, so
    // 4 is returned. The threshold is 2^32 % 6 = 4, so only low halves 0 to 3 are redrawn.
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = uint64_t{Gen().Next()} * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int32_t>(a + static_cast<int64_t>(m >> 32));
}

float Random::value() {
    // 24 random bits over [0, 2^24]: both ends reachable.
    const uint32_t bits = Gen().Next() >> 7;  // 25 bits
    // Folds the upper half back: 2^24 + 5 becomes 5. Values strictly between the ends have two
    // sources each, while 0 and 2^24 have one.
    const uint32_t v = bits > (1u << 24) ? bits - (1u << 24) : bits;
    return static_cast<float>(v) / static_cast<float>(1u << 24);
}

float Random::Range(float a, float b) {
    return a + (b - a) * value();
}

Vector2 Random::InsideUnitCircle() {
    const float angle = value() * 6.2831853f;
    // The square root spreads points evenly over the area: a draw of 0.25 gives radius 0.5, and
    // that inner circle holds a quarter of the area.
    const float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace engine
