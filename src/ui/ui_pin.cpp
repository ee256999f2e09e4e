/*
 * Copies the target's position each time, and its size only when both are rectangles.
 */
#include "ui/ui_pin.h"

void UiPin::Follow() {
    if (!_target) return;
    transform().SetPosition(_target->position());
    if (auto* own = dynamic_cast<engine::RectTransform*>(&transform())) {
        const engine::Rect r = _target->rect();
        own->SetSizeDelta({r.width, r.height});
    }
}
