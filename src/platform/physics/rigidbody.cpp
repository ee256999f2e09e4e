#include "platform/physics/rigidbody.h"

#include <cmath>
#include <limits>

#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/runtime/game_object.h"

namespace engine {

namespace {

// Ground contact. Chosen by eye for props of a metre or so falling a few metres.
constexpr float kRestitution = 0.3f;           // share of the impact speed given back
constexpr float kBounceThreshold = 1.0f;       // slower impacts do not bounce at all (m/s)
constexpr float kFriction = 0.6f;              // Coulomb coefficient against the ground
constexpr float kGroundAngularDamping = 2.0f;  // per second while touching (rolling resistance)
constexpr float kContactSlop = 0.01f;          // points this close to the ground touch it (m)
constexpr int kMaxContacts = 16;
constexpr int kSolverPasses = 8;

// Rest: slower than this for kRestSteps steps while touching the ground puts a body to sleep.
constexpr float kRestSpeed = 0.08f;         // m/s
constexpr float kRestAngularSpeed = 0.15f;  // rad/s
constexpr int kRestSteps = 25;

constexpr float kMinMass = 1e-7f;
constexpr float kDefaultGyration2 = 0.1f;  // k^2 of a solid ball of radius 0.5

// Squared radius of gyration of a shape (inertia = mass * k^2), averaged over its axes.
float Gyration2(const geometry::WorldShape& s) {
    if (s.kind == geometry::WorldShape::Kind::Sphere) return 0.4f * s.radius * s.radius;
    const Vector3 h = s.half;
    return (2.0f / 9.0f) * (h.x * h.x + h.y * h.y + h.z * h.z);
}

}  // namespace

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    pendingAcceleration_ = pendingAngularAcceleration_ = Vector3(0);
    WakeUp();
}

void Rigidbody::SetMass(float mass) {
    mass_ = std::max(kMinMass, mass);
}

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    WakeUp();
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    WakeUp();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    return transform().position();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            pendingAcceleration_ += force / mass_;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            velocity_ += force;
            break;
    }
    WakeUp();
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic_) return;
    const float inertia = Inertia();
    switch (mode) {
        case ForceMode::Force:
            pendingAngularAcceleration_ += torque / inertia;
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            angularVelocity_ += torque / inertia;
            break;
        case ForceMode::VelocityChange:
            angularVelocity_ += torque;
            break;
    }
    WakeUp();
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (isKinematic_) return;
    AddForce(force, mode);
    Vector3 torque = glm::cross(position - worldCenterOfMass(), force);
    // The mass-free modes carry a velocity or acceleration; their spin still depends on how
    // the mass is spread, so turn it into a mass-free angular amount.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        torque *= mass_ / Inertia();
    }
    AddTorque(torque, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (isKinematic_) return;
    const Vector3 centre = worldCenterOfMass();
    // Where the blast meets the body: the nearest point of its solid colliders.
    Vector3 at = centre;
    float best = std::numeric_limits<float>::infinity();
    ForEachSolidCollider([&](const Collider& c) {
        const Vector3 p = c.ClosestPoint(explosionPosition);
        const float d = glm::length(p - explosionPosition);
        if (d < best) {
            best = d;
            at = p;
        }
    });
    const float distance = glm::length(at - explosionPosition);
    if (explosionRadius > 0 && distance > explosionRadius) return;
    const float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
    const Vector3 apparent = explosionPosition - Vector3(0, upwardsModifier, 0);
    Vector3 dir = centre - apparent;
    const float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : Vector3(0, 1, 0);
    AddForceAtPosition(dir * (explosionForce * falloff), at, mode);
}

void Rigidbody::Sleep() {
    sleeping_ = true;
    velocity_ = angularVelocity_ = Vector3(0);
    pendingAcceleration_ = pendingAngularAcceleration_ = Vector3(0);
    writtenPosition_ = transform().position();
    writtenRotation_ = transform().rotation();
    writtenVersion_ = transform().worldPoseVersion();
}

void Rigidbody::WakeUp() {
    sleeping_ = false;
    restSteps_ = 0;
}

void Rigidbody::OnEnable() {
    Runtime::Current().GetSystem<PhysicsSystem>().Add(*this);
    WakeUp();
}

void Rigidbody::OnDisable() {
    if (system_) system_->Remove(*this);
}

template <class Fn>
void Rigidbody::ForEachSolidCollider(Fn&& fn) const {
    // Depth first without allocating: the hierarchy below a body is small.
    struct Walk {
        Fn& fn;
        void operator()(const GameObject& go, bool root) const {
            if (!go.activeInHierarchy()) return;
            if (!root && go.GetComponent<Rigidbody>()) return;  // moves on its own
            for (const auto& c : go.components()) {
                const auto* collider = FastCast<const Collider>(c.get());
                if (collider && !collider->isTrigger() && collider->isActiveAndEnabled()) {
                    fn(*collider);
                }
            }
            for (const Transform* child : go.transform().children())
                (*this)(child->gameObject(), false);
        }
    };
    Walk{fn}(gameObject(), true);
}

float Rigidbody::Inertia() const {
    float k2 = 0;
    ForEachSolidCollider([&](const Collider& c) { k2 = std::max(k2, Gyration2(c.worldShape())); });
    return InertiaFor(k2);
}

float Rigidbody::InertiaFor(float gyration2) const {
    if (gyration2 <= 0) gyration2 = kDefaultGyration2;
    return mass_ * std::max(gyration2, 1e-4f);
}

