// Animator: runs an AnimatorController's state machine for a model. Game code sets
// parameters and plays states; each frame (after tweens and physics, before LateUpdate) the
// live animator advances its state's time and takes at most one transition whose conditions
// hold: any-state transitions first, then the current state's, in declaration order. A
// transition consumes the triggers it tested. The window front end poses procedural models
// from currentStateName() and normalizedTime().
//
// A state or parameter name the controller does not declare is logged as an error naming
// the animator's object and the name, and changes nothing. Disabling the animator freezes
// it; enabling it again starts over from the default state with default parameters (unless
// keepStateOnDisable).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/animator_controller.h"
#include "platform/runtime/component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // play-throughs so far: 0.5 halfway, 1.5 halfway into a loop
    float length = 0;          // seconds
    bool loop = false;
    bool IsName(std::string_view state) const { return name == state; }
};

class Animator final : public Component {
  public:
    explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Binds a controller: its default state, its parameters at their defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // Enters the state from its start unless it is already the current state.
    void Play(std::string_view state);
    // Enters the state at the given normalized time (restarting it when current).
    void Play(std::string_view state, float normalizedTime);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // Whether a trigger is set and not yet consumed.
    bool IsTriggerSet(std::string_view name) const;

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    bool keepStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // -1 and "" without a controller.
    int currentState() const { return state_; }
    const std::string& currentStateName() const;
    int previousState() const { return previous_; }
    const std::string& previousStateName() const;
    // Seconds in the current state (scaled by speed) and that over the state's length.
    float timeInState() const { return time_; }
    float normalizedTime() const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    // Advances the state machine (RenderWorld calls it each frame with the game's delta).
    void Advance(float deltaTime);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

  private:
    // Index of a declared parameter of that type, else logs and returns -1.
    int Parameter(std::string_view name, AnimatorParameterType type, const char* what) const;
    bool Holds(const AnimatorCondition& condition) const;
    void Enter(int state, float normalizedTime);
    void ResetToDefaults();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;
    int state_ = -1;
    int previous_ = -1;
    float time_ = 0;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable_ = false;
    bool everEnabled_ = false;
};

}  // namespace engine
