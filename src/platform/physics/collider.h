// Colliders: a box or a sphere on an object, solid or a trigger. The shape follows the
// object's transform (position, rotation and lossy scale). While its object is active in the
// hierarchy and the collider is enabled, it takes part in trigger contacts and ray casts; a
// collider that is disabled, deactivated or destroyed leaves every overlap it was in, so
// meeting again later counts as a new contact.
//
// Contacts are delivered by the physics system as OnTriggerEnter(other) on the components of
// the collider's object and of its rigid body's object (see physics_system.h).
#pragma once

#include <cstdint>

#include "platform/physics/ray.h"
#include "platform/physics/world_shape.h"
#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
  public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger) { isTrigger_ = isTrigger; }
    // The object's layer (0..31), which layer masks select.
    int32_t layer() const;
    // The nearest Rigidbody on this object or an ancestor; null when none. Kept while the
    // structure stays as it is (see Runtime::structureVersion).
    Rigidbody* attachedRigidbody() const;

    // The shape as it stands now in world space. Kept between calls while neither the
    // transform's world pose (see Transform::worldPoseVersion) nor the collider's own shape
    // changes: most colliders stand still from one frame to the next.
    geometry::WorldShape worldShape() const;
    // The point of this collider nearest to a world point (the point itself when inside).
    Vector3 ClosestPoint(const Vector3& position) const;
    // This collider alone; a ray that starts inside does not hit it.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit* hit) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }
    // The world shape computed afresh from the transform.
    virtual geometry::WorldShape ComputeWorldShape() const = 0;
    // A subclass calls this when its own shape (centre, size, radius) changes.
    void ShapeChanged() { shapeVersion_ = 0; }

  private:
    friend class PhysicsSystem;
    // worldShape() without the copy, for the contact pass; valid until the next call.
    const geometry::WorldShape& CachedWorldShape() const;

    bool isTrigger_ = false;
    // The last world shape and the pose version it was computed at (0: none).
    mutable uint64_t shapeVersion_ = 0;
    mutable geometry::WorldShape shape_;
    // The last attachedRigidbody() and the hierarchy version it was found at (0: none).
    mutable uint64_t bodyVersion_ = 0;
    mutable Rigidbody* body_ = nullptr;
    // Registration with the physics system while enabled and active.
    PhysicsSystem* system_ = nullptr;
    size_t slot_ = 0;
    // Fresh on every enable, so overlaps from before a disable never match later ones.
    uint32_t contactId_ = 0;
};

class BoxCollider final : public Collider {
  public:
    BoxCollider() = default;
    explicit BoxCollider(const Vector3& size, const Vector3& center = {0, 0, 0})
        : center_(center), size_(size) {}

    // In the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center) {
        center_ = center;
        ShapeChanged();
    }
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& size) {
        size_ = size;
        ShapeChanged();
    }

  protected:
    geometry::WorldShape ComputeWorldShape() const override;

  private:
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
  public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vector3& center = {0, 0, 0})
        : center_(center), radius_(radius) {}

    // In the object's local space; the world radius scales with the largest scale axis.
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center) {
        center_ = center;
        ShapeChanged();
    }
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }

  protected:
    geometry::WorldShape ComputeWorldShape() const override;

  private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

}  // namespace engine
