/*
 * Builds sprites from a shape and its parameter, and converts shapes to names and back. The named
 * factories start from Of() and set one more field, so the rest keep the struct's defaults. Both
 * conversions read one table.
 */
#include "platform/ui/sprite.h"

#include <array>

namespace engine {
namespace {

// Indexed by the enum's value, so the order must match SpriteShape: Gear is 11 and "gear" is entry
// 11. A new shape needs its name at the same place, or the later names shift.
constexpr std::array<std::string_view, static_cast<size_t>(SpriteShape::Count)> kNames = {
    "rect",      "rounded-rect", "circle",  "ring",        "star",     "heart",   "coin",
    "gem",       "arrow",        "chevron", "lock",        "gear",     "speaker", "music-note",
    "vibration", "play",         "pause",   "replay",      "plus",     "minus",   "check",
    "cross",     "chest",        "hand",    "exclamation", "question", "shield",  "sword",
    "lightning", "crown",        "trophy",  "home",        "video",    "paw",
};

}  // namespace

Sprite Sprite::Of(SpriteShape shape, Vector2 size) {
    Sprite s;
    s.shape = shape;
    s.size = size;
    return s;
}

Sprite Sprite::RoundedRect(float cornerRadius, Vector2 size) {
    Sprite s = Of(SpriteShape::RoundedRect, size);
    s.cornerRadius = cornerRadius;
    return s;
}

Sprite Sprite::Ring(float thickness, Vector2 size) {
    Sprite s = Of(SpriteShape::Ring, size);
    s.thickness = thickness;
    return s;
}

Sprite Sprite::Star(int32_t points, Vector2 size) {
    Sprite s = Of(SpriteShape::Star, size);
    s.points = points;
    return s;
}

Sprite Sprite::Arrow(float angleDegrees, Vector2 size) {
    Sprite s = Of(SpriteShape::Arrow, size);
    s.angle = angleDegrees;
    return s;
}

std::string_view SpriteShapeName(SpriteShape shape) {
    const auto i = static_cast<size_t>(shape);
    // Count and values outside the enum give "?"; a negative one becomes a huge size_t and fails
    // the same test.
    return i < kNames.size() ? kNames[i] : std::string_view("?");
}

std::optional<SpriteShape> ParseSpriteShape(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<SpriteShape>(i);
    }
    return std::nullopt;
}

}  // namespace engine
