// ParticleSystem: emits simple particles for the front end to draw as camera-facing sprites.
// While playing it emits rateOverTime particles a second plus its bursts, for `duration`
// seconds; a looping system starts over, a non-looping one stops emitting and stops playing
// once its last particle has died (at most duration + the longest lifetime after Play).
// Particles start at the object's position (within shapeRadius), move in world space along a
// random direction of the shape (Cone: around the object's up; Hemisphere: the upper half;
// Sphere: anywhere) at the start speed, fall with gravityModifier, and die after their
// lifetime. Randomness comes from the system's own seeded generator, so a seed replays the
// same particles and the game's Random is left alone.
//
// playOnAwake starts the system whenever it becomes live (set it in the build, before the
// object wakes); a system that stops being live stops and loses its particles. Live systems advance
// after tweens and physics, in game time unless useUnscaledTime.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

namespace engine {

// A value drawn between min and max (equal for a constant).
struct MinMaxFloat {
    float min = 0;
    float max = 0;
    MinMaxFloat() = default;
    MinMaxFloat(float value) : min(value), max(value) {}
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int32_t count = 0;
};

enum class ParticleShape { Cone, Hemisphere, Sphere };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
    Vector3 position{0, 0, 0};  // world space
    Vector3 velocity{0, 0, 0};
    Color color;
    float size = 1;
    float age = 0;
    float lifetime = 1;
    // 0 when born, 1 when it dies (for fading).
    float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1; }
};

class ParticleSystem final : public Component {
  public:
    float duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds < 1e-3f ? 1e-3f : seconds; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    MinMaxFloat startLifetime() const { return startLifetime_; }
    void SetStartLifetime(MinMaxFloat seconds) {
        startLifetime_ = seconds;
        ReserveForCycle();
    }
    MinMaxFloat startSpeed() const { return startSpeed_; }
    void SetStartSpeed(MinMaxFloat speed) { startSpeed_ = speed; }
    MinMaxFloat startSize() const { return startSize_; }
    void SetStartSize(MinMaxFloat size) { startSize_ = size; }
    // Each particle takes a colour between the two (the same colour twice for one).
    Color startColor() const { return startColorA_; }
    void SetStartColor(Color color) { startColorA_ = startColorB_ = color; }
    void SetStartColor(Color a, Color b) {
        startColorA_ = a;
        startColorB_ = b;
    }
    float gravityModifier() const { return gravityModifier_; }
    void SetGravityModifier(float modifier) { gravityModifier_ = modifier; }
    int32_t maxParticles() const { return maxParticles_; }
    void SetMaxParticles(int32_t count) {
        maxParticles_ = count < 0 ? 0 : count;
        ReserveForCycle();
    }

    float rateOverTime() const { return rateOverTime_; }
    void SetRateOverTime(float perSecond) {
        rateOverTime_ = perSecond < 0 ? 0 : perSecond;
        ReserveForCycle();
    }
    const std::vector<ParticleBurst>& bursts() const { return bursts_; }
    void SetBursts(std::vector<ParticleBurst> bursts) {
        bursts_ = std::move(bursts);
        ReserveForCycle();
    }
    // One burst at the start of each cycle, no continuous emission.
    void SetBurst(int32_t count);

    ParticleShape shape() const { return shape_; }
    void SetShape(ParticleShape shape) { shape_ = shape; }
    float shapeAngle() const { return shapeAngle_; }  // cone half-angle, degrees
    void SetShapeAngle(float degrees) { shapeAngle_ = degrees; }
    float shapeRadius() const { return shapeRadius_; }
    void SetShapeRadius(float radius) { shapeRadius_ = radius; }

    // 0 takes a seed from the creation order within the runtime.
    uint32_t randomSeed() const { return seed_; }
    void SetRandomSeed(uint32_t seed) { seed_ = seed; }
    bool useUnscaledTime() const { return useUnscaledTime_; }
    void SetUseUnscaledTime(bool unscaled) { useUnscaledTime_ = unscaled; }

    // Play, Stop and Clear act on the particle systems below this one too unless told not.
    // Play starts over when the system is not playing (same seed, same particles).
    void Play(bool withChildren = true);
    // Stops emitting at once; live particles finish their lives unless cleared.
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits count particles now, playing or not.
    void Emit(int32_t count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    int32_t particleCount() const { return static_cast<int32_t>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances by the frame's delta (RenderWorld calls it for live systems).
    void Advance(float deltaTime);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

  private:
    void Restart();
    // Room for the most particles one cycle keeps alive, made when the settings are (while the
    // scene is built), so an effect played in the middle of play does not grow its list.
    void ReserveForCycle();
    void EmitOne();
    void EmitSpan(float from, float to);
    float NextFloat();  // [0, 1)
    float Draw(const MinMaxFloat& range) {
        return range.min + (range.max - range.min) * NextFloat();
    }

    float duration_ = 5;
    bool loop_ = true;
    bool playOnAwake_ = true;
    MinMaxFloat startLifetime_{5};
    MinMaxFloat startSpeed_{5};
    MinMaxFloat startSize_{1};
    Color startColorA_ = Color::White();
    Color startColorB_ = Color::White();
    float gravityModifier_ = 0;
    int32_t maxParticles_ = 1000;
    float rateOverTime_ = 10;
    std::vector<ParticleBurst> bursts_;
    ParticleShape shape_ = ParticleShape::Cone;
    float shapeAngle_ = 25;
    float shapeRadius_ = 0;
    uint32_t seed_ = 0;
    bool useUnscaledTime_ = false;

    uint32_t autoSeed_ = 1;
    uint64_t rng_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitDebt_ = 0;  // fractional particles owed by the rate
    std::vector<Particle> particles_;
};

}  // namespace engine
