/*
 * Answers a collider's shape, body and ray queries, with the world shape and the body cached
 * beside version counters and looked up again once the counter has moved. The box and sphere
 * subclasses compute the shape, and enabling or disabling adds or removes the collider in the
 * physics system.
 */
#include "platform/physics/collider.h"

#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/game_object.h"

namespace engine {

int32_t Collider::layer() const {
    return gameObject().layer();
}

Rigidbody* Collider::attachedRigidbody() const {
    const uint64_t version = gameObject().runtime().structureVersion();
    if (version != bodyVersion_) {
        // A null result is kept too, so a collider without a body does not search its ancestors
        // again until the structure changes.
        body_ = GetComponentInParent<Rigidbody>();
        bodyVersion_ = version;
    }
    return body_;
}

geometry::WorldShape Collider::worldShape() const {
    return CachedWorldShape();
}

const geometry::WorldShape& Collider::CachedWorldShape() const {
    const uint64_t version = transform().worldPoseVersion();
    if (version != shapeVersion_) {
        shape_ = ComputeWorldShape();
        shapeVersion_ = version;
    }
    return shape_;
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    return geometry::ClosestPoint(worldShape(), position);
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit* hit) const {
    float distance = 0;
    Vector3 normal(0);
    if (!geometry::Raycast(worldShape(), ray.origin, ray.direction, maxDistance, distance,
                           normal)) {
        return false;
    }
    if (hit) {
        hit->point = ray.GetPoint(distance);
        hit->normal = normal;
        hit->distance = distance;
        hit->collider = Ref<Collider>(const_cast<Collider*>(this));
    }
    return true;
}

void Collider::OnEnable() {
    Runtime::Current().GetSystem<PhysicsSystem>().Add(*this);
}

void Collider::OnDisable() {
    // Null while unregistered, since Remove clears it.
    if (system_) system_->Remove(*this);
}

geometry::WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform::WorldFrame f = transform().WorldFrameOf(center_);
    // Passes half extents: size 1 at scale 4 gives 2.
    return geometry::WorldShape::Box(f.point, f.rotation, size_ * f.scale * 0.5f);
}

geometry::WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform::WorldFrame f = transform().WorldPointAndScaleOf(center_);
    // A mirrored scale is negative: radius 0.5 at (-3, 1, 1) gives 1.5, where the signed maximum
    // would give 0.5.
    const Vector3 s = glm::abs(f.scale);
    return geometry::WorldShape::Sphere(f.point, radius_ * std::max({s.x, s.y, s.z}));
}

}  // namespace engine
