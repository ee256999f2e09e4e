// Viewport: where the game's picture sits in the window. The game keeps a fixed aspect
// (portrait 9:16 by default) and the rest of the window shows bars, so a resized window never
// stretches the UI. Also the mapping from window coordinates to game pixels.
#pragma once

#include "platform/runtime/math.h"

namespace frontend {

struct Viewport {
    // In drawable pixels, GL convention: x from the left, y from the bottom.
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Viewport&, const Viewport&) = default;
};

// The largest rectangle of aspect aspectW:aspectH centred in the drawable (at least 1 x 1).
Viewport LetterboxViewport(int drawableWidth, int drawableHeight, int aspectW = 9,
                           int aspectH = 16);

// Maps window positions (SDL: points, origin top left) to game pixels (origin bottom left of
// the viewport). The drawable may have more pixels than the window has points (high DPI).
struct ViewportMapping {
    Viewport viewport;
    int windowWidth = 1, windowHeight = 1;      // points
    int drawableWidth = 1, drawableHeight = 1;  // pixels

    engine::Vector2 WindowToGame(float windowX, float windowY) const;
    // The same from 0-1 coordinates across the window (SDL touch events).
    engine::Vector2 NormalizedToGame(float nx, float ny) const;
    // The inverse of WindowToGame: where a game pixel sits in the window, in points.
    engine::Vector2 GameToWindow(engine::Vector2 game) const;
    bool Contains(engine::Vector2 game) const;
    engine::Vector2 Clamp(engine::Vector2 game) const;
};

}  // namespace frontend
