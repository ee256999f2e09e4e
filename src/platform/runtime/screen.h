// Screen size in pixels and the safe area (the part not covered by a notch or rounded
// corners). A front end sets them; headless they stay at their defaults.
#pragma once

#include "platform/runtime/math.h"

namespace engine {

class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    // In pixels, origin at the bottom left.
    static Rect safeArea();

    // Sets the resolution; the safe area becomes the whole screen.
    static void SetResolution(int width, int height);
    static void SetSafeArea(Rect area);
    static void SetDpi(float dpi);
};

}  // namespace engine
