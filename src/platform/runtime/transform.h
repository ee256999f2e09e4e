// Transform: position, rotation and scale of an object, relative to its parent, and the
// hierarchy (children in sibling order). Rotations are quaternions; euler angles are degrees
// applied Z, X, Y and read back in [0, 360).
#pragma once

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
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; }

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
    // position(), rotation() and lossyScale() from one walk, the same bit for bit.
    WorldFrame worldFrame() const;

    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
    // Turns so forward points at the target, keeping world up where possible.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3(0, 1, 0));

  protected:
    bool WantsUpdate() const override { return false; }

  private:
    friend class Runtime;
    friend class GameObject;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace engine

#include "platform/runtime/game_object.h"
