// One steady frame of a run level in full play: the fighter runs through the generated map
// (forward run, track planes, the map's pass checks taking enemies and obstacles from the pool
// and retiring them, contacts with the crowd and the obstacles, ragdolls and bursting pieces
// under physics, the HUD). The fighter cannot die, so it runs into whatever stands in its
// lane. When a run is won the level is loaded again, outside the timing and the count. The
// frame that wins is no steady frame (the win panel builds its reward preview, the level's
// end is logged): its allocations are reported apart, per run, as "allocs/run end".
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "level_scene.h"

namespace {

class RunLevel {
  public:
    RunLevel() : scene_(2) { Start(); }
    // A fresh run of level 2, started, past its first two seconds.
    void Start() {
        scene_.Load(2);
        GameManager::Instance()->GameStart();
        GameManager::Instance()->PlayerCtrl()->CharacterInfo().HP = 1 << 30;
        scene_.Frames(120);
    }
    bool Running() const { return !GameManager::Instance()->IsEndGame(); }
    void Frame() { scene_.Frames(1); }

  private:
    bench::LevelScene scene_;
};

void BM_Level_RunFrame(benchmark::State& state) {
    RunLevel level;
    uint64_t allocations = 0;
    uint64_t endAllocations = 0;
    int64_t ends = 0;
    for (auto _ : state) {
        if (!level.Running()) {
            state.PauseTiming();
            level.Start();
            state.ResumeTiming();
        }
        const uint64_t before = bench::AllocationCount();
        level.Frame();
        const uint64_t made = bench::AllocationCount() - before;
        if (level.Running()) {
            allocations += made;
        } else {
            endAllocations += made;
            ++ends;
        }
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
    state.counters["allocs/run end"] =
        ends > 0 ? static_cast<double>(endAllocations) / static_cast<double>(ends) : 0;
}
BENCHMARK(BM_Level_RunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
