// SafeScreenUIControl: moves a UI element clear of a screen notch, once, when it is created:
// up by half the height of the screen outside the safe area. A later change of orientation
// or safe area is not followed.
#pragma once

#include "platform/engine.h"

class SafeScreenUIControl : public engine::Component {
  public:
    float yAdd = 0;
    engine::Vector2 screenSize{0, 0};
    engine::Vector2 safeSize{0, 0};

  protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }
};

// Autorotate: spins its object at a constant rate, in local or world space.
class Autorotate : public engine::Component {
  public:
    engine::Vector3 rotationSpeed{0, 0, 0};  // degrees per second about x, y, z
    bool localSpace = true;

    engine::Transform* Trans() const { return _trans; }
    void SetTrans(engine::Transform* t) { _trans = t; }

  protected:
    void Awake() override { _trans = &transform(); }
    void Update() override;

  private:
    engine::Transform* _trans = nullptr;  // its own transform
};
