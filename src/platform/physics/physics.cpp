/*
 * Builds layer masks and forwards scene queries and gravity to the current runtime's physics
 * system.
 */
#include "platform/physics/physics.h"

#include "platform/physics/physics_system.h"

namespace engine {

int32_t LayerMask::GetMask(std::initializer_list<int32_t> layers) {
    uint32_t mask = 0;
    for (int32_t layer : layers) {
        // The range check matters because shifting by a negative count or by 32 is undefined; the
        // unsigned 1 lets layer 31 use the top bit. Layers 0 and 3 give 1 | 8 = 9.
        if (layer >= 0 && layer <= 31) mask |= 1u << layer;
    }
    return static_cast<int32_t>(mask);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int32_t layerMask, RaycastHit* hit,
                      QueryTriggerInteraction triggers) {
    return Runtime::Current().GetSystem<PhysicsSystem>().Raycast(
        ray, maxDistance, layerMask, triggers == QueryTriggerInteraction::Collide, hit);
}

Vector3 Physics::gravity() {
    return Runtime::Current().GetSystem<PhysicsSystem>().gravity();
}

void Physics::SetGravity(const Vector3& gravity) {
    Runtime::Current().GetSystem<PhysicsSystem>().SetGravity(gravity);
}

}  // namespace engine
