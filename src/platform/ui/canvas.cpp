/*
 * Finds a canvas's root by climbing the transform parents, and turns the screen size into the
 * factor that the root's scaler gives the UI. Waking places a root canvas before it registers with
 * the CanvasSystem, so it has its rectangle when the first pass sees it. Changes to the scaler or
 * to overrideSorting mark the layout dirty, because the layout pass otherwise skips its walk while
 * the hierarchy and the screen size stand still.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/game_object.h"
#include "platform/runtime/screen.h"
#include "platform/ui/canvas_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace engine {

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    }
    return *root;
}

float Canvas::scaleFactor() const {
    const Canvas& root = const_cast<Canvas*>(this)->rootCanvas();
    const auto* scaler = root.GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->scaleFactor() : 1.0f;
}

// Sorts afresh on each call and refills the buffer that SortedCanvases hands out, so it must not
// be called while iterating over that list.
int32_t Canvas::renderOrder() const {
    const auto& sorted = CanvasSystem::current().SortedCanvases();
    const auto it = std::find(sorted.begin(), sorted.end(), this);
    return it == sorted.end() ? -1 : static_cast<int32_t>(it - sorted.begin());
}

void Canvas::PlaceOnScreen() {
    if (!isRootCanvas()) return;
    if (const auto* rt = dynamic_cast<const RectTransform*>(&transform())) rt->Sync();
}

void Canvas::Awake() {
    PlaceOnScreen();
    CanvasSystem::current().Register(*this);
    EventSystem::current();  // a canvas on screen takes pointer input from its first frame
}

void CanvasScaler::SetReferenceResolution(Vector2 v) {
    referenceResolution_ = v;
    Apply();
}

void CanvasScaler::SetMatchWidthOrHeight(float v) {
    matchWidthOrHeight_ = math::Clamp01(v);
    Apply();
}

void CanvasScaler::Awake() {
    Apply();
}

void CanvasScaler::Apply() {
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->PlaceOnScreen();
    CanvasSystem::current().MarkLayoutDirty();  // every element's canvas units changed
}

void Canvas::SetOverrideSorting(bool value) {
    if (overrideSorting_ == value) return;
    overrideSorting_ = value;
    CanvasSystem::current().MarkLayoutDirty();  // the canvas moves to a layer of its own
}

float CanvasScaler::scaleFactor() const {
    return ScaleFactorFor(
        {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
        referenceResolution_, matchWidthOrHeight_);
}

// A non-positive size has no usable logarithm, so it gives 1. With a 1080x2400 screen, a 1080x1920
// reference and match 0.5, the logs are 0 and about 0.322, their middle is 0.161, and the factor
// is about 1.118.
float CanvasScaler::ScaleFactorFor(Vector2 screen, Vector2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(math::Lerp(logWidth, logHeight, math::Clamp01(match)));
}

}  // namespace engine
