/*
 * Holds two independent components: a single upward shift made in Awake, and a rotation applied
 * every frame.
 */
#include "panels/safe_screen_ui_control.h"

void SafeScreenUIControl::Awake() {
    const engine::Rect safe = engine::Screen::safeArea();
    const float h = static_cast<float>(engine::Screen::height());
    // A screen 2400 high with a safe height of 2280 gives (2400 - 2280) / 2 = 60.
    yAdd = (h - safe.height) * 0.5f;
    screenSize = {static_cast<float>(engine::Screen::width()), h};
    safeSize = {safe.width, safe.height};
    engine::Vector3 p = transform().position();
    p.y += yAdd;
    transform().SetPosition(p);
}

void Autorotate::Update() {
    if (!_trans) return;
    // Scaled by frame time: 90 degrees per second over 0.02 s turns 1.8 degrees.
    const engine::Quaternion r = engine::math::Euler(rotationSpeed * engine::Time::deltaTime());
    if (localSpace) {
        _trans->SetLocalRotation(_trans->localRotation() * r);
    } else {
        _trans->SetRotation(_trans->rotation() * r);
    }
}
