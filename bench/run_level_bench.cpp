// One steady frame of a run level in full play: the fighter runs through the generated map
// (forward run, track planes, the map's pass checks taking enemies and obstacles from the pool
// and retiring them, contacts with the crowd and the obstacles, ragdolls and bursting pieces
// under physics, the HUD). The fighter cannot die, so it runs into whatever stands in its
// lane. When a run is won the level is loaded again, outside the timing and the count.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "core/player_pref_manager.h"
#include "platform/engine.h"
#include "platform/runtime/headless_driver.h"
#include "platform/services/services.h"
#include "platform/store/memory_key_value_store.h"
#include "platform/store/prefs.h"
#include "scenes/scene_registry.h"
#include "services/ads_manager.h"
#include "services/global_data_manager.h"

namespace {

using namespace engine;

class RunLevel {
  public:
    RunLevel() : driver_(runtime_, 60) {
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
        PlayerPrefManager::SetCheckRateSuccess(true);
        Start();
    }
    ~RunLevel() { Prefs::SetStore(nullptr); }
    // A fresh run of level 2, started, past its first two seconds.
    void Start() {
        PlayerPrefManager::SetLevelID(2);
        runtime_.LoadSceneNow(4);
        driver_.RunFrames(3);
        GameManager::Instance()->GameStart();
        GameManager::Instance()->PlayerCtrl()->CharacterInfo().HP = 1 << 30;
        driver_.RunFrames(120);
    }
    bool Running() const { return !GameManager::Instance()->IsEndGame(); }
    void Frame() { driver_.RunFrames(1); }

  private:
    Runtime runtime_;
    HeadlessDriver driver_;
    MemoryKeyValueStore store_;
};

void BM_Level_RunFrame(benchmark::State& state) {
    RunLevel level;
    uint64_t allocations = 0;
    for (auto _ : state) {
        if (!level.Running()) {
            state.PauseTiming();
            level.Start();
            state.ResumeTiming();
        }
        const uint64_t before = bench::AllocationCount();
        level.Frame();
        allocations += bench::AllocationCount() - before;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
}
BENCHMARK(BM_Level_RunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
