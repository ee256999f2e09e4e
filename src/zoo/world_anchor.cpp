/*
 * Pins a UI element to a world point by setting both its anchors to the point's viewport position,
 * with no pixel offset left over.
 */
#include "zoo/world_anchor.h"

#include "platform/render/render.h"

void WorldAnchor::Follow() {
    auto* rt = dynamic_cast<engine::RectTransform*>(&transform());
    const engine::Camera* cam = engine::Camera::main();
    if (!rt || !cam || !_target) return;
    const engine::Vector3 v = cam->WorldToViewportPoint(_target->position() + _offset);
    const engine::Vector2 at = v.z > 0 ? engine::Vector2(v.x, v.y) : engine::Vector2(-10, -10);
    rt->SetAnchors(at, at);
    rt->SetAnchoredPosition({0, 0});
}
