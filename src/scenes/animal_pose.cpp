/*
 * Turns an Animator's state name and normalized time into offsets for separate body parts.
 * AnimalPose stores the rest pose once, and its LateUpdate writes rest plus offset, so no error
 * builds up from frame to frame. DoorPose works differently: it keeps a running angle and steps it
 * toward a target.
 */
#include "scenes/animal_pose.h"

#include <cmath>
#include <numbers>

namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;
}

// The stored poses default to zero offsets, so if parts are assigned after the component wakes
// this has to be called again, or the body and head would be posed around the parent's origin.
void AnimalPose::CaptureRest() {
    if (body) bodyRest_ = body->localPosition();
    if (head) headRest_ = head->localPosition();
    if (tail) tailRest_ = tail->localRotation();
}

void AnimalPose::LateUpdate() {
    engine::Animator* a = animator.get();
    if (!a || !a->enabled() || !a->isActiveAndEnabled()) return;
    const std::string& state = a->currentStateName();
    const float t = a->normalizedTime();
    const float frac = t - std::floor(t);
    const bool biped = legs.size() == 2;

    float legSwing = 0, bob = 0, lunge = 0, wag = 0, armSwing = 0, frontLift = 0, breathe = 0;
    if (state == "Run") {
        const float phase = kTau * frac;
        legSwing = 38 * std::sin(phase);
        armSwing = -30 * std::sin(phase);
        bob = 0.06f * std::abs(std::sin(phase));
        wag = 18 * std::sin(phase);
    } else if (state == "Attack") {
        // The clamp plays the strike once: k rises from 0 to 1 at t = 0.5 (front legs at -55
        // degrees) and is back at 0 from t = 1 on, however long the state lasts.
        const float k = std::sin(std::numbers::pi_v<float> * std::min(1.0f, t));
        lunge = 0.28f * k;
        frontLift = -55 * k;
        armSwing = -80 * k;
        wag = 25 * k;
    } else {
        const float phase = kTau * frac;
        breathe = 0.025f * std::sin(phase);
        wag = 12 * std::sin(phase);
    }

    if (body) body->SetLocalPosition(bodyRest_ + engine::Vector3(0, bob + breathe, 0));
    if (head) head->SetLocalPosition(headRest_ + engine::Vector3(0, bob + 2 * breathe, lunge));
    if (tail) tail->SetLocalRotation(engine::math::Euler({0, wag, 0}) * tailRest_);
    for (size_t i = 0; i < legs.size(); ++i) {
        if (!legs[i]) continue;
        // Diagonal pairs step together on four legs; two legs alternate.
        const bool flip = biped ? (i % 2 == 1) : (i == 1 || i == 2);
        float angle = flip ? -legSwing : legSwing;
        if (!biped && i < 2) angle += frontLift;
        legs[i]->SetLocalEulerAngles({angle, 0, 0});
    }
    for (size_t i = 0; i < arms.size(); ++i) {
        if (!arms[i]) continue;
        const float angle = (i % 2 == 1 && state == "Run") ? -armSwing : armSwing;
        arms[i]->SetLocalEulerAngles({angle, 0, i == 0 ? -8.0f : 8.0f});
    }
}

void DoorPose::LateUpdate() {
    const bool open = animator && animator->currentStateName() == "Open";
    const float target = open ? openAngle : 0;
    const float step = speed * engine::Time::deltaTime();
    // The min and max stop the wing exactly on the target, so it can't jitter around it. At the
    // default speed the full 105 degrees take about 0.44 seconds.
    if (angle_ < target) angle_ = std::min(target, angle_ + step);
    if (angle_ > target) angle_ = std::max(target, angle_ - step);
    if (left) left->SetLocalEulerAngles({0, -angle_, 0});
    if (right) right->SetLocalEulerAngles({0, angle_, 0});
}
