// The collection shop of a level scene: switching tabs rewrites the pooled cells (24 plain
// animals, then the 10 hybrids in the first 10 cells with the rest hidden), each switch
// replacing every shown cell's preview model, then one frame to lay them out. No cell is made
// after the first opening.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "level_scene.h"
#include "ui/canvas_manager.h"

namespace {

using namespace engine;

// A level scene with its collection shop open, as the benchmarks below find it.
class OpenShop {
  public:
    OpenShop() {
        CanvasManager::Instance()->ShowHybridshopPanel(true);
        scene_.Frames(2);
    }
    CanvasManager& canvas() { return *CanvasManager::Instance(); }
    void Frame() { scene_.Frames(1); }

  private:
    bench::LevelScene scene_;
};

// Two frames of the scene with the shop open: the baseline of the switch below.
void BM_Shop_TwoFrames(benchmark::State& state) {
    OpenShop shop;
    for (auto _ : state) {
        shop.Frame();
        shop.Frame();
    }
}
BENCHMARK(BM_Shop_TwoFrames)->Unit(benchmark::kMicrosecond);

// One steady frame of the scene with the shop open.
void BM_Shop_Frame(benchmark::State& state) {
    OpenShop shop;
    for (int i = 0; i < 120; ++i)
        shop.Frame();  // the opening's own work (tweens, delayed calls) is over
    const bench::AllocationMeter allocations;
    for (auto _ : state)
        shop.Frame();
    allocations.Report(state);
}
BENCHMARK(BM_Shop_Frame)->Unit(benchmark::kMicrosecond);

// To the hybrids and back, each switch followed by its frame.
void BM_Shop_SwitchTabs(benchmark::State& state) {
    OpenShop shop;
    CanvasManager& canvas = shop.canvas();
    const size_t cells = canvas.listItemChar().size();
    for (auto _ : state) {
        canvas.TabHybrid_Click();
        shop.Frame();
        canvas.TabAnimal_Click();
        shop.Frame();
    }
    if (canvas.listItemChar().size() != cells) state.SkipWithError("the pool grew");
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_Shop_SwitchTabs)->Unit(benchmark::kMicrosecond);

}  // namespace
