// LandCameraController: the zoo's camera rig, seen from above. One finger pans it (the
// ground follows the finger), two fingers pinch to zoom between the rig's height limits, and
// the zoo screen flies it to a plot. While locked (the first-land tutorial, every flight) it
// ignores touches.
#pragma once

#include <functional>

#include "platform/engine.h"

class LandCameraController : public engine::Component {
  public:
    // ---- Scene-supplied ----
    engine::Ref<engine::Transform> _cameraTranform;
    engine::Vector2 _limitZoomCam{8, 30};    // lowest, highest local height
    engine::Vector2 _limitPosZCam{-40, 40};  // lowest, highest local z of the pan
    engine::Vector2 _limitPosXCam{-40, 40};  // lowest, highest local x of the pan
    float _moveSensivity = 40;
    float _zoomSensivily = 4;
    engine::Ref<engine::Transform> _postTutLand1;

    bool IsLockControlCamera() const { return _isLockControlCamera; }
    void SetIsLockControlCamera(bool v) { _isLockControlCamera = v; }

    void MoveCameraToLand(const engine::Vector3& position, std::function<void()> actionCompleted);
    void TutorialMoveCameraToLand1(std::function<void()> actionCompleted);

  protected:
    void Update() override;

  private:
    engine::Vector2 Viewport(engine::Vector2 screen) const;
    void ClampPan();

    bool _isPress = false;
    engine::Vector2 _mouseStart{0, 0};
    float _touchDisStart = 0;
    bool _isLockControlCamera = false;
};
