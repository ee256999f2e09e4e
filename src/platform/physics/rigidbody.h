// Rigidbody: moves its object under gravity and forces, on a fixed 50 Hz step, over a ground
// plane at y = 0. Enough for ragdoll parts to fall and burst pieces to scatter: a body does
// not sink below the ground (its solid colliders give its extent; without one it is a point),
// bounces a little, and slides and rolls to rest with friction and angular damping. There is
// no body-body collision response.
//
// A non-kinematic body owns its object's world pose while it moves: each step reads the pose
// (so code that teleports the object is honoured) and writes the new one. A kinematic body is
// moved by the transform alone and ignores forces. Time scale 0 freezes every body, since the
// fixed steps accumulate scaled time.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

namespace engine {

class PhysicsSystem;
class Collider;

enum class ForceMode : uint8_t {
    Force,           // mass * distance / time^2, applied over the next step
    Impulse,         // mass * distance / time, at once
    Acceleration,    // distance / time^2, over the next step, whatever the mass
    VelocityChange,  // distance / time, at once, whatever the mass
};

class Rigidbody final : public Component {
  public:
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    float mass() const { return mass_; }
    void SetMass(float mass);  // kept above zero
    // World space, metres per second.
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v);
    // World space, radians per second.
    Vector3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& w);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity) { useGravity_ = useGravity; }
    // Air resistance, per second (0 = none).
    float drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = std::max(0.0f, drag); }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = std::max(0.0f, drag); }

    // The object's world position: forces at other points add spin around it.
    Vector3 worldCenterOfMass() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: the push of AddForce plus the spin of its lever arm.
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`, applied at the body's point nearest to it. It
    // falls off linearly from full force at the centre to nothing at `explosionRadius` (a
    // radius of 0 means no fall-off); bodies farther away are untouched. The direction is
    // taken from a centre `upwardsModifier` below the real one, so a positive modifier throws
    // bodies upwards as well as away.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                           float explosionRadius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // A body at rest on the ground stops being simulated until something moves it.
    bool IsSleeping() const { return sleeping_; }
    void Sleep();
    void WakeUp();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

  private:
    friend class PhysicsSystem;
    // One fixed step of dt seconds; `solids` is scratch space the system lends every body.
    void Step(float dt, const Vector3& gravity, std::vector<const Collider*>& solids);
    void ResolveGround(float dt, Vector3& position, std::vector<const Collider*>& solids);
    // Scalar moment of inertia from the body's solid colliders (a solid ball without any).
    float Inertia() const;
    // The same from the largest squared radius of gyration among the solid colliders.
    float InertiaFor(float gyration2) const;
    // Calls fn(collider) for each enabled solid collider that moves with this body: on its
    // object, and on descendants that have no Rigidbody of their own.
    template <class Fn>
    void ForEachSolidCollider(Fn&& fn) const;

    bool isKinematic_ = false;
    float mass_ = 1;
    Vector3 velocity_{0, 0, 0};
    Vector3 angularVelocity_{0, 0, 0};
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;

    Vector3 pendingAcceleration_{0, 0, 0};         // from Force / Acceleration, next step
    Vector3 pendingAngularAcceleration_{0, 0, 0};  // likewise, radians / s^2
    bool sleeping_ = false;
    int restSteps_ = 0;
    Vector3 writtenPosition_{0, 0, 0};  // the pose the last step left, to notice teleports
    Quaternion writtenRotation_{1, 0, 0, 0};
    uint64_t writtenVersion_ = 0;  // its Transform::worldPoseVersion (0: none yet)

    PhysicsSystem* system_ = nullptr;
    size_t slot_ = 0;
};

}  // namespace engine
