/*
 * Simulates particles on the CPU, drawing each one's direction, offset and colour from a seeded
 * generator. Restart rewinds the cycle, and Advance then ages and moves the live particles before
 * emitting what the elapsed part of the cycle owes. EmitSpan turns a stretch of cycle time into
 * counts, and EmitOne makes the particles up to maxParticles_. Play, Stop and Clear act on one
 * system or on the whole object tree below it.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render_world.h"
#include "platform/runtime/transform.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void ParticleSystem::SetBurst(int32_t count) {
    rateOverTime_ = 0;
    bursts_ = {ParticleBurst{0, count}};
    ReserveForCycle();
}

float ParticleSystem::NextFloat() {
    // splitmix64: tiny, fast, and the same everywhere.
    rng_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = rng_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

namespace {

// Every particle system on `go` and under it, inactive ones included, in hierarchy order,
// without building a list (effects are played on every hit).
template <class Visit>
void ForEachInTree(const GameObject& go, Visit& visit) {
    go.ForEachComponent<ParticleSystem>(visit);
    for (Transform* child : go.transform().children())
        ForEachInTree(child->gameObject(), visit);
}

}  // namespace

void ParticleSystem::Restart() {
    time_ = 0;
    emitDebt_ = 0;
    // Reseeding makes each restart replay the same random sequence; a seed_ of 0 selects the one
    // taken in Awake. Particles still alive are kept.
    rng_ = seed_ != 0 ? seed_ : autoSeed_;
    playing_ = emitting_ = true;
    ReserveForCycle();
}

// Estimates the peak number alive: a rate of 10 with lifetimes up to 2 and one burst of 5 gives
// 26. This only sizes the storage; EmitOne enforces the limit.
void ParticleSystem::ReserveForCycle() {
    float most = rateOverTime_ * std::max(startLifetime_.min, startLifetime_.max) + 1;
    for (const ParticleBurst& b : bursts_)
        most += static_cast<float>(std::max(0, b.count));
    particles_.reserve(static_cast<size_t>(std::min(most, static_cast<float>(maxParticles_))));
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        if (!playing_) Restart();
        return;
    }
    // Passing false is essential: the walk includes this object, so true would recurse without
    // end.
    auto play = [](ParticleSystem* ps) { ps->Play(false); };
    ForEachInTree(gameObject(), play);
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    if (!withChildren) {
        playing_ = emitting_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
        return;
    }
    auto stop = [behavior](ParticleSystem* ps) { ps->Stop(false, behavior); };
    ForEachInTree(gameObject(), stop);
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        particles_.clear();
        return;
    }
    auto clear = [](ParticleSystem* ps) { ps->Clear(false); };
    ForEachInTree(gameObject(), clear);
}

void ParticleSystem::Emit(int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int32_t>(particles_.size()) >= maxParticles_) return;
    Vector3 dir;
    const float phi = kTwoPi * NextFloat();
    if (shape_ == ParticleShape::Cone) {
        const float cosMax = std::cos(shapeAngle_ * math::kDeg2Rad);
        // Uniform in the cosine, which spreads directions evenly over the cap around local +y. At
        // 60 degrees cosT runs from 1 down to 0.5.
        const float cosT = 1 - (1 - cosMax) * NextFloat();
        const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
        dir = {sinT * std::cos(phi), cosT, sinT * std::sin(phi)};
    } else {
        float y = 2 * NextFloat() - 1;
        if (shape_ == ParticleShape::Hemisphere) y = std::fabs(y);
        const float r = std::sqrt(std::max(0.0f, 1 - y * y));
        dir = {r * std::cos(phi), y, r * std::sin(phi)};
    }
    Vector3 offset{0, 0, 0};
    if (shapeRadius_ > 0) {
        if (shape_ == ParticleShape::Cone) {
            // The square root keeps the disc evenly filled; without it particles would crowd the
            // centre.
            const float r = shapeRadius_ * std::sqrt(NextFloat());
            const float a = kTwoPi * NextFloat();
            offset = {r * std::cos(a), 0, r * std::sin(a)};
        } else {
            offset = dir * (shapeRadius_ * NextFloat());
        }
    }
    const Transform& t = transform();
    const Quaternion rotation = t.rotation();
    Particle p;
    // The transform is applied only at birth, so later movement of the object does not carry
    // particles along.
    p.position = t.position() + rotation * offset;
    p.velocity = rotation * dir * Draw(startSpeed_);
    p.color = Lerp(startColorA_, startColorB_, NextFloat());
    p.size = Draw(startSize_);
    p.lifetime = Draw(startLifetime_);
    particles_.push_back(p);
}

void ParticleSystem::EmitSpan(float from, float to) {
    if (to <= from) return;
    emitDebt_ += rateOverTime_ * (to - from);
    const float whole = std::floor(emitDebt_);
    // The fraction carries over: 2.5 owed emits 2 and leaves 0.5 for the next span.
    emitDebt_ -= whole;
    Emit(static_cast<int32_t>(whole));
    for (const ParticleBurst& b : bursts_) {
        // Half-open, so a burst on the boundary between two spans fires once.
        if (b.time >= from && b.time < to) Emit(b.count);
    }
}

void ParticleSystem::Advance(float deltaTime) {
    const float fall = kGravity * gravityModifier_ * deltaTime;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so i stays put to check it too. Order is not
            // preserved.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity.y -= fall;
        p.position += p.velocity * deltaTime;
        ++i;
    }
    float remaining = deltaTime;
    // A step may cross the cycle's end: with duration 1 and time 0.9, a looping step of 0.3 emits
    // 0.9 to 1, then 0 to 0.2.
    while (emitting_ && remaining > 0) {
        const float left = std::max(0.0f, duration_ - time_);
        if (remaining < left) {
            EmitSpan(time_, time_ + remaining);
            time_ += remaining;
            break;
        }
        EmitSpan(time_, duration_);
        remaining -= left;
        time_ = duration_;
        if (!loop_) {
            emitting_ = false;
        } else {
            time_ = 0;
        }
    }
    // A finished one-shot counts as playing until its last particle dies, so Play does nothing
    // before then.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Awake() {
    autoSeed_ = RenderWorld::Current().NextParticleSeed();
}

void ParticleSystem::OnEnable() {
    RenderWorld::Current().Add(*this);
    if (playOnAwake_) Play(false);
}

void ParticleSystem::OnDisable() {
    RenderWorld::Current().Remove(*this);
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

}  // namespace engine
