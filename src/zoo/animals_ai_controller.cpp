/*
 * Sends an animal's navigation agent to random points around its plot. SetNewPosAnimal stores the
 * plot and gives the first goal; Update then gives the next one after each arrival.
 */
#include "zoo/animals_ai_controller.h"

void AnimalsAIController::SetNewPosAnimal(engine::Ref<engine::Transform> posCenterLand,
                                          float radiusLandAI) {
    _posCenterLand = posCenterLand;
    _radiusLandAI = radiusLandAI;
    if (_isMove && _posCenterLand) {
        AutoMoveToPoint(_posCenterLand->position(), _radiusLandAI);
    } else {
        // Radius 0 makes the animal's own position the goal, so it stays put.
        AutoMoveToPoint(transform().position(), 0);
    }
}

void AnimalsAIController::AutoMoveToPoint(const engine::Vector3& position, float radius) {
    if (!_agent) return;
    const engine::Vector2 u = engine::Random::InsideUnitCircle();
    _agent->SetDestination(position + engine::Vector3(u.x * radius, 0, u.y * radius));
}

void AnimalsAIController::Update() {
    // The remaining distance means little until the path is computed.
    if (!_isMove || !_agent || !_posCenterLand || _agent->pathPending()) return;
    const bool arrived = _agent->remainingDistance() <= _agent->stoppingDistance();
    const engine::Vector3 v = _agent->velocity();
    if (arrived && (!_agent->hasPath() || (v.x == 0 && v.y == 0 && v.z == 0)))
        AutoMoveToPoint(_posCenterLand->position(), _radiusLandAI);
}
