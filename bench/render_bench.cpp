#include <benchmark/benchmark.h>

#include "platform/audio/audio.h"
#include "platform/engine.h"
#include "platform/render/render.h"

namespace {

using namespace engine;

// One frame of 100 looping particle systems with about 100 live particles each.
void BM_Frame_Particles100x100(benchmark::State& state) {
    Runtime runtime;
    for (int i = 0; i < 100; ++i) {
        auto& ps = GameObject::Create("fx").AddComponent<ParticleSystem>();
        ps.SetRateOverTime(100);
        ps.SetStartLifetime(1);
    }
    for (int i = 0; i < 120; ++i)
        runtime.Step(1.0f / 60);  // reach the steady state
    for (auto _ : state)
        runtime.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 100 * 100);
}
BENCHMARK(BM_Frame_Particles100x100);

// One frame of 200 animators, each with a few transitions to test.
void BM_Frame_Animators200(benchmark::State& state) {
    Runtime runtime;
    auto c = std::make_shared<AnimatorController>("Fighter");
    c->AddState("Idle").AddState("Run").AddState("Attack", 0.5f, false).AddState("Die", 1, false);
    c->AddTrigger("IsAttack").AddBool("IsRun").AddInteger("Hp", 3);
    c->AddTransition("Idle", "Run", {AnimatorCondition::If("IsRun")});
    c->AddTransition("Run", "Idle", {AnimatorCondition::IfNot("IsRun")});
    c->AddAnyStateTransition("Attack", {AnimatorCondition::If("IsAttack")});
    c->AddTransition("Attack", "Idle", {}, 1.0f);
    c->AddAnyStateTransition("Die", {AnimatorCondition::Less("Hp", 1)});
    for (int i = 0; i < 200; ++i)
        GameObject::Create("model").AddComponent<Animator>(c);
    runtime.Step(1.0f / 60);
    for (auto _ : state)
        runtime.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Frame_Animators200);

// Rendering one second of a melody at 44.1 kHz (a front end does this once per clip).
void BM_AudioClip_RenderMelody1s(benchmark::State& state) {
    auto clip = AudioClip::Melody("jingle", {{523, 0.25f}, {659, 0.25f}, {784, 0.5f}});
    std::vector<float> out;
    for (auto _ : state) {
        clip->RenderSamples(44100, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 44100);
}
BENCHMARK(BM_AudioClip_RenderMelody1s);

}  // namespace
