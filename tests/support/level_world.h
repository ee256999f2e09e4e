// LevelWorld: a GameWorld with the two service singletons the boot scene would leave behind
// and helpers to load a level scene from a prepared save and to press its controls by name,
// through the real pointer path.
#pragma once

#include <string>

#include "core/player_pref_manager.h"
#include "platform/services/local_ad_network.h"
#include "platform/ui/ui.h"
#include "services/ads_manager.h"
#include "services/global_data_manager.h"
#include "support/game_world.h"
#include "ui/canvas_manager.h"

namespace engine::testing {

class LevelWorld : public GameWorld {
  protected:
    LevelWorld() {
        GameObject& keep = GameObject::Create("Services");
        keep.AddComponent<AdsManager>();
        // Rewarded videos pay at once and interstitials are skipped unless a test says not.
        keep.AddComponent<GlobalDataManager>().SetIsTestGame(true);
    }

    static void SetTestGame(bool isTest) { GlobalDataManager::Instance()->SetIsTestGame(isTest); }
    // Real ads from now on, and no rewarded or interstitial ever fills.
    static void NoAdsFill() {
        SetTestGame(false);
        AdOptions none;
        none.fill = 0;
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
    }

    // Saves level n and loads its scene; its start-up has run when this returns.
    void LoadLevel(int32_t n) {
        PlayerPrefManager::SetLevelID(n);
        runtime().LoadSceneNow(n % 36 + 2);
        Step(3);
    }

    CanvasManager& canvas() { return *CanvasManager::Instance(); }

    // Presses the topmost control of that name; false when none is shown and interactable.
    bool Press(const std::string& name) {
        const auto control = EventSystem::FindControl(name);
        if (!control || !control->interactable) return false;
        Click(control->screenRect.center());
        return true;
    }
    // Whether a control of that name is on screen and takes taps.
    static bool Pressable(const std::string& name) {
        const auto control = EventSystem::FindControl(name);
        return control && control->interactable;
    }
    static bool Active(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
};

}  // namespace engine::testing
