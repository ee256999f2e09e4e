// Ray: a half-line from an origin along a unit direction (cameras build them from screen
// points, Physics::Raycast casts them). RaycastHit: what a cast found.
#pragma once

#include "platform/runtime/math.h"
#include "platform/runtime/object.h"

namespace engine {

class Collider;

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  // unit length (the constructor normalises it)

    Ray() = default;
    // A zero direction stays zero; such a ray hits nothing.
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(Normalized(direction_)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

  private:
    static Vector3 Normalized(const Vector3& v) {
        const float len = glm::length(v);
        return len > 0 ? v / len : Vector3(0, 0, 0);
    }
};

struct RaycastHit {
    Vector3 point{0, 0, 0};   // world space, on the collider's surface
    Vector3 normal{0, 0, 0};  // world space, unit, facing the ray
    float distance = 0;       // from the ray's origin to point
    Ref<Collider> collider;   // null once the collider is destroyed
};

}  // namespace engine
