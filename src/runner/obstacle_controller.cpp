/*
 * Runs a breakable obstacle through one activation: enabling it picks a body variant and records
 * its pieces' resting poses, a hit frees and pushes them, and Update counts down to the reset and
 * deactivation. The four piece lists share one index, so they are filled together. A hit and a
 * pass start the same timer, where a negative value means no wait is running.
 */
#include "runner/obstacle_controller.h"

#include <algorithm>

void ObstacleController::OnEnable() {
    // The lists start empty at every activation; clearing keeps their room, so reuse does not
    // allocate.
    _listChildInBody.clear();
    _listRigChildInBody.clear();
    _posChildInBody.clear();
    _rotChildInBody.clear();
    const auto count = static_cast<int32_t>(_listBodys.size());
    size_t most = 0;
    for (const auto& body : _listBodys) {
        if (body) most = std::max(most, body->children().size());
    }
    // Room for the largest variant from the first activation (the pool's, at the start).
    _listChildInBody.reserve(most);
    _listRigChildInBody.reserve(most);
    _posChildInBody.reserve(most);
    _rotChildInBody.reserve(most);
    _selectID = count > 0 ? engine::Random::Range(0, count) : 0;
    for (int32_t i = 0; i < count; ++i) {
        if (_listBodys[i]) _listBodys[i]->gameObject().SetActive(i == _selectID);
    }
    // With no variants _selectID is 0 and fails this test, so the piece lists stay empty.
    if (_selectID < count && _listBodys[_selectID]) {
        for (engine::Transform* piece : _listBodys[_selectID]->children()) {
            _listChildInBody.emplace_back(piece);
            // A piece without a rigid body still takes a slot, which keeps the indexes aligned;
            // loops over this list skip nulls.
            _listRigChildInBody.emplace_back(piece->gameObject().GetComponent<engine::Rigidbody>());
            _posChildInBody.push_back(piece->localPosition());
            _rotChildInBody.push_back(piece->localEulerAngles());
        }
    }
    _isTrigger = false;
    _hideTimer = -1;
}

void ObstacleController::OnDisable() {
    _hideTimer = -1;
}

void ObstacleController::SetAllRigChildInBodyGravirty(bool isGavity, float addForceDame) {
    const engine::Vector3 centre = transform().position();
    for (const auto& rb : _listRigChildInBody) {
        if (!rb) continue;
        // Kinematic bodies ignore forces, so the piece is released before the push.
        rb->SetIsKinematic(!isGavity);
        if (isGavity) rb->AddExplosionForce(addForceDame, centre, 5, 0, engine::ForceMode::Force);
    }
}

void ObstacleController::PlayerTriggerObstacle(float addForceDame) {
    _isTrigger = true;
    _lastBurstForce = addForceDame;
    SetAllRigChildInBodyGravirty(true, addForceDame);
    // A hit restarts the full wait even when a pass had begun it: with 0.5 s left of 2, it is 2
    // again.
    _hideTimer = _timeTriggerToHide;
}

void ObstacleController::HideObstacle() {
    if (_isTrigger) return;
    if (_hideTimer < 0) _hideTimer = _timeTriggerToHide;
}

void ObstacleController::RessetAllChilInBody() {
    SetAllRigChildInBodyGravirty(false, 0);
    for (size_t i = 0; i < _listChildInBody.size(); ++i) {
        engine::Transform* piece = _listChildInBody[i].get();
        if (!piece) continue;
        piece->SetLocalPosition(_posChildInBody[i]);
        piece->SetLocalEulerAngles(_rotChildInBody[i]);
    }
    for (const auto& rb : _listRigChildInBody) {
        if (!rb) continue;
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
    }
}

void ObstacleController::Update() {
    if (_hideTimer < 0) return;
    _hideTimer -= engine::Time::deltaTime();
    if (_hideTimer > 0) return;
    _hideTimer = -1;
    // The poses go back before deactivation because the next OnEnable records whatever local poses
    // it finds as the resting ones.
    RessetAllChilInBody();
    gameObject().SetActive(false);
}
