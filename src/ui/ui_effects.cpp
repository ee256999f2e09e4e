/*
 * Computes scale and position offsets from a stored rest pose rather than from the last frame's
 * result, so errors don't add up over time. UiPopController builds and caches the animator
 * controllers that can drive UiStatePop.
 */
#include "ui/ui_effects.h"

#include <cmath>
#include <map>
#include <numbers>

#include "platform/tween/tween.h"

namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;
}

void UiPulse::Update() {
    const float t = static_cast<float>(engine::Time::unscaledTime());
    const float k = 1 + amplitude * std::sin(kTau * t / period);
    transform().SetLocalScale(base_ * k);
}

void UiFloat::OnEnable() {
    // The rest position is taken once. Taken again after being disabled in mid-swing, it would
    // shift the whole motion.
    if (!captured_) {
        start_ = transform().localPosition();
        captured_ = true;
    }
    t_ = 0;
}

void UiFloat::Update() {
    t_ += engine::Time::unscaledDeltaTime();
    // Runs from 0 to 1 and back, starting at rest: with a period of 1.2, k is 1 at 0.6 seconds.
    const float k = 0.5f - 0.5f * std::cos(kTau * t_ / period);
    transform().SetLocalPosition(start_ + engine::Vector3(direction * k, 0));
}

void UiStatePop::LateUpdate() {
    engine::Animator* a = animator.get();
    float k = 1;
    if (a && a->currentStateName() == state) {
        const float t = a->normalizedTime();
        // Half a sine wave: 1.35 times the base scale at t = 0.5 with the default amplitude, and
        // back to the base at the end.
        if (t < 1) k = 1 + amplitude * std::sin(std::numbers::pi_v<float> * t);
    }
    transform().SetLocalScale(base_ * k);
}

void UiPopIn::OnEnable() {
    engine::Transform& t = transform();
    t.SetLocalScale({from, from, from});
    engine::Tween::Scale(t, 1.0f, duration).SetEase(engine::Ease::OutBack).SetUpdate(true);
}

std::shared_ptr<const engine::AnimatorController> UiPopController(const std::string& state,
                                                                  float length) {
    static std::map<std::string, std::shared_ptr<const engine::AnimatorController>> made;
    // Equal state and length share one controller.
    const std::string key = state + "/" + std::to_string(length);
    auto it = made.find(key);
    if (it != made.end()) return it->second;
    auto c = std::make_shared<engine::AnimatorController>("UiPop");
    c->AddState(state, length, false).AddState("Rest", 1, true);
    c->AddTransition(state, "Rest", {}, 1.0f);
    made[key] = c;
    return c;
}
