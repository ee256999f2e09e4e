// LevelWorld: a GameWorld that plays real level scenes, built from the content files, with the
// two service singletons of boot (in test mode, so a rewarded ad pays at once and no
// interstitial shows). Tests set the values they depend on (health, timings) themselves, so
// they do not follow the content's balance.
#pragma once

#include <string>

#include "combat/enemy_controller.h"
#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "core/player_pref_manager.h"
#include "platform/ui/event_system.h"
#include "services/ads_manager.h"
#include "services/global_data_manager.h"
#include "support/game_world.h"
#include "ui/canvas_manager.h"

namespace engine::testing {

class LevelWorld : public GameWorld {
  protected:
    void SetUp() override {
        StartAnalytics();
        GameObject& keep = Make("Services");
        keep.AddComponent<AdsManager>();
        data = &keep.AddComponent<GlobalDataManager>();
        data->SetIsTestGame(true);
        // The control tutorial pauses the first fight; tests that want it switch it back.
        PlayerPrefManager::SetTutorialControlCompleted(true);
        // The remote setting's default, as boot stores it.
        Services::Get().remoteConfig().SetDefaultsAsync(
            {{"TimeInterstitialScreenView", int32_t{15}}}, [] {});
        ASSERT_TRUE(StepUntil([&] { return data->TimeInterstitialScreenView() == 15; }, 2));
    }

    // Loads the scene of level n with n as the saved level.
    void Load(int32_t n) {
        PlayerPrefManager::SetLevelID(n);
        runtime().LoadSceneNow(n % 36 + 2);
        Step(2);
    }
    GameManager& gm() { return *GameManager::Instance(); }
    CanvasManager& canvas() { return *CanvasManager::Instance(); }
    PlayerController& player() { return *GameManager::Instance()->PlayerCtrl(); }
    int scene() const { return SceneManager::GetActiveScene().buildIndex; }

    bool IsActive(const std::string& name) {
        auto c = EventSystem::FindControl(name);
        return c.has_value();
    }
    // Presses and releases at the centre of the control, through input.
    void ClickControl(const std::string& name) {
        auto c = EventSystem::FindControl(name);
        ASSERT_TRUE(c.has_value()) << name << " is not active";
        Click(c->screenRect.center());
    }
    void PressStart() { ClickControl("StartPanel"); }
    // Steps until the current enemy is in play.
    void UntilEnemyInPlay(double seconds = 10) {
        ASSERT_TRUE(StepUntil([&] { return gm().CurrentEnemy() && gm().CurrentEnemy()->IsPlay(); },
                              seconds));
    }
    // Kills the fighter and waits for the lose panel.
    void Lose() {
        player().GiveDame(1000000);
        ASSERT_TRUE(StepUntil([&] { return IsActive("BtnLosePanelRevive"); }, 5));
    }
    void Revive() { ClickControl("BtnLosePanelRevive"); }

    GlobalDataManager* data = nullptr;
};

}  // namespace engine::testing
