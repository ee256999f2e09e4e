/*
 * Collects the rigid bodies of the direct children once in Start, then on each contact with the
 * player's tag frees them and pushes them apart.
 */
#include "panels/creative_wall_controller.h"

#include "combat/game_manager.h"
#include "platform/physics/physics.h"

void CreativeWallController::Start() {
    if (GameManager* gm = GameManager::Instance()) _playerBody = gm->GetPlayerBody();
    _allChildRig.clear();
    // A child without a rigid body is not a piece: it stays where it is.
    for (engine::Transform* child : transform().children()) {
        if (auto* rb = child->gameObject().GetComponent<engine::Rigidbody>())
            _allChildRig.emplace_back(rb);
    }
}

void CreativeWallController::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(_playerTag)) return;
    // Without a player body the wall's own position serves. The offset is in world axes, whichever
    // way the body faces.
    const engine::Vector3 from = (_playerBody ? _playerBody->position() : transform().position()) +
                                 engine::Vector3(0, 1.5f, 1);
    for (auto& piece : _allChildRig) {
        if (!piece) continue;
        // Kinematic bodies ignore forces, so this has to come before the push.
        piece->SetIsKinematic(false);
        piece->AddExplosionForce(800, from, 5);
    }
}
