/*
 * Steers an object straight towards a stored destination, one step per Update, measuring distance
 * on the xz plane only. SetDestination just records the target and the frame number; Update does
 * the moving once that frame has passed. velocity_ carries the speed from one step to the next, so
 * clearing it makes the agent accelerate from rest again.
 */
#include "platform/render/nav_mesh_agent.h"

#include <cmath>

#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"

namespace engine {

namespace {
Vector3 Flat(const Vector3& v) {
    return {v.x, 0, v.z};
}
}  // namespace

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!isActiveAndEnabled()) return false;
    destination_ = target;
    hasPath_ = true;
    pendingFrame_ = Time::frameCount();
    return true;
}

bool NavMeshAgent::pathPending() const {
    return hasPath_ && pendingFrame_ == Time::frameCount();
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    pendingFrame_ = -1;
    velocity_ = {0, 0, 0};
}

void NavMeshAgent::Warp(const Vector3& position) {
    transform().SetPosition(position);
    ResetPath();
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    isStopped_ = stopped;
    if (stopped) velocity_ = {0, 0, 0};
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0;
    return glm::length(Flat(destination_ - transform().position()));
}

void NavMeshAgent::Update() {
    if (!hasPath_ || isStopped_ || pathPending()) return;
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    Transform& t = transform();
    const Vector3 toTarget = Flat(destination_ - t.position());
    const float distance = glm::length(toTarget);
    const float travel = distance - stoppingDistance_;
    // The small tolerance ends the walk despite rounding. Past this check distance is above zero,
    // because stoppingDistance_ is never negative, so the division below is defined.
    if (travel <= 1e-4f) {
        velocity_ = {0, 0, 0};
        return;
    }
    const Vector3 dir = toTarget / distance;
    float currentSpeed = glm::length(velocity_);
    // From rest with acceleration 8 and a 0.1 s step, the speed becomes 0.8, then 1.6, up to
    // speed_.
    currentSpeed = acceleration_ > 0 ? std::min(speed_, currentSpeed + acceleration_ * dt) : speed_;
    // Never past the stopping point.
    const float step = std::min(currentSpeed * dt, travel);
    t.SetPosition(t.position() + dir * step);
    velocity_ = step >= travel ? Vector3(0, 0, 0) : dir * currentSpeed;

    if (updateRotation_) {
        const float yaw = std::atan2(dir.x, dir.z) * math::kRad2Deg;
        const float current = t.eulerAngles().y;
        const float delta = math::DeltaAngle(current, yaw);
        const float maxTurn = angularSpeed_ * dt;
        // Limits the turn per step: 120 degrees a second over 0.05 s allows 6 degrees.
        const float turn = std::fabs(delta) <= maxTurn ? delta : std::copysign(maxTurn, delta);
        // Pitch and roll are reset to zero here.
        t.SetEulerAngles({0, current + turn, 0});
    }
}

void NavMeshAgent::OnDisable() {
    velocity_ = {0, 0, 0};
}

}  // namespace engine
