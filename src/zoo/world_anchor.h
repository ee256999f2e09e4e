// WorldAnchor: keeps a screen-space UI element over a point of the 3D world as the camera
// moves, so a plot's buttons, lock sign and countdown bar stand on the plot. The element is
// moved off screen while its point lies behind the camera.
#pragma once

#include "platform/engine.h"
#include "platform/ui/ui.h"

class WorldAnchor : public engine::Component {
  public:
    engine::Ref<engine::Transform> _target;
    engine::Vector3 _offset{0, 0, 0};

    void Follow();

  protected:
    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }
};
