// Easing functions: progress in [0, 1] to eased progress (0 -> 0, 1 -> 1; OutBack overshoots
// on the way). OutQuad is what a tween uses when no ease is set.
#pragma once

#include <cmath>
#include <numbers>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,
};

// Inline: tweens call it for every value every frame.
inline float ApplyEase(Ease ease, float t) {
    constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return (1 - std::cos(t * std::numbers::pi_v<float>)) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            const float u = 1 - t;
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        }
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            const float u = t - 1;
            return 1 + (c1 + 1) * u * u * u + c1 * u * u;
        }
    }
    return t;
}

}  // namespace engine
