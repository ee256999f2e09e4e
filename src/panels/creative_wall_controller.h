// CreativeWallController: a breakable wall of rigid-body pieces (its direct children) that
// bursts when the fighter runs into it: every piece turns dynamic and is thrown away from a
// point just ahead of the fighter's body. Every contact repeats the burst.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

class CreativeWallController : public engine::Component {
  public:
    std::string _playerTag = "Player";  // scene-supplied

    const std::vector<engine::Ref<engine::Rigidbody>>& allChildRig() const { return _allChildRig; }

  protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    bool WantsUpdate() const override { return false; }

  private:
    engine::Ref<engine::Transform> _playerBody;
    std::vector<engine::Ref<engine::Rigidbody>> _allChildRig;
};
