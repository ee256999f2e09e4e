// A level's scene (the first one unless told) as a player past every tutorial meets it, with
// the service objects of boot (ads in test mode), on a headless runtime stepped at 60 frames a
// second.
#pragma once

#include "core/player_pref_manager.h"
#include "platform/engine.h"
#include "platform/runtime/headless_driver.h"
#include "platform/services/services.h"
#include "platform/store/memory_key_value_store.h"
#include "platform/store/prefs.h"
#include "scenes/scene_registry.h"
#include "services/ads_manager.h"
#include "services/global_data_manager.h"

namespace bench {

class LevelScene {
  public:
    explicit LevelScene(int32_t level = 1) : driver_(runtime_, 60) {
        using namespace engine;
        Prefs::SetStore(&store_);
        Services::Get().InstallLocal({});
        scenes::RegisterScenes(runtime_);
        GameObject& keep = GameObject::Create("Services");
        keep.AddComponent<AdsManager>();
        keep.AddComponent<GlobalDataManager>().SetIsTestGame(true);
        PlayerPrefManager::SetTutorialControlCompleted(true);
        PlayerPrefManager::SetTutorialHybridCompleted(true);
        PlayerPrefManager::SetTutorialZooCompleted(true);
        PlayerPrefManager::SetIsTutNewControlCompleted(true);
        PlayerPrefManager::SetCheckRateSuccess(true);  // no rating prompt over the scene
        Load(level);
    }
    // The scene of `level`, loaded afresh and past its first frames.
    void Load(int32_t level) {
        PlayerPrefManager::SetLevelID(level);
        runtime_.LoadSceneNow(level % 36 + 2);
        driver_.RunFrames(3);
    }
    ~LevelScene() { engine::Prefs::SetStore(nullptr); }
    LevelScene(const LevelScene&) = delete;
    LevelScene& operator=(const LevelScene&) = delete;

    engine::Runtime& runtime() { return runtime_; }
    void Frames(int count) { driver_.RunFrames(count); }

  private:
    engine::Runtime runtime_;
    engine::HeadlessDriver driver_;
    engine::MemoryKeyValueStore store_;
};

}  // namespace bench
