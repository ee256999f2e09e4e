// NavMeshAgent: walks its object to a destination over flat walkable ground, in a straight
// line on the xz plane (the object keeps its height), turning to face where it goes. It moves
// in its Update, in game time.
//
// SetDestination gives it a path at once (hasPath) that is still pending for the rest of
// that frame (pathPending); from the next frame it accelerates towards the destination up to
// `speed` and stops where remainingDistance (horizontal, to the destination) reaches
// stoppingDistance. It keeps its path once there; ResetPath or Warp drop it. isStopped
// holds it in place without dropping the path.
#pragma once

#include <cstdint>

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

namespace engine {

class NavMeshAgent final : public Component {
  public:
    // False (and nothing changes) when the agent is not live.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return destination_; }
    void ResetPath();
    // Moves the object there at once, dropping the path.
    void Warp(const Vector3& position);

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
    // Degrees per second.
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degrees) { angularSpeed_ = degrees < 0 ? 0 : degrees; }
    // Units per second squared; 0 or less reaches full speed at once.
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float a) { acceleration_ = a; }
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float d) { stoppingDistance_ = d < 0 ? 0 : d; }
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool update) { updateRotation_ = update; }

    bool hasPath() const { return hasPath_; }
    bool pathPending() const;
    // Horizontal distance to the destination; 0 without a path.
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }

  protected:
    void Update() override;
    void OnDisable() override;

  private:
    Vector3 destination_{0, 0, 0};
    float speed_ = 3.5f;
    float angularSpeed_ = 120;
    float acceleration_ = 8;
    float stoppingDistance_ = 0;
    bool isStopped_ = false;
    bool updateRotation_ = true;
    bool hasPath_ = false;
    int64_t pendingFrame_ = -1;
    Vector3 velocity_{0, 0, 0};
};

}  // namespace engine