void Rigidbody::Step(float dt, const Vector3& gravity, std::vector<const Collider*>& solids) {
    if (isKinematic_) return;
    Transform& t = transform();
    // Asleep and the pose untouched since: nothing to read.
    if (sleeping_ && writtenVersion_ != 0 && t.worldPoseVersion() == writtenVersion_) return;
    const Transform::WorldFrame pose = t.worldFrame();
    Vector3 p = pose.point;
    Quaternion q = pose.rotation;
    if (sleeping_) {
        // Someone moved it: fall from there.
        const bool moved = glm::length(p - writtenPosition_) > 1e-5f ||
                           std::fabs(glm::dot(q, writtenRotation_)) < 1 - 1e-6f;
        if (!moved) return;
        WakeUp();
    }

    // Semi-implicit Euler: velocities first, then the pose from the new velocities.
    if (useGravity_) velocity_ += gravity * dt;
    velocity_ += pendingAcceleration_ * dt;
    angularVelocity_ += pendingAngularAcceleration_ * dt;
    pendingAcceleration_ = pendingAngularAcceleration_ = Vector3(0);
    velocity_ /= 1.0f + drag_ * dt;
    angularVelocity_ /= 1.0f + angularDrag_ * dt;

    p += velocity_ * dt;
    const Quaternion spin(0, angularVelocity_.x, angularVelocity_.y, angularVelocity_.z);
    q = glm::normalize(q + (spin * q) * (0.5f * dt));
    t.SetPosition(p);
    t.SetRotation(q);

    ResolveGround(dt, p, solids);

    const Transform::WorldFrame written = t.worldFrame();
    writtenPosition_ = written.point;
    writtenRotation_ = written.rotation;
    writtenVersion_ = t.worldPoseVersion();
}

void Rigidbody::ResolveGround(float dt, Vector3& p, std::vector<const Collider*>& solids) {
    Transform& t = transform();
    // The solid colliders, found in one walk: the lift, the contact points and the inertia
    // all read the same ones.
    solids.clear();
    ForEachSolidCollider([&](const Collider& c) { solids.push_back(&c); });
    const bool hasShape = !solids.empty();
    // Lift the body out of the ground by its lowest point, at the pose just written.
    float lowest = std::numeric_limits<float>::infinity();
    for (const Collider* c : solids)
        lowest = std::min(lowest, c->worldShape().lowestY());
    if (!hasShape) lowest = p.y;
    if (lowest < 0) {
        p.y -= lowest;
        t.SetPosition(p);
        lowest = 0;
    }
    if (lowest > kContactSlop) {
        restSteps_ = 0;
        return;
    }

    // Contact points: the corners and lowest points within the slop of the ground.
    // The shapes are read again: a lift above moved them.
    Vector3 points[kMaxContacts];
    int count = 0;
    float gyration2 = 0;
    for (const Collider* c : solids) {
        const geometry::WorldShape shape = c->worldShape();
        count += geometry::GroundPoints(shape, kContactSlop, points + count, kMaxContacts - count);
        gyration2 = std::max(gyration2, Gyration2(shape));
    }
    if (!hasShape) points[count++] = p;

    // Sequential impulses against the plane (normal up, tangents x and z): each pass pushes
    // every point's approach speed to its target (zero, or a small bounce after a hard
    // impact), never pulling, with friction bounded by that point's share of the push.
    const Vector3 n(0, 1, 0);
    const Vector3 tangents[2] = {{1, 0, 0}, {0, 0, 1}};
    const float invMass = 1.0f / mass_;
    const float invInertia = 1.0f / InertiaFor(gyration2);
    struct Point {
        Vector3 r;
        float normalMass, target, normalImpulse;
        float tangentMass[2], tangentImpulse[2];
    } contacts[kMaxContacts];
    auto pointVelocity = [&](const Vector3& r) {
        return velocity_ + glm::cross(angularVelocity_, r);
    };
    auto effectiveMass = [&](const Vector3& r, const Vector3& dir) {
        const Vector3 rd = glm::cross(r, dir);
        return 1.0f / (invMass + glm::dot(rd, rd) * invInertia);
    };
    auto apply = [&](const Vector3& r, const Vector3& impulse) {
        velocity_ += impulse * invMass;
        angularVelocity_ += glm::cross(r, impulse) * invInertia;
    };
    for (int i = 0; i < count; ++i) {
        Point& c = contacts[i];
        c.r = points[i] - p;
        c.normalMass = effectiveMass(c.r, n);
        const float vn = glm::dot(pointVelocity(c.r), n);
        c.target = vn < -kBounceThreshold ? -kRestitution * vn : 0.0f;
        c.normalImpulse = 0;
        for (int k = 0; k < 2; ++k) {
            c.tangentMass[k] = effectiveMass(c.r, tangents[k]);
            c.tangentImpulse[k] = 0;
        }
    }
    for (int pass = 0; pass < kSolverPasses; ++pass) {
        for (int i = 0; i < count; ++i) {
            Point& c = contacts[i];
            const float vn = glm::dot(pointVelocity(c.r), n);
            const float total = std::max(0.0f, c.normalImpulse + (c.target - vn) * c.normalMass);
            apply(c.r, n * (total - c.normalImpulse));
            c.normalImpulse = total;
            const float limit = kFriction * c.normalImpulse;
            for (int k = 0; k < 2; ++k) {
                const float vt = glm::dot(pointVelocity(c.r), tangents[k]);
                const float sum =
                    std::clamp(c.tangentImpulse[k] - vt * c.tangentMass[k], -limit, limit);
                apply(c.r, tangents[k] * (sum - c.tangentImpulse[k]));
                c.tangentImpulse[k] = sum;
            }
        }
    }
    angularVelocity_ /= 1.0f + kGroundAngularDamping * dt;

    if (glm::length(velocity_) < kRestSpeed && glm::length(angularVelocity_) < kRestAngularSpeed) {
        if (++restSteps_ >= kRestSteps) Sleep();
    } else {
        restSteps_ = 0;
    }
}

}  // namespace engine
