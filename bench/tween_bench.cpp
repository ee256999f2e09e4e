#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <vector>

#include "alloc_counter.h"
#include "platform/engine.h"
#include "platform/tween/tween.h"

namespace {

using namespace engine;

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60;

// One runtime frame with 10,000 float tweens running (default ease, OutQuad), each writing
// its own float through a setter.
void BM_Tween_Float10000(benchmark::State& state) {
    Runtime runtime;
    std::vector<float> values(kTweens, 0.0f);
    for (float& v : values) {
        Tween::To([p = &v] { return *p; }, [p = &v](float f) { *p = f; }, 1.0f, 1e6f);
    }
    runtime.Step(kFrame);  // every tween starts
    const bench::AllocationMeter allocations;
    for (auto _ : state) {
        runtime.Step(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    allocations.Report(state);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tween_Float10000);

// The same on tweeny: 10,000 float tweens with quadratic-out easing, stepped one frame
// (16 ms) each, the values written to the same kind of array.
void BM_Tweeny_Float10000(benchmark::State& state) {
    std::vector<float> values(kTweens, 0.0f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        tweens.push_back(
            tweeny::from(0.0f).to(1.0f).during(1000000000).via(tweeny::easing::quadraticOut));
    }
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i)
            values[i] = tweens[i].step(16);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tweeny_Float10000);

struct Owner {
    int completions = 0;
};

// Steady churn: every frame 100 transform tweens of two frames start (each with an
// OnComplete holding two pointers), plus 10 sequences of two tweens and a callback, as
// many ending. Reports heap allocations per frame.
void BM_Tween_Churn100(benchmark::State& state) {
    Runtime runtime;
    Owner owner;
    int* extra = &owner.completions;
    std::vector<Transform*> bodies;
    for (int i = 0; i < 100; ++i)
        bodies.push_back(&GameObject::Create("body").transform());
    auto frame = [&] {
        for (Transform* t : bodies) {
            Tween::MoveX(*t, 1, 2 * kFrame).OnComplete([o = &owner, extra] {
                ++o->completions;
                (void)extra;
            });
        }
        for (int i = 0; i < 10; ++i) {
            Transform& t = *bodies[i];
            Sequence::Make(t)
                .Append(Tween::MoveY(t, 1, kFrame))
                .Join(Tween::Scale(t, 2, kFrame))
                .AppendCallback([o = &owner] { ++o->completions; });
        }
        runtime.Step(kFrame);
    };
    for (int i = 0; i < 10; ++i)
        frame();  // the pool grows to its working size
    const bench::AllocationMeter allocations;
    for (auto _ : state)
        frame();
    allocations.Report(state);
    state.counters["slots"] = static_cast<double>(TweenSystem::Current().slotCount());
}
BENCHMARK(BM_Tween_Churn100);

}  // namespace
