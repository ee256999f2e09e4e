/*
 * Places a virtual camera from its targets and stamps each activation, which RenderWorld compares
 * to choose the live one.
 */
#include "platform/render/virtual_camera.h"

#include "platform/render/render_world.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"

namespace engine {

void VirtualCamera::UpdatePose() {
    Transform& t = transform();
    if (Transform* target = follow_.get()) {
        const Vector3 offset = followSpace_ == FollowOffsetSpace::Target
                                   ? target->rotation() * followOffset_
                                   : followOffset_;
        t.SetPosition(target->position() + offset);
    }
    // Comes after the move, since the direction to the target depends on the new position.
    if (Transform* target = lookAt_.get()) t.LookAt(target->position() + lookAtOffset_);
}

CameraPose VirtualCamera::pose() const {
    return {transform().position(), transform().rotation(), fieldOfView_};
}

void VirtualCamera::OnEnable() {
    RenderWorld& world = RenderWorld::Current();
    // Stamped on every enable, so switching a camera off and on in a later frame puts it ahead of
    // those activated earlier.
    activationFrame_ = Time::frameCount();
    activationOrder_ = world.NextActivation();
    world.Add(*this);
}

void VirtualCamera::OnDisable() {
    RenderWorld::Current().Remove(*this);
}

}  // namespace engine
