/*
 * Gives each reused enemy a fresh random look and a restored standing pose, and runs its fall.
 * Awake gathers the bones and animators of each body variant once, and every activation picks from
 * those lists, so Awake has to run before OnEnable. EnemyDie then hands the chosen body from
 * animation to physics and starts a countdown, which Update ends by deactivating the object.
 */
#include "runner/new_enemy_control.h"

#include <algorithm>

void NewEnemyControl::Awake() {
    _rigsOfBody.clear();
    _aniOfBody.clear();
    _boneRest.clear();
    for (const auto& body : _listBody) {
        std::vector<engine::Ref<engine::Rigidbody>> rigs;
        engine::Animator* ani = nullptr;
        if (body) {
            for (auto* rb : body->GetComponentsInChildren<engine::Rigidbody>(true)) {
                rigs.emplace_back(rb);
                _boneRest.push_back(
                    {rb, rb->transform().localPosition(), rb->transform().localRotation()});
            }
            ani = body->GetComponentInChildren<engine::Animator>(true);
        }
        // A missing body still gets an empty entry, so index i means the same variant here as in
        // _listBody.
        _rigsOfBody.push_back(std::move(rigs));
        _aniOfBody.emplace_back(ani);
    }
    size_t most = 0;
    for (const auto& rigs : _rigsOfBody)
        most = std::max(most, rigs.size());
    _listRig.reserve(most);
}

void NewEnemyControl::OnEnable() {
    RestAllBodyInEnable();
}

void NewEnemyControl::OnDisable() {
    _dieTimer = -1;
}

void NewEnemyControl::RestAllBodyInEnable() {
    const auto bodies = static_cast<int32_t>(_listBody.size());
    // With no variants the index is -1, which matches no i in the loop and fails the range checks
    // further down.
    const int32_t b = bodies > 0 ? engine::Random::Range(0, bodies) : -1;
    for (int32_t i = 0; i < bodies; ++i) {
        if (_listBody[i]) _listBody[i]->SetActive(i == b);
    }
    const auto weapons = static_cast<int32_t>(_listWeapon.size());
    const int32_t w = weapons > 0 ? engine::Random::Range(0, weapons) : -1;
    for (int32_t i = 0; i < weapons; ++i) {
        if (_listWeapon[i]) _listWeapon[i]->SetActive(i == w);
    }
    _bodyIndex = b;
    _weaponIndex = w;

    // Bones of every variant are reset, not just those of the shown one, and are made kinematic
    // first so physics cannot move them off the restored pose.
    for (const BoneRest& bone : _boneRest) {
        engine::Rigidbody* rb = bone.rig.get();
        if (!rb) continue;
        rb->SetIsKinematic(true);
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
        rb->transform().SetLocalPosition(bone.position);
        rb->transform().SetLocalRotation(bone.rotation);
    }
    _listRig.clear();
    _bodyAni = nullptr;
    if (b >= 0 && b < static_cast<int32_t>(_rigsOfBody.size())) {
        for (const auto& rb : _rigsOfBody[b]) {
            // Relies on the SetActive loop above: bones under a part that is switched off stay out
            // of the ragdoll.
            if (rb && rb->gameObject().activeInHierarchy()) _listRig.push_back(rb);
        }
        _bodyAni = _aniOfBody[b];
    }
    SetBodyRagDoll(false);
    if (_bodyAni) _bodyAni->SetEnabled(true);
    _bodyRigRootSelect =
        b >= 0 && b < static_cast<int32_t>(_bodyRigRoot.size()) ? _bodyRigRoot[b] : nullptr;
    if (_effectTrigger) _effectTrigger->SetActive(false);
    if (_parentConstraint) {
        for (int32_t k = 0; k < _parentConstraint->sourceCount(); ++k) {
            engine::ConstraintSource source = _parentConstraint->GetSource(k);
            // For b = 1 sources 2 and 3 get weight 1 and the rest 0; for b = -1 no k matches and
            // all get 0.
            source.weight = (k == 2 * b || k == 2 * b + 1) ? 1.0f : 0.0f;
            _parentConstraint->SetSource(k, source);
        }
        _parentConstraint->SetWeight(1);
    }
    _isDie = false;
    _dieTimer = -1;
}

void NewEnemyControl::SetBodyRagDoll(bool isRagdoll) {
    for (const auto& rb : _listRig) {
        if (rb) rb->SetIsKinematic(!isRagdoll);
    }
}

void NewEnemyControl::AddForceToAllRig(engine::Vector3 forceDame) {
    _lastForce = forceDame;
    if (!_bodyRigRootSelect) return;
    // Without a force point the push acts at the root bone's own position.
    const engine::Vector3 at =
        _forcePoint ? _forcePoint->position() : _bodyRigRootSelect->transform().position();
    _bodyRigRootSelect->AddForceAtPosition(forceDame, at, engine::ForceMode::Force);
}

void NewEnemyControl::EnemyDie() {
    _isDie = true;
    // The animator stops before the bones turn dynamic, or it would go on writing poses over the
    // fall.
    if (_bodyAni) _bodyAni->SetEnabled(false);
    SetBodyRagDoll(true);
    if (_parentConstraint) _parentConstraint->SetWeight(0);
    if (_isHideWeaponWhenTrigger) {
        for (const auto& weapon : _listWeapon) {
            if (weapon) weapon->SetActive(false);
        }
    }
    if (_effectTrigger) _effectTrigger->SetActive(true);
    const auto x = static_cast<float>(engine::Random::Range(-8000, 8000));
    AddForceToAllRig({x, 12000, 10000});
    _dieTimer = 3;
}

void NewEnemyControl::Update() {
    if (_dieTimer < 0) return;
    _dieTimer -= engine::Time::deltaTime();
    if (_dieTimer <= 0) {
        _dieTimer = -1;
        gameObject().SetActive(false);
    }
}
