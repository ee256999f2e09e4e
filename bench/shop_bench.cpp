// The collection shop of a level scene: switching tabs rewrites the pooled cells (24 plain
// animals, then the 10 hybrids in the first 10 cells with the rest hidden), each switch
// replacing every shown cell's preview model, then one frame to lay them out. No cell is made
// after the first opening.
#include <benchmark/benchmark.h>

#include "core/player_pref_manager.h"
#include "platform/engine.h"
#include "platform/runtime/headless_driver.h"
#include "platform/services/services.h"
#include "platform/store/memory_key_value_store.h"
#include "platform/store/prefs.h"
#include "scenes/scene_registry.h"
#include "services/ads_manager.h"
#include "services/global_data_manager.h"
#include "ui/canvas_manager.h"

namespace {

using namespace engine;

void BM_Shop_SwitchTabs(benchmark::State& state) {
    Runtime runtime;
    HeadlessDriver driver(runtime, 60);
    MemoryKeyValueStore store;
    Prefs::SetStore(&store);
    Services::Get().InstallLocal({});
    scenes::RegisterScenes(runtime);
    GameObject& keep = GameObject::Create("Services");
    keep.AddComponent<AdsManager>();
    keep.AddComponent<GlobalDataManager>().SetIsTestGame(true);
    PlayerPrefManager::SetTutorialControlCompleted(true);
    PlayerPrefManager::SetTutorialHybridCompleted(true);
    PlayerPrefManager::SetTutorialZooCompleted(true);
    PlayerPrefManager::SetLevelID(1);
    runtime.LoadSceneNow(3);
    driver.RunFrames(3);
    CanvasManager& canvas = *CanvasManager::Instance();
    canvas.ShowHybridshopPanel(true);
    driver.RunFrames(2);
    const size_t cells = canvas.listItemChar().size();
    for (auto _ : state) {
        canvas.TabHybrid_Click();
        driver.RunFrames(1);
        canvas.TabAnimal_Click();
        driver.RunFrames(1);
    }
    if (canvas.listItemChar().size() != cells) state.SkipWithError("the pool grew");
    state.counters["cells"] = static_cast<double>(cells);
    Prefs::SetStore(nullptr);
}
BENCHMARK(BM_Shop_SwitchTabs)->Unit(benchmark::kMicrosecond);

}  // namespace
