// LevelWorld: a GameWorld that plays real level scenes, built from the content files, with the
// two service singletons of boot (in test mode, so a rewarded ad pays at once and no
// interstitial shows), and helpers to load a level from a prepared save and to press its
// controls by name through the real pointer path. Tests set the values they depend on (health,
// timings) themselves, so they do not follow the content's balance.
#pragma once

#include <string>

#include "combat/enemy_controller.h"
#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "core/player_pref_manager.h"
#include "platform/services/local_ad_network.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui.h"
#include "services/ads_manager.h"
#include "services/global_data_manager.h"
#include "support/game_world.h"
#include "ui/canvas_manager.h"

namespace engine::testing {

class LevelWorld : public GameWorld {
  protected:
    // What the save holds before the test: a player past every tutorial who has rated the
    // game (so no hint or prompt pauses the game or covers the canvas), or a first-time player.
    enum class StartSave { PastTutorials, Fresh };
    explicit LevelWorld(StartSave save = StartSave::PastTutorials) : startSave_(save) {}

    void SetUp() override {
        StartAnalytics();
        GameObject& keep = Make("Services");
        keep.AddComponent<AdsManager>();
        data = &keep.AddComponent<GlobalDataManager>();
        data->SetIsTestGame(true);
        if (startSave_ == StartSave::PastTutorials) {
            PlayerPastTutorials(0);
            PlayerPrefManager::SetCheckRateSuccess(true);
        }
        // The remote setting's default, as boot stores it.
        Services::Get().remoteConfig().SetDefaultsAsync(
            {{"TimeInterstitialScreenView", int32_t{15}}}, [] {});
        ASSERT_TRUE(StepUntil([&] { return data->TimeInterstitialScreenView() == 15; }, 2));
    }

    static void SetTestGame(bool isTest) { GlobalDataManager::Instance()->SetIsTestGame(isTest); }
    // Real ads from now on, and none can be shown: no rewarded or interstitial fills, and one
    // loaded before fails to show.
    static void NoAdsFill() {
        SetTestGame(false);
        AdOptions none;
        none.fill = 0;
        none.failDisplay = 1;
        Services::Get().localAds()->SetOptions(none);
    }

    // The save of a player past the control tutorial, with `coins`.
    static void PlayerPastControlTutorial(int32_t coins = 0) {
        PlayerPrefManager::SetTutorialControlCompleted(true);
        PlayerPrefManager::SetPlayerCoin(coins);
    }
    // ... and past the hybrid and collection-shop tutorials too.
    static void PlayerPastTutorials(int32_t coins = 0) {
        PlayerPastControlTutorial(coins);
        PlayerPrefManager::SetTutorialHybridCompleted(true);
        PlayerPrefManager::SetTutorialZooCompleted(true);
        PlayerPrefManager::SetIsTutNewControlCompleted(true);
    }

    // Loads the scene of level n with n as the saved level.
    void Load(int32_t n) {
        PlayerPrefManager::SetLevelID(n);
        runtime().LoadSceneNow(n % 36 + 2);
        Step(2);
    }
    // Load, and one frame more: the level's start-up has run when this returns.
    void LoadLevel(int32_t n) {
        Load(n);
        Step();
    }

    GameManager& gm() { return *GameManager::Instance(); }
    CanvasManager& canvas() { return *CanvasManager::Instance(); }
    PlayerController& player() { return *GameManager::Instance()->PlayerCtrl(); }
    int scene() const { return SceneManager::GetActiveScene().buildIndex; }

    // Whether an active control has that name (interactable or not).
    bool IsActive(const std::string& name) { return EventSystem::FindControl(name).has_value(); }
    // Whether a control of that name is on screen and takes taps.
    static bool Pressable(const std::string& name) {
        const auto control = EventSystem::FindControl(name);
        return control && control->interactable;
    }
    static bool Active(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

    // Presses the topmost control of that name; false when none is shown and interactable.
    bool Press(const std::string& name) {
        const auto control = EventSystem::FindControl(name);
        if (!control || !control->interactable) return false;
        Click(control->screenRect.center());
        return true;
    }
    // Presses and releases at the centre of the control, through input; fails the test when
    // no active control has the name.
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

  private:
    StartSave startSave_;
};

}  // namespace engine::testing
