// NewEnemyControl: a runner enemy, one of the crowd the fighter runs through. A pooled object:
// at every activation it dresses anew at random (one body variant and one weapon variant
// shown), stands animated with kinematic bones, and when the fighter knocks it over it turns
// into a ragdoll flung up and ahead, then goes back to the pool 3 s later.
//
// The parent constraint holds the weapons in the chosen body's hands: two sources per body
// variant, in body order, of which only the chosen body's pair weighs in.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

class NewEnemyControl : public engine::Component {
  public:
    // ---- Template data ----
    bool _isHideWeaponWhenTrigger = true;
    engine::Ref<engine::GameObject> _effectTrigger;
    std::vector<engine::Ref<engine::GameObject>> _listBody;
    std::vector<engine::Ref<engine::Rigidbody>> _bodyRigRoot;
    std::vector<engine::Ref<engine::GameObject>> _listWeapon;
    engine::Ref<engine::Transform> _forcePoint;
    engine::Ref<engine::ParentConstraint> _parentConstraint;

    // ---- Operations ----
    bool IsDie() const { return _isDie; }
    void SetIsDie(bool v) { _isDie = v; }
    void EnemyDie();
    void SetBodyRagDoll(bool isRagdoll);

    // ---- Observable state ----
    int32_t bodyIndex() const { return _bodyIndex; }
    int32_t weaponIndex() const { return _weaponIndex; }
    engine::Animator* bodyAni() const { return _bodyAni.get(); }
    const std::vector<engine::Ref<engine::Rigidbody>>& listRig() const { return _listRig; }
    // The force of the last knock-over.
    engine::Vector3 lastForce() const { return _lastForce; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void RestAllBodyInEnable();
    void AddForceToAllRig(engine::Vector3 forceDame);

    bool _isDie = false;
    engine::Ref<engine::Animator> _bodyAni;
    engine::Ref<engine::Rigidbody> _bodyRigRootSelect;
    std::vector<engine::Ref<engine::Rigidbody>> _listRig;
    // The rigid bodies of each body variant, gathered once: the variants never change, and an
    // activation then switches lists without a search or an allocation.
    std::vector<std::vector<engine::Ref<engine::Rigidbody>>> _rigsOfBody;
    std::vector<engine::Ref<engine::Animator>> _aniOfBody;
    // Each bone's local pose in the template: a reused enemy stands up again where the last
    // fall left its bones.
    struct BoneRest {
        engine::Ref<engine::Rigidbody> rig;
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::vector<BoneRest> _boneRest;
    int32_t _bodyIndex = -1;
    int32_t _weaponIndex = -1;
    engine::Vector3 _lastForce{0, 0, 0};
    // The death routine's wait: game seconds left until the enemy returns to the pool, or
    // below zero when it stands. Deactivation stops it.
    float _dieTimer = -1;
};
