// One steady frame of a real level scene in a duel: the fighter and the enemy face each other
// between attacks (the enemy is told to wait), the HUD, the cameras, the models' animations
// and the UI all running as they do in play.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "combat/enemy_controller.h"
#include "combat/game_manager.h"
#include "core/player_pref_manager.h"
#include "platform/engine.h"
#include "platform/runtime/headless_driver.h"
#include "platform/services/services.h"
#include "platform/store/memory_key_value_store.h"
#include "platform/store/prefs.h"
#include "platform/ui/event_system.h"
#include "scenes/scene_registry.h"
#include "services/ads_manager.h"
#include "services/global_data_manager.h"

namespace {

using namespace engine;

class Duel {
  public:
    Duel() : driver_(runtime_, 60) {
        Prefs::SetStore(&store_);
        Services::Get().InstallLocal({});
        scenes::RegisterScenes(runtime_);
        GameObject& keep = GameObject::Create("Services");
        keep.AddComponent<AdsManager>();
        keep.AddComponent<GlobalDataManager>().SetIsTestGame(true);
        PlayerPrefManager::SetTutorialControlCompleted(true);
        PlayerPrefManager::SetTutorialHybridCompleted(true);
        PlayerPrefManager::SetTutorialZooCompleted(true);
        PlayerPrefManager::SetCheckRateSuccess(true);
        PlayerPrefManager::SetLevelID(1);
        runtime_.LoadSceneNow(3);
        driver_.RunFrames(3);
    }
    ~Duel() { Prefs::SetStore(nullptr); }

    // Presses start and plays until the first enemy is in play; then holds its attacks off.
    // False (with the reason) when the level does not get there.
    bool StartFight(const char** why) {
        const auto start = EventSystem::FindControl("StartPanel");
        if (!start) return *why = "no start panel", false;
        runtime_.input().PointerDown(start->screenRect.center());
        driver_.RunFrames(1);
        runtime_.input().PointerUp(start->screenRect.center());
        for (int i = 0; i < 60 * 20; ++i) {
            driver_.RunFrames(1);
            GameManager* gm = GameManager::Instance();
            EnemyController* enemy = gm ? gm->CurrentEnemy() : nullptr;
            if (enemy && enemy->IsPlay()) {
                if (!gm->IsDuel()) return *why = "the level is not a duel", false;
                enemy->CharacterInfo().IsRandomDeltaTimeAttack = false;
                enemy->CharacterInfo().DeltaTimeAttack = 1e9f;
                driver_.RunFrames(120);  // whatever started with the fight settles
                return true;
            }
        }
        return *why = "the enemy never came into play", false;
    }
    void Frame() { driver_.RunFrames(1); }

  private:
    Runtime runtime_;
    HeadlessDriver driver_;
    MemoryKeyValueStore store_;
};

void BM_Level_DuelFrame(benchmark::State& state) {
    Duel duel;
    const char* why = "";
    if (!duel.StartFight(&why)) {
        state.SkipWithError(why);
        return;
    }
    const bench::AllocationMeter allocations;
    for (auto _ : state)
        duel.Frame();
    allocations.Report(state);
}
BENCHMARK(BM_Level_DuelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
