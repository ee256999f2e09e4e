/*
 * Runs particle systems through simulated time and checks when they emit, when their particles die
 * and how play, stop and clear spread to child systems. Each test configures its systems through
 * MakeSystem, steps the world, then reads counts and flags. Playing, emitting and being alive are
 * separate states: a system may have stopped emitting, or even playing, while its last particles
 * live on.
 */
#include "render_fixture.h"

namespace engine {
namespace {

using testing::RenderTest;

class ParticleSystemTest : public RenderTest {
  protected:
    // Built like a scene, so the settings are in place before the system wakes.
    ParticleSystem& MakeSystem(const std::function<void(ParticleSystem&)>& setup,
                               Transform* parent = nullptr) {
        // Waking is held back between these two calls. Outside a build AddComponent wakes the
        // component at once, and play on awake would run with default settings.
        runtime().BeginBuild();
        auto& ps = Make("fx", parent).AddComponent<ParticleSystem>();
        setup(ps);
        runtime().EndBuild();
        return ps;
    }
};

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsOnceItsLastParticleDies) {
    ParticleSystem& ps = MakeSystem([](ParticleSystem& p) {
        p.SetLoop(false);
        p.SetDuration(1);
        p.SetStartLifetime(0.5f);
        p.SetRateOverTime(20);
    });
    EXPECT_TRUE(ps.isPlaying()) << "plays on awake";
    // At 20 a second with 0.5 s of life about 10 particles are alive at a time, so the bound of 5
    // leaves room for rounding.
    StepSeconds(0.9);
    EXPECT_TRUE(ps.isEmitting());
    EXPECT_GT(ps.particleCount(), 5);
    // At 1.2 s the particles born after 0.7 s are still alive, which keeps the system playing.
    StepSeconds(0.3);  // past the duration: no more emission, the last particles still live
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_GT(ps.particleCount(), 0);
    StepSeconds(0.35);  // duration + lifetime have passed
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());

    ps.Play();  // starts over
    EXPECT_TRUE(ps.isPlaying());
    Step();
    EXPECT_GT(ps.time(), 0);
}

TEST_F(ParticleSystemTest, ALoopingSystemKeepsPlayingAndRepeatsItsBurst) {
    ParticleSystem& ps = MakeSystem([](ParticleSystem& p) {
        p.SetDuration(0.5f);
        p.SetStartLifetime(0.2f);
        p.SetBurst(12);
    });
    Step();
    EXPECT_EQ(ps.particleCount(), 12);
    // About 0.32 s have run, more than the 0.2 s lifetime but less than the 0.5 s cycle.
    StepSeconds(0.3);
    EXPECT_EQ(ps.particleCount(), 0) << "the burst died";
    // Now at about 0.57 s: the second burst is some 0.07 s old and still whole.
    StepSeconds(0.25);  // past 0.5 s: the next cycle's burst
    EXPECT_EQ(ps.particleCount(), 12);
    StepSeconds(5);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, ParticlesMoveOutFromTheEmitterAndASeedReplaysThem) {
    const auto setup = [](ParticleSystem& p) {
        p.SetRandomSeed(7);
        p.SetBurst(20);
        p.SetStartSpeed({2, 4});
        p.SetStartLifetime(10);
        p.SetShape(ParticleShape::Sphere);
    };
    ParticleSystem& a = MakeSystem(setup);
    ParticleSystem& b = MakeSystem(setup);
    // Both are moved before the first Step, which emits the burst; the distances below are
    // measured from this point.
    a.transform().SetPosition({1, 2, 3});
    b.transform().SetPosition({1, 2, 3});
    // Particles do not travel in the frame that emits them. Speeds of 2 to 4 over the next 0.5 s
    // then give distances of 1 to 2; one extra frame could add 4/60, far beyond the tolerance.
    Step();
    StepSeconds(0.5);
    ASSERT_EQ(a.particleCount(), 20);
    ASSERT_EQ(b.particleCount(), 20);
    bool spread = false;
    for (int i = 0; i < 20; ++i) {
        const Particle& p = a.particles()[static_cast<size_t>(i)];
        const float d = glm::distance(p.position, Vector3(1, 2, 3));
        EXPECT_GE(d, 2 * 0.5f - 1e-3f);
        EXPECT_LE(d, 4 * 0.5f + 1e-3f);
        // Exact equality is meant: same seed, same settings and same frames must give the same
        // positions, particle by particle.
        EXPECT_EQ(p.position, b.particles()[static_cast<size_t>(i)].position);
        spread = spread || glm::distance(p.position, a.particles()[0].position) > 0.5f;
    }
    EXPECT_TRUE(spread) << "directions differ";
}

TEST_F(ParticleSystemTest, StopClearAndChildren) {
    ParticleSystem& parent = MakeSystem([](ParticleSystem& p) {
        p.SetPlayOnAwake(false);
        p.SetBurst(5);
    });
    ParticleSystem& child = MakeSystem(
        [](ParticleSystem& p) {
            p.SetPlayOnAwake(false);
            p.SetBurst(3);
        },
        &parent.transform());
    EXPECT_FALSE(parent.isPlaying());
    Step();
    EXPECT_EQ(parent.particleCount(), 0);

    // Play without arguments reaches the child system as well, and so does Stop below.
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    Step();
    EXPECT_EQ(child.particleCount(), 3);

    parent.Stop();  // stops at once; particles finish their lives
    EXPECT_FALSE(parent.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    EXPECT_EQ(parent.particleCount(), 5);
    EXPECT_TRUE(parent.IsAlive());

    // False keeps the call to this system alone, so the child still has its 3 particles; true in
    // the Stop below includes the child.
    parent.Clear(false);
    EXPECT_EQ(parent.particleCount(), 0);
    EXPECT_EQ(child.particleCount(), 3);
    parent.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child.particleCount(), 0);

    // Deactivated systems are not listed and lose their particles.
    parent.Play();
    Step();
    EXPECT_EQ(RenderWorld::Current().particleSystems().size(), 2u);
    // Only the parent is switched off, yet the child leaves the list too, being inactive in the
    // hierarchy.
    parent.gameObject().SetActive(false);
    EXPECT_TRUE(RenderWorld::Current().particleSystems().empty());
    EXPECT_EQ(child.particleCount(), 0);
}

}  // namespace
}  // namespace engine
