/*
 * Runs the two ways out of the offer: a rewarded ad whose success callback hides the panel and
 * starts the level through CanvasManager, or a skip that saves the next level number and loads its
 * scene.
 */
#include "panels/bonus_level_panel_controller.h"

#include "core/bind.h"
#include "core/player_pref_manager.h"
#include "core/saturating.h"
#include "services/ads_manager.h"
#include "ui/canvas_manager.h"

void BonusLevelPanelController::Start() {
    if (_txtNoThanks) _txtNoThanks->SetActive(false);
    StartRoutine(ShowBtnNoThank_Timer());
}

engine::Routine BonusLevelPanelController::ShowBtnNoThank_Timer() {
    co_await engine::WaitForSeconds(_timeShowBtnNothank);
    if (_txtNoThanks) _txtNoThanks->SetActive(true);
}

void BonusLevelPanelController::BtnAdsPlay_Click() {
    CanvasManager* canvas = CanvasManager::Instance();
    AdsManager::Failure failure;
    if (canvas) failure = Kovex::Base::Bind(canvas, &CanvasManager::ShowNoAdsPanel);
    // With no ads manager the failure callback runs here, so the click is still answered; without
    // a canvas that callback is empty.
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowRewardedAd(
            "play_bonus_level",
            Kovex::Base::Bind(this, &BonusLevelPanelController::PlayBonusLevelSuccess),
            std::move(failure));
    } else if (failure) {
        failure("AdRW not ready");
    }
}

void BonusLevelPanelController::PlayBonusLevelSuccess() {
    gameObject().SetActive(false);
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->StartPanel_Click();
}

void BonusLevelPanelController::BtnNoThank_Click() {
    const int32_t next = Kovex::Base::SaturatingAdd(PlayerPrefManager::LevelID(), 1);
    // Scenes repeat every 36 levels from index 2: saved level 34 gives 35 and scene 37, 35 gives
    // 36 and scene 2.
    engine::SceneManager::LoadSceneAsync(next % 36 + 2);
    PlayerPrefManager::SetLevelID(next);
}
