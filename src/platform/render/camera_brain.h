// CameraBrain: sits on the main camera's object and drives it from the virtual cameras.
// After every LateUpdate it takes the live virtual camera (RenderWorld::liveVirtualCamera)
// and moves the camera to it: the first one it sees is taken at once (a cut); a later switch
// blends position, rotation and field of view from where the camera was to the new virtual
// camera (which may keep moving) over defaultBlend seconds, eased in and out. A blend of 0
// cuts. With no live virtual camera the camera is left where it is.
#pragma once

#include "platform/render/virtual_camera.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine {

enum class CameraBlendStyle { Cut, EaseInOut, Linear };

class CameraBrain final : public Component {
  public:
    float defaultBlend() const { return blendTime_; }
    void SetDefaultBlend(float seconds) { blendTime_ = seconds < 0 ? 0 : seconds; }
    CameraBlendStyle blendStyle() const { return blendStyle_; }
    void SetBlendStyle(CameraBlendStyle style) { blendStyle_ = style; }
    // Blends advance in game time unless told to ignore the time scale.
    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }

    VirtualCamera* activeVirtualCamera() const { return active_.get(); }
    bool isBlending() const { return blending_; }
    // 0..1 through the current blend (1 when not blending).
    float blendProgress() const;

    // Takes the live virtual camera and moves the camera (RenderWorld calls it each frame).
    void ManualUpdate();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

  private:
    void Apply(const CameraPose& pose);
    CameraPose CurrentPose() const;

    float blendTime_ = 0.5f;
    CameraBlendStyle blendStyle_ = CameraBlendStyle::EaseInOut;
    bool ignoreTimeScale_ = false;
    Ref<VirtualCamera> active_;
    bool hadActive_ = false;
    bool blending_ = false;
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    CameraPose from_;
};

}  // namespace engine
