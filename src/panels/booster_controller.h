// BoosterController: the boosters panel the gift box animal opens before the first enemy.
// Three one-shot boosters for the coming level, each bought by watching a rewarded ad: coins
// (+250 on the reward), health (+100) and attack (+25). Closing the panel applies what was
// bought, in that order, and lets the fight start. The flags live as long as the panel, so a
// second showing in the same scene shows them used and applies them again.
#pragma once

#include "platform/engine.h"
#include "platform/ui/ui.h"

class BoosterController : public engine::Component {
  public:
    // ---- Scene-supplied ----
    engine::Ref<engine::Button> _btnBuyCoin;
    engine::Ref<engine::Button> _btnBuyHp;
    engine::Ref<engine::Button> _btnBuyATK;
    engine::Ref<engine::GameObject> _btnCoinUsed;
    engine::Ref<engine::GameObject> _btnHpUsed;
    engine::Ref<engine::GameObject> _btnAtkUsed;

    void BtnBuyCoin_Click();
    void BtnBuyHP_Click();
    void BtnBuyATK_Click();
    void BtnBoosterClose_Click();
    void BuyCoinSuccess();
    void BuyHPSuccess();
    void BuyATKSuccess();
    void ResetBosster();

    bool isBuyCoin() const { return _isBuyCoin; }
    bool isBuyHP() const { return _isBuyHP; }
    bool isBuyATK() const { return _isBuyATK; }

  protected:
    void Start() override { ResetBosster(); }
    bool WantsUpdate() const override { return false; }

  private:
    bool _isBuyCoin = false;
    bool _isBuyHP = false;
    bool _isBuyATK = false;
};
