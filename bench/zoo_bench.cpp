// The zoo scene with every animal owned and every plot unlocked: one headless frame (34
// walking or standing figures on their nav agents, five plots with their pinned controls, the
// chest's minute routine), with its heap allocations per frame.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"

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

void ZooFrame(benchmark::State& state, int32_t animals) {
    Runtime runtime;
    HeadlessDriver driver(runtime, 60);
    MemoryKeyValueStore store;
    Prefs::SetStore(&store);
    Services::Get().InstallLocal({});
    scenes::RegisterScenes(runtime);
    GameObject& keep = GameObject::Create("Services");
    keep.AddComponent<AdsManager>();
    keep.AddComponent<GlobalDataManager>().SetIsTestGame(true);
    PlayerPrefManager::SetIsTutLandCompleted(true);
    for (int32_t id = 0; id < 5; ++id)
        PlayerPrefManager::SetLandLevel(id, 3);
    for (int32_t id = 0; id < animals; ++id)
        PlayerPrefManager::SetUnlockChar(id, true);
    runtime.LoadSceneNow(1);
    // Past the opening: the camera's move to the first plot (up to 2 s) ends by showing the
    // plot's panel, a one-off; so does the chest's first write of its minute into a new save.
    driver.RunFrames(180);
    const bench::AllocationMeter allocations;
    for (auto _ : state)
        driver.RunFrames(1);
    allocations.Report(state);
    Prefs::SetStore(nullptr);
}
void BM_Zoo_Frame(benchmark::State& state) {
    ZooFrame(state, 34);
}
BENCHMARK(BM_Zoo_Frame)->Unit(benchmark::kMicrosecond);

// The same zoo with no animal: what the figures cost.
void BM_Zoo_FrameWithoutAnimals(benchmark::State& state) {
    ZooFrame(state, 0);
}
BENCHMARK(BM_Zoo_FrameWithoutAnimals)->Unit(benchmark::kMicrosecond);

}  // namespace
