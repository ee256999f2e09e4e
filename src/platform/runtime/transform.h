// Transform: position, rotation and scale of an object, relative to its parent, and the
// hierarchy (children in sibling order). Rotations are quaternions; euler angles are degrees
// applied Z, X, Y and read back in [0, 360).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

namespace engine {

class Transform : public Component {
  public:
    Transform() = default;
    ~Transform() override = default;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays (the default); else keeps the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;  // null when out of range
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform& root();
    // A child by name or by a "a/b/c" path of names below this one, inactive ones included.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    // Local pose.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Touch();
    }

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }

    // TransformPoint(local), rotation() and lossyScale() from one walk up the hierarchy, with
    // the same values bit for bit: for colliders, which need all three every frame.
    struct WorldFrame {
        Vector3 point;
        Quaternion rotation;
        Vector3 scale;
    };
    WorldFrame WorldFrameOf(const Vector3& local) const;
    // The same without the rotation (left as identity), for shapes that need none (spheres).
    WorldFrame WorldPointAndScaleOf(const Vector3& local) const;
    // position(), rotation() and lossyScale() from one walk, the same bit for bit.
    WorldFrame worldFrame() const;

    // A number that changes whenever the world pose may have changed: when this transform's
    // local pose or parent is set, or an ancestor's. While it stays the same, the world pose
    // (and anything computed from it and fixed local values) is the same bit for bit, so a
    // caller may keep such a result and compare this number instead of recomputing it. One
    // walk up the hierarchy reading a number per level.
    uint64_t worldPoseVersion() const {
        uint64_t v = poseVersion_;
        for (const Transform* t = parent_; t; t = t->parent_)
            v = v < t->poseVersion_ ? t->poseVersion_ : v;
        return v;
    }

    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
    // Turns so forward points at the target, keeping world up where possible.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3(0, 1, 0));

  protected:
    bool WantsUpdate() const override { return false; }

  private:
    friend class Runtime;
    friend class GameObject;

    // Every change of local pose or parent takes a fresh number from one clock that only goes
    // up, so the largest number along a chain grows whenever anything on it changes (a
    // transform moved under a new parent is itself renumbered).
    void Touch() { poseVersion_ = ++poseClock_; }
    template <bool kRotation>
    WorldFrame FrameOf(const Vector3& local) const;
    static inline uint64_t poseClock_ = 0;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t poseVersion_ = ++poseClock_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace engine

#include "platform/runtime/game_object.h"
