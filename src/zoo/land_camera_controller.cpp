/*
 * Turns touches into camera movement over the zoo and also moves the camera by tween. One finger
 * pans along x and z, two fingers zoom by changing the height, and both work in viewport units so
 * that the feel doesn't depend on the screen resolution. While _isLockControlCamera is set,
 * touches are ignored.
 */
#include "zoo/land_camera_controller.h"

#include <algorithm>

#include "platform/render/render.h"
#include "platform/tween/tween.h"

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

Vector2 LandCameraController::Viewport(Vector2 screen) const {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return screen;
    const Vector3 v = cam->ScreenToViewportPoint(Vector3(screen, 0));
    return {v.x, v.y};
}

void LandCameraController::ClampPan() {
    // The pan stays over the zoo: a player who drags too far never loses the plots.
    Vector3 p = _cameraTranform->localPosition();
    // In each limit pair x is the lower bound and y the upper; std::clamp requires them in that
    // order.
    p.x = std::clamp(p.x, _limitPosXCam.x, _limitPosXCam.y);
    p.z = std::clamp(p.z, _limitPosZCam.x, _limitPosZCam.y);
    _cameraTranform->SetLocalPosition(p);
}

void LandCameraController::Update() {
    if (_isLockControlCamera || !_cameraTranform) return;
    const auto& touches = engine::Input::touches();
    if (touches.size() == 1) {
        const engine::Touch& t = touches[0];
        if (t.phase == TouchPhase::Began) {
            _isPress = true;
            _mouseStart = Viewport(t.position);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            _isPress = false;
        } else if (_isPress) {
            const Vector2 p = Viewport(t.position);
            const Vector2 d = p - _mouseStart;
            // Returns without moving _mouseStart, so very slow drags add up until they count.
            if (d.x * d.x + d.y * d.y < 1e-10f) return;
            Vector3 local = _cameraTranform->localPosition();
            // Subtracting moves the camera against the finger, so the ground seems to follow it.
            local.x -= _moveSensivity * d.x;
            local.z -= _moveSensivity * d.y;
            _cameraTranform->SetLocalPosition(local);
            ClampPan();
            // Each frame measures from the last point used; without this the whole drag would be
            // applied again every frame.
            _mouseStart = p;
        }
    } else if (touches.size() == 2) {
        const engine::Touch& a = touches[0];
        const engine::Touch& b = touches[1];
        const float d = glm::length(Viewport(a.position) - Viewport(b.position));
        if (a.phase == TouchPhase::Began || b.phase == TouchPhase::Began) {
            // A new finger only sets the reference distance, so the zoom doesn't jump when it
            // lands.
            _touchDisStart = d;
        } else if (a.phase == TouchPhase::Moved && b.phase == TouchPhase::Moved &&
                   d != _touchDisStart) {
            Vector3 local = _cameraTranform->localPosition();
            // Spreading the fingers from 0.2 to 0.3 at a sensitivity of 1 lowers the camera by
            // 0.5, within the limits.
            local.y = std::clamp(local.y + (d - _touchDisStart) * _zoomSensivily * -5.0f,
                                 _limitZoomCam.x, _limitZoomCam.y);
            _cameraTranform->SetLocalPosition(local);
            _touchDisStart = d;
        }
    }
}

void LandCameraController::MoveCameraToLand(const Vector3& position,
                                            std::function<void()> actionCompleted) {
    if (!_cameraTranform) return;
    // Locked before the delay begins, so for the whole two seconds no drag competes with the
    // tween.
    _isLockControlCamera = true;
    engine::Ref<LandCameraController> self(this);
    engine::Tween::Kill(*_cameraTranform);
    engine::Tween::Move(*_cameraTranform, position, 1.0f)
        .SetDelay(1.0f)
        .OnComplete([self, done = std::move(actionCompleted)] {
            // The controller may be gone when the tween ends; then neither the lock nor the
            // callback is touched.
            if (!self) return;
            self->_isLockControlCamera = false;
            if (done) done();
        });
}

// Starts at once, takes two seconds and leaves the touch lock alone. If either transform is unset,
// actionCompleted is not called.
void LandCameraController::TutorialMoveCameraToLand1(std::function<void()> actionCompleted) {
    if (!_cameraTranform || !_postTutLand1) return;
    engine::Ref<LandCameraController> self(this);
    engine::Tween::Kill(*_cameraTranform);
    engine::Tween::Move(*_cameraTranform, _postTutLand1->position(), 2.0f)
        .OnComplete([self, done = std::move(actionCompleted)] {
            if (self && done) done();
        });
}
