// Physics: scene queries and settings of the current runtime's physics, and the one header
// that brings in all of it (colliders, rigid bodies, constraints, rays).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>

#include "platform/physics/collider.h"
#include "platform/physics/parent_constraint.h"
#include "platform/physics/position_constraint.h"
#include "platform/physics/ray.h"
#include "platform/physics/rigidbody.h"

namespace engine {

// Layer masks are bit masks of layer numbers: bit n selects objects on layer n (0..31).
struct LayerMask {
    static constexpr int32_t Everything = ~0;
    static constexpr int32_t Nothing = 0;
    // The mask of the given layer numbers; numbers outside 0..31 add nothing.
    static int32_t GetMask(std::initializer_list<int32_t> layers);
};

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction : uint8_t { Collide, Ignore };

class Physics {
  public:
    static constexpr int32_t DefaultRaycastLayers = LayerMask::Everything;

    // Casts `ray` against the enabled box and sphere colliders on active objects whose layer
    // is in `layerMask`, and reports the nearest hit within `maxDistance` (point, normal,
    // distance, collider) into `hit` when given. Triggers are hit too unless told otherwise.
    // A collider the ray starts inside is not hit. Objects already destroyed this frame are
    // not hit either.
    static bool Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                        int32_t layerMask = DefaultRaycastLayers, RaycastHit* hit = nullptr,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Acceleration of every body that uses gravity; (0, -9.81, 0) to begin with.
    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
};

}  // namespace engine
