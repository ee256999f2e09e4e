// GiftboxAnimalController: the visitor that runs in with a gift box before the first enemy of
// some levels, waits in front of the fighter while the boosters panel is open, and runs off
// when it closes. Two tweened runs and nothing else.
#pragma once

#include "platform/engine.h"

class GiftboxAnimalController : public engine::Component {
  public:
    // ---- Scene-supplied ----
    engine::Ref<engine::Transform> _bodyTranfom;
    float _timeRunAni = 1.5f;

    void StartOpenGift();
    void EndCloseGift();

  protected:
    void Start() override;
};
