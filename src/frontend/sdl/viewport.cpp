/*
 * Fits the largest rectangle of a given aspect into the drawable and converts points between
 * window and game space. The mapping methods combine two steps: scaling between points and pixels,
 * and flipping y, since the window counts from the top and the game from the bottom. They read the
 * stored viewport and sizes as they are, so these must be refreshed together after a resize.
 */
#include "frontend/sdl/viewport.h"

#include <algorithm>
#include <cmath>

namespace frontend {

Viewport LetterboxViewport(int drawableWidth, int drawableHeight, int aspectW, int aspectH) {
    drawableWidth = std::max(drawableWidth, 1);
    drawableHeight = std::max(drawableHeight, 1);
    // 1920 x 1080 at 9:16 compares 30720 with 9720, so height limits: 1080 high, 607.5 rounded to
    // 608 wide, x = 656, y = 0.
    Viewport v;
    // Compare w/h against aspectW/aspectH without division.
    if (static_cast<long long>(drawableWidth) * aspectH >
        static_cast<long long>(drawableHeight) * aspectW) {
        v.height = drawableHeight;
        v.width =
            static_cast<int>(std::lround(static_cast<double>(drawableHeight) * aspectW / aspectH));
    } else {
        v.width = drawableWidth;
        v.height =
            static_cast<int>(std::lround(static_cast<double>(drawableWidth) * aspectH / aspectW));
    }
    // Rounding or an extreme aspect could give 0 or one pixel too many.
    v.width = std::clamp(v.width, 1, drawableWidth);
    v.height = std::clamp(v.height, 1, drawableHeight);
    v.x = (drawableWidth - v.width) / 2;
    v.y = (drawableHeight - v.height) / 2;
    return v;
}

engine::Vector2 ViewportMapping::WindowToGame(float windowX, float windowY) const {
    const float sx =
        static_cast<float>(drawableWidth) / static_cast<float>(std::max(windowWidth, 1));
    const float sy =
        static_cast<float>(drawableHeight) / static_cast<float>(std::max(windowHeight, 1));
    const float px = windowX * sx;
    const float pyFromBottom = static_cast<float>(drawableHeight) - windowY * sy;
    // Points on the bars come out negative or beyond the viewport size; nothing is clamped here.
    return {px - static_cast<float>(viewport.x), pyFromBottom - static_cast<float>(viewport.y)};
}

engine::Vector2 ViewportMapping::NormalizedToGame(float nx, float ny) const {
    return WindowToGame(nx * static_cast<float>(windowWidth),
                        ny * static_cast<float>(windowHeight));
}

engine::Vector2 ViewportMapping::GameToWindow(engine::Vector2 game) const {
    const float sx =
        static_cast<float>(std::max(windowWidth, 1)) / static_cast<float>(drawableWidth);
    const float sy =
        static_cast<float>(std::max(windowHeight, 1)) / static_cast<float>(drawableHeight);
    const float px = game.x + static_cast<float>(viewport.x);
    const float pyFromBottom = game.y + static_cast<float>(viewport.y);
    return {px * sx, (static_cast<float>(drawableHeight) - pyFromBottom) * sy};
}

// Both edges count as inside, so x equal to the width passes, matching the range Clamp returns.
bool ViewportMapping::Contains(engine::Vector2 game) const {
    return game.x >= 0 && game.y >= 0 && game.x <= static_cast<float>(viewport.width) &&
           game.y <= static_cast<float>(viewport.height);
}

engine::Vector2 ViewportMapping::Clamp(engine::Vector2 game) const {
    return {std::clamp(game.x, 0.0f, static_cast<float>(viewport.width)),
            std::clamp(game.y, 0.0f, static_cast<float>(viewport.height))};
}

}  // namespace frontend
