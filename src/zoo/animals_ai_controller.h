// AnimalsAIController: one animal figure in the zoo. A walking animal roams at random inside
// the circle of its plot, picking a new goal whenever it arrives; a standing animal keeps the
// spot the zoo screen gave it.
#pragma once

#include <cstdint>

#include "platform/engine.h"
#include "platform/render/render.h"

class AnimalsAIController : public engine::Component {
  public:
    // ---- Scene-supplied ----
    int32_t _iD = 0;
    engine::Ref<engine::NavMeshAgent> _agent;
    bool _isMove = true;
    float _idleCost = 0;

    int32_t ID() const { return _iD; }
    bool IsMove() const { return _isMove; }
    float IdleCost() const { return _idleCost; }

    void SetNewPosAnimal(engine::Ref<engine::Transform> posCenterLand, float radiusLandAI);

  protected:
    void Update() override;
    bool WantsUpdate() const override { return _isMove; }

  private:
    void AutoMoveToPoint(const engine::Vector3& position, float radius);

    engine::Ref<engine::Transform> _posCenterLand;
    float _radiusLandAI = 0;
};
