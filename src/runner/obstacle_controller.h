// ObstacleController: an obstacle of a run level (a crate stack, barrels, a hay bale). A pooled
// object made of loose pieces, each with a rigid body: at every activation it shows one body
// variant at random and records where each piece of it sits; a hit bursts the pieces apart,
// and a while after the hit (or after the fighter has passed it standing) the pieces go back
// to their recorded places and the obstacle returns to the pool.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/physics.h"

class ObstacleController : public engine::Component {
  public:
    // ---- Template data ----
    std::vector<engine::Ref<engine::Transform>> _listBodys;
    float _timeTriggerToHide = 2;

    // ---- Operations ----
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool v) { _isTrigger = v; }
    // The fighter hit it: the pieces burst with `addForceDame`, hidden after the hide time.
    void PlayerTriggerObstacle(float addForceDame);
    // The fighter has passed it: hidden after the hide time unless a hit already started that.
    void HideObstacle();

    // ---- Observable state ----
    int32_t selectID() const { return _selectID; }
    bool isHiding() const { return _hideTimer >= 0; }
    float lastBurstForce() const { return _lastBurstForce; }
    const std::vector<engine::Ref<engine::Transform>>& listChildInBody() const {
        return _listChildInBody;
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void SetAllRigChildInBodyGravirty(bool isGavity, float addForceDame);
    void RessetAllChilInBody();

    int32_t _selectID = 0;
    bool _isTrigger = false;
    std::vector<engine::Ref<engine::Transform>> _listChildInBody;
    std::vector<engine::Ref<engine::Rigidbody>> _listRigChildInBody;
    std::vector<engine::Vector3> _posChildInBody;
    std::vector<engine::Vector3> _rotChildInBody;
    // The hide routine's wait: game seconds left, below zero when none runs.
    float _hideTimer = -1;
    float _lastBurstForce = 0;
};
