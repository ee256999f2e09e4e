/*
 * Keeps the screen's size, density and safe area in one function-local static, so the values
 * belong to the whole process and not to a runtime.
 */
#include "platform/runtime/screen.h"

namespace engine {
namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 160;
    Rect safeArea{0, 0, 1080, 1920};
};
ScreenState& State() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
float Screen::dpi() {
    return State().dpi;
}
Rect Screen::safeArea() {
    return State().safeArea;
}

void Screen::SetResolution(int width, int height) {
    State().width = width;
    State().height = height;
    State().safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

// Stored as given, with no clamp to the screen. SetResolution overwrites it, so call this after
// setting the size.
void Screen::SetSafeArea(Rect area) {
    State().safeArea = area;
}
void Screen::SetDpi(float dpi) {
    State().dpi = dpi;
}

}  // namespace engine
