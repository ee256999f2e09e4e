#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"

namespace {

using namespace engine;

class EnterCounter : public Component {
  public:
    explicit EnterCounter(int64_t* count) : count_(count) {}

  protected:
    void OnTriggerEnter(Collider&) override { ++*count_; }
    bool WantsUpdate() const override { return false; }

  private:
    int64_t* count_;
};

// One physics frame of trigger detection over 200 moving colliders: half triggers, half
// solid; half spheres, half turned boxes; spread over 40 x 40 m and each circling its own
// spot, so pairs keep meeting and parting. Every object listens for contacts. With `depth`,
// each collider sits that many links below the object that moves (as an animal's body parts
// sit below its root), so every frame's shapes come from walks up the hierarchy.
void RunContacts200(benchmark::State& state, int depth) {
    constexpr int kCount = 200;
    Runtime runtime;
    Random::InitState(7);
    int64_t entered = 0;
    struct Mover {
        Transform* transform;
        Vector3 home;
        float radius, speed, phase;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < kCount; ++i) {
        auto& go = GameObject::Create("c");
        const Vector3 home(Random::Range(-20.0f, 20.0f), Random::Range(0.0f, 2.0f),
                           Random::Range(-20.0f, 20.0f));
        go.transform().SetPosition(home);
        go.transform().SetEulerAngles({0, Random::Range(0.0f, 360.0f), 0});
        GameObject* part = &go;
        for (int d = 0; d < depth; ++d) {
            part = &GameObject::Create("part", &part->transform());
            part->transform().SetLocalPosition({0, 0.1f, 0});
            part->transform().SetLocalEulerAngles({0, 15, 0});
        }
        Collider& c = i % 2 == 0 ? static_cast<Collider&>(part->AddComponent<SphereCollider>(0.5f))
                                 : part->AddComponent<BoxCollider>(Vector3(1, 1, 1));
        c.SetIsTrigger(i % 4 < 2);
        part->AddComponent<EnterCounter>(&entered);
        movers.push_back({&go.transform(), home, Random::Range(1.0f, 3.0f),
                          Random::Range(0.5f, 2.0f), Random::Range(0.0f, 6.28f)});
    }
    PhysicsSystem& physics = runtime.GetSystem<PhysicsSystem>();
    float t = 0;
    auto frame = [&] {
        t += 1.0f / 60;
        for (const Mover& m : movers) {
            const float a = m.phase + m.speed * t;
            m.transform->SetPosition(m.home + Vector3(std::cos(a), 0, std::sin(a)) * m.radius);
        }
        physics.UpdateContacts();
    };
    for (int i = 0; i < 600; ++i)
        frame();  // warm the scratch buffers
    entered = 0;
    int64_t overlaps = 0;
    for (auto _ : state) {
        frame();
        overlaps += static_cast<int64_t>(physics.overlapCount());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["overlaps/frame"] =
        benchmark::Counter(static_cast<double>(overlaps), benchmark::Counter::kAvgIterations);
    state.counters["enters/frame"] =
        benchmark::Counter(static_cast<double>(entered), benchmark::Counter::kAvgIterations);
}
void BM_Contacts_200(benchmark::State& state) {
    RunContacts200(state, 0);
}
BENCHMARK(BM_Contacts_200);

void BM_Contacts_200Nested4(benchmark::State& state) {
    RunContacts200(state, 4);
}
BENCHMARK(BM_Contacts_200Nested4);

}  // namespace
