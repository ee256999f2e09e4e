/*
 * Moves the camera object to the live virtual camera's pose, one step per ManualUpdate. A switch
 * stores the starting pose in from_ and later calls advance the elapsed time. The target pose is
 * read again on each call, so a blend follows a virtual camera that is itself moving.
 */
#include "platform/render/camera_brain.h"

#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"

namespace engine {

float CameraBrain::blendProgress() const {
    return blending_ && blendDuration_ > 0 ? math::Clamp01(blendElapsed_ / blendDuration_) : 1;
}

CameraPose CameraBrain::CurrentPose() const {
    const Camera* camera = GetComponent<Camera>();
    return {transform().position(), transform().rotation(), camera ? camera->fieldOfView() : 60.0f};
}

void CameraBrain::Apply(const CameraPose& pose) {
    transform().SetPosition(pose.position);
    transform().SetRotation(pose.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->SetFieldOfView(pose.fieldOfView);
}

void CameraBrain::ManualUpdate() {
    VirtualCamera* live = RenderWorld::Current().liveVirtualCamera();
    if (!live) {
        active_.reset();
        hadActive_ = false;
        blending_ = false;
        return;
    }
    if (live != active_.get()) {
        // The first virtual camera is taken at once; a switch blends from where we are.
        const bool cut = !hadActive_ || blendTime_ <= 0 || blendStyle_ == CameraBlendStyle::Cut;
        // Taken before anything is applied, so a switch in the middle of a blend starts from the
        // partly blended pose. No time is added on this call, so a blend begins at progress 0.
        from_ = CurrentPose();
        active_ = Ref<VirtualCamera>(live);
        hadActive_ = true;
        blending_ = !cut;
        blendElapsed_ = 0;
        // Copied so that a later SetDefaultBlend leaves the running blend's length alone.
        blendDuration_ = blendTime_;
    } else if (blending_) {
        blendElapsed_ += ignoreTimeScale_ ? Time::unscaledDeltaTime() : Time::deltaTime();
        if (blendElapsed_ >= blendDuration_) blending_ = false;
    }

    const CameraPose target = live->pose();
    if (!blending_) {
        Apply(target);
        return;
    }
    float t = blendProgress();
    // Smoothstep, flat at both ends: progress 0.25 becomes 0.156, while 0.5 stays 0.5.
    if (blendStyle_ == CameraBlendStyle::EaseInOut) t = t * t * (3 - 2 * t);
    Apply({glm::mix(from_.position, target.position, t),
           glm::slerp(from_.rotation, target.rotation, t),
           math::Lerp(from_.fieldOfView, target.fieldOfView, t)});
}

void CameraBrain::OnEnable() {
    RenderWorld::Current().Add(*this);
}

void CameraBrain::OnDisable() {
    RenderWorld::Current().Remove(*this);
    active_.reset();
    hadActive_ = false;
    blending_ = false;
}

}  // namespace engine
