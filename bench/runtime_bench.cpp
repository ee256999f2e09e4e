#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/engine.h"

namespace {

using namespace engine;

class EmptyUpdate : public Component {
  protected:
    void Update() override {}
};

class Host : public Component {};

// One frame of 1,000 objects, each with a component whose Update does nothing.
void BM_Frame_EmptyUpdate1000(benchmark::State& state) {
    Runtime runtime;
    for (int i = 0; i < 1000; ++i)
        GameObject::Create("o").AddComponent<EmptyUpdate>();
    runtime.Step(1.0f / 60);  // run the Starts
    const bench::AllocationMeter allocations;
    for (auto _ : state)
        runtime.Step(1.0f / 60);
    allocations.Report(state);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame_EmptyUpdate1000);

// One frame of 10,000 routines that are waiting.
void BM_Routine_Wait10000(benchmark::State& state) {
    Runtime runtime;
    auto& host = GameObject::Create("host").AddComponent<Host>();
    for (int i = 0; i < 10000; ++i) {
        host.StartRoutine([]() -> Routine { co_await WaitForSeconds(1e9f); }());
    }
    for (auto _ : state)
        runtime.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Routine_Wait10000);

}  // namespace
