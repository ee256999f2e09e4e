// The UI as the renderer draws it, one frame's worth: canvases bottom first, each with its
// elements back to front. Everything is resolved already (layout, scale factor, tweened
// scales and rotations, group alphas, control tints, toggle check marks, preserved aspect),
// so a front end draws the items as they come. Built by CanvasSystem::BuildDrawList().
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/runtime/math.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/texture_ref.h"

namespace engine {

class Canvas;
class Graphic;

enum class UiDrawKind { Image, RawImage, Text };

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    const Graphic* graphic = nullptr;  // the source component (valid until the frame ends)

    // On the screen in pixels, origin bottom left: bottom left, top left, top right, bottom
    // right of the element's rectangle (rotation, mirroring and flips included).
    std::array<Vector2, 4> corners{};
    Rect rect;                 // bounds of the corners
    float rotation = 0;        // degrees counter-clockwise of the element's x axis on screen
    Vector2 pixelScale{1, 1};  // pixels per canvas unit along the element's x and y axes
    // Colour times the control tint; alpha also times the CanvasGroup alphas above and the
    // graphic's canvasAlpha. Items whose alpha ends at 0 are left out.
    Color color;

    // Image. Sizes in the sprite (corner radius, thickness) are canvas units: times
    // pixelScale for pixels. fillAmount is 1 unless the type is Filled.
    Sprite sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;  // already read for the fill method
    bool fillClockwise = true;
    float fillAmount = 1;

    // RawImage.
    TextureRef texture;
    Rect uvRect{0, 0, 1, 1};

    // Text. The view reads the Text's string: use it before the game runs again.
    std::string_view text;
    float fontSize = 0;  // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool wrap = true;  // at the rectangle's width
    Color outlineColor = Color::Black();
    float outlineWidth = 0;  // pixels; 0 = no outline
};

struct UiCanvasDraw {
    const Canvas* canvas = nullptr;
    int32_t sortingOrder = 0;
    float scaleFactor = 1;
    std::vector<UiDrawItem> items;  // back to front
};

using UiDrawList = std::vector<UiCanvasDraw>;  // bottom canvas first

}  // namespace engine
