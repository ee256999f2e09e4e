// Sprite: a procedural picture named by a shape from a small vocabulary and a few parameters.
// No image files: the renderer draws the shape in the Image's colour.
//
// Sizes are in canvas units. `size` is the sprite's natural size (SetNativeSize, preserveAspect
// use it). A Simple image stretches the shape from its natural size to the rectangle; a Sliced
// image keeps the corner radius and the line thickness at their size in canvas units, whatever
// the rectangle (a rounded panel of any size keeps round corners).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/runtime/math.h"

namespace engine {

enum class SpriteShape : int32_t {
    Rect,         // plain filled rectangle (also what an Image without a sprite draws)
    RoundedRect,  // cornerRadius
    Circle,
    Ring,  // thickness
    Star,  // points
    Heart,
    Coin,
    Gem,
    Arrow,    // angle: 0 points right, counter-clockwise in degrees
    Chevron,  // angle as Arrow
    Lock,
    Gear,  // points = teeth
    Speaker,
    MusicNote,
    Vibration,
    Play,
    Pause,
    Replay,
    Plus,
    Minus,
    Check,
    Cross,
    Chest,
    Hand,
    Exclamation,
    Question,
    Shield,
    Sword,
    Lightning,
    Crown,
    Trophy,
    Home,
    Video,  // a "watch an ad" camera
    Paw,
    Count  // not a shape: the number of shapes
};

struct Sprite {
    SpriteShape shape = SpriteShape::Rect;
    float cornerRadius = 0;  // RoundedRect
    float thickness = 0;     // Ring; outlined shapes; 0 = filled
    int32_t points = 5;      // Star points, Gear teeth
    float angle = 0;         // Arrow, Chevron
    bool slashed = false;    // a diagonal bar over the shape ("off": muted speaker, no music)
    Vector2 size{100, 100};  // natural size in canvas units

    float aspect() const { return size.y != 0 ? size.x / size.y : 1.0f; }
    friend bool operator==(const Sprite&, const Sprite&) = default;

    static Sprite Of(SpriteShape shape, Vector2 size = {100, 100});
    static Sprite RoundedRect(float cornerRadius, Vector2 size = {100, 100});
    static Sprite Ring(float thickness, Vector2 size = {100, 100});
    static Sprite Star(int32_t points = 5, Vector2 size = {100, 100});
    static Sprite Arrow(float angleDegrees, Vector2 size = {100, 100});
};

// Lower-case names ("rounded-rect", "music-note", ...) for content files and logs.
std::string_view SpriteShapeName(SpriteShape shape);
std::optional<SpriteShape> ParseSpriteShape(std::string_view name);

}  // namespace engine
