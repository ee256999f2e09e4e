/*
 * Keeps one bought flag per booster, set in the success callback of that booster's rewarded ad.
 * Buying changes just the flags and the buttons drawn from them; GameManager hears of it when the
 * close click passes the set flags on.
 */
#include "panels/booster_controller.h"

#include "combat/game_manager.h"
#include "core/bind.h"
#include "services/ads_manager.h"
#include "ui/canvas_manager.h"

using Kovex::Base::Bind;

namespace {

// With no ads manager, success is dropped uncalled and the failure callback runs with a reason,
// provided a canvas exists to show it.
void AskRewarded(const std::string& placement, std::function<void()> success) {
    AdsManager* ads = AdsManager::Instance();
    CanvasManager* canvas = CanvasManager::Instance();
    AdsManager::Failure failure;
    if (canvas) failure = Bind(canvas, &CanvasManager::ShowNoAdsPanel);
    if (ads) {
        ads->ShowRewardedAd(placement, std::move(success), std::move(failure));
    } else if (failure) {
        failure("AdRW not ready");
    }
}

void Show(const engine::Ref<engine::Button>& button, const engine::Ref<engine::GameObject>& used,
          bool bought) {
    if (button) button->SetInteractable(!bought);
    if (used) used->SetActive(bought);
}

}  // namespace

// Clears no flag despite its name: it redraws all three boosters from their flags, so Start and
// each success callback can share it.
void BoosterController::ResetBosster() {
    Show(_btnBuyCoin, _btnCoinUsed, _isBuyCoin);
    Show(_btnBuyHp, _btnHpUsed, _isBuyHP);
    Show(_btnBuyATK, _btnAtkUsed, _isBuyATK);
}

void BoosterController::BtnBuyCoin_Click() {
    if (_isBuyCoin) return;
    AskRewarded("booster_buy_coin", Bind(this, &BoosterController::BuyCoinSuccess));
}

void BoosterController::BtnBuyHP_Click() {
    if (_isBuyHP) return;
    AskRewarded("booster_buy_HP", Bind(this, &BoosterController::BuyHPSuccess));
}

void BoosterController::BtnBuyATK_Click() {
    if (_isBuyATK) return;
    AskRewarded("booster_buy_Atk", Bind(this, &BoosterController::BuyATKSuccess));
}

void BoosterController::BuyCoinSuccess() {
    _isBuyCoin = true;
    ResetBosster();
}

void BoosterController::BuyHPSuccess() {
    _isBuyHP = true;
    ResetBosster();
}

void BoosterController::BuyATKSuccess() {
    _isBuyATK = true;
    ResetBosster();
}

void BoosterController::BtnBoosterClose_Click() {
    if (GameManager* gm = GameManager::Instance()) {
        if (_isBuyCoin) gm->UseBoosterCoin();
        if (_isBuyHP) gm->UseBoosterHP();
        if (_isBuyATK) gm->UseBoosterAtk();
        // Called even when nothing was bought, and after the boosters so that they are applied
        // before the panel is reported closed.
        gm->EndOpenBoosterPanel();
    }
    gameObject().SetActive(false);
}
