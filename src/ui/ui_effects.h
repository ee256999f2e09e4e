// Small motions that make the canvas feel alive. They only move or scale their own object:
//   UiPulse        breathes in scale for ever (the "tap to play" call, a glowing node);
//   UiFloat        bobs along a direction for ever (the tutorial's hand);
//   UiStatePop     pops in scale while its Animator plays a state (combat effects, the coin
//                  counter's "CoinAni");
//   UiPopIn        grows in from a smaller scale each time it is shown (panels).
// They run on real time, so menus shown while the game stands still move too, except
// UiStatePop, which follows its animator.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/render/animator.h"

class UiPulse : public engine::Component {
  public:
    float amplitude = 0.06f;
    float period = 1.2f;

  protected:
    void Awake() override { base_ = transform().localScale(); }
    void Update() override;

  private:
    engine::Vector3 base_{1, 1, 1};
};

class UiFloat : public engine::Component {
  public:
    engine::Vector2 direction{0, 1};  // canvas units at the far end
    float period = 1.2f;

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    engine::Vector3 start_{0, 0, 0};
    bool captured_ = false;
    float t_ = 0;
};

class UiStatePop : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;
    std::string state;
    float amplitude = 0.35f;

  protected:
    void Awake() override { base_ = transform().localScale(); }
    void LateUpdate() override;

  private:
    engine::Vector3 base_{1, 1, 1};
};

class UiPopIn : public engine::Component {
  public:
    float from = 0.7f;
    float duration = 0.25f;

  protected:
    void OnEnable() override;
};

// An Animator controller with one state that plays once (and a resting state), for UI pops.
std::shared_ptr<const engine::AnimatorController> UiPopController(const std::string& state,
                                                                  float length);
