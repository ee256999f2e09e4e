// A real level scene: loaded over the last one, and one steady frame of it in a duel (the
// fighter and the enemy face each other between attacks, the enemy told to wait, with the HUD,
// the cameras, the models' animations and the UI all running as they do in play).
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "combat/enemy_controller.h"
#include "combat/game_manager.h"
#include "level_scene.h"
#include "platform/ui/event_system.h"

namespace {

using namespace engine;

class Duel {
  public:
    // Presses start and plays until the first enemy is in play; then holds its attacks off.
    // False (with the reason) when the level does not get there.
    bool StartFight(const char** why) {
        const auto start = EventSystem::FindControl("StartPanel");
        if (!start) return *why = "no start panel", false;
        scene_.runtime().input().PointerDown(start->screenRect.center());
        scene_.Frames(1);
        scene_.runtime().input().PointerUp(start->screenRect.center());
        for (int i = 0; i < 60 * 20; ++i) {
            scene_.Frames(1);
            GameManager* gm = GameManager::Instance();
            EnemyController* enemy = gm ? gm->CurrentEnemy() : nullptr;
            if (enemy && enemy->IsPlay()) {
                if (!gm->IsDuel()) return *why = "the level is not a duel", false;
                enemy->CharacterInfo().IsRandomDeltaTimeAttack = false;
                enemy->CharacterInfo().DeltaTimeAttack = 1e9f;
                scene_.Frames(120);  // whatever started with the fight settles
                return true;
            }
        }
        return *why = "the enemy never came into play", false;
    }
    void Frame() { scene_.Frames(1); }

  private:
    bench::LevelScene scene_;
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

// A level scene loaded afresh over the last one, as the game goes from level to level: the old
// scene torn down and freed, the new one built and woken, and its first three frames.
void BM_Level_SceneLoad(benchmark::State& state) {
    bench::LevelScene scene;
    const bench::AllocationMeter allocations;
    for (auto _ : state)
        scene.Load(1);
    allocations.Report(state);
}
BENCHMARK(BM_Level_SceneLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
