// AnimalPose: moves a procedural animal model's parts from its Animator's state, so models
// run, strike and breathe without skinned meshes: legs and arms swing about their hips,
// the body bobs, the head lunges on "Attack", the tail wags. It writes nothing while the
// animator is disabled (a ragdoll on the ground belongs to the physics).
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/render/animator.h"

class AnimalPose : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Transform> head;
    engine::Ref<engine::Transform> tail;
    std::vector<engine::Ref<engine::Transform>>
        legs;  // front-right, front-left, back-right, back-left (or right, left)
    std::vector<engine::Ref<engine::Transform>> arms;  // right, left

    // The pose at rest, taken when the model wakes.
    void CaptureRest();

  protected:
    void Awake() override { CaptureRest(); }
    void LateUpdate() override;

  private:
    struct Rest {
        engine::Ref<engine::Transform> t;
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::vector<Rest> rest_;
    engine::Vector3 bodyRest_{0, 0, 0};
    engine::Vector3 headRest_{0, 0, 0};
    engine::Quaternion tailRest_{1, 0, 0, 0};
};

// DoorPose: swings the two wings of the finish gate open once its Animator is in "Open".
class DoorPose : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> left;
    engine::Ref<engine::Transform> right;
    float openAngle = 105;
    float speed = 240;  // degrees per second

  protected:
    void LateUpdate() override;

  private:
    float angle_ = 0;
};
