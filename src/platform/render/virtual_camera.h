// VirtualCamera: a camera placement the main camera's CameraBrain can take over. Each frame,
// after every LateUpdate, a live virtual camera moves its own object:
//   position  the follow target's position plus followOffset (in world space by default, so
//             the view does not swing when the target turns; FollowOffsetSpace::Target
//             rotates the offset with the target); its own position when it follows nothing;
//   rotation  looking at the look-at target's position plus lookAtOffset (world space); its
//             own rotation when it looks at nothing.
// Which one the brain uses: the live virtual camera activated (enabled) in the latest frame;
// among those activated in the same frame (a scene build), the highest priority, then the
// later one.
#pragma once

#include <cstdint>

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"

namespace engine {

enum class FollowOffsetSpace { World, Target };

// What a camera shows: where it is, where it looks, how wide.
struct CameraPose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60;
};

class VirtualCamera final : public Component {
  public:
    Transform* follow() const { return follow_.get(); }
    void SetFollow(Ref<Transform> target) { follow_ = std::move(target); }
    Transform* lookAt() const { return lookAt_.get(); }
    void SetLookAt(Ref<Transform> target) { lookAt_ = std::move(target); }

    Vector3 followOffset() const { return followOffset_; }
    void SetFollowOffset(const Vector3& offset) { followOffset_ = offset; }
    FollowOffsetSpace followOffsetSpace() const { return followSpace_; }
    void SetFollowOffsetSpace(FollowOffsetSpace space) { followSpace_ = space; }
    Vector3 lookAtOffset() const { return lookAtOffset_; }
    void SetLookAtOffset(const Vector3& offset) { lookAtOffset_ = offset; }

    int32_t priority() const { return priority_; }
    void SetPriority(int32_t priority) { priority_ = priority; }
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }

    // Frame in which it last became live, and a counter that orders activations.
    int64_t activationFrame() const { return activationFrame_; }
    uint64_t activationOrder() const { return activationOrder_; }

    // Moves the object to follow and look at its targets (RenderWorld calls it each frame).
    void UpdatePose();
    CameraPose pose() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

  private:
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    Vector3 followOffset_{0, 0, 0};
    FollowOffsetSpace followSpace_ = FollowOffsetSpace::World;
    Vector3 lookAtOffset_{0, 0, 0};
    int32_t priority_ = 10;
    float fieldOfView_ = 60;
    int64_t activationFrame_ = 0;
    uint64_t activationOrder_ = 0;
};

}  // namespace engine
