// BonusLevelPanelController: the offer that covers a bonus level's start panel. The level is
// played only for a rewarded ad; after a short wait a no-thanks button skips it and loads the
// next level (no coins, no level event, no interstitial).
#pragma once

#include "platform/engine.h"

class BonusLevelPanelController : public engine::Component {
  public:
    // ---- Scene-supplied ----
    engine::Ref<engine::GameObject> _txtNoThanks;  // the no-thanks button
    float _timeShowBtnNothank = 0;                 // seconds of game time

    void BtnAdsPlay_Click();
    void BtnNoThank_Click();
    void PlayBonusLevelSuccess();

  protected:
    void Start() override;
    bool WantsUpdate() const override { return false; }

  private:
    engine::Routine ShowBtnNoThank_Timer();
};
