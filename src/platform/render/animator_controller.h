// AnimatorController: the states a model can be in ("Idle", "Run", "Attack", ...), the
// parameters game code sets, and the transitions between states that those parameters and
// the state's time trigger. Declare states first, then parameters, then transitions:
//
//   auto c = std::make_shared<AnimatorController>("Fighter");
//   c->AddState("Idle").AddState("Attack", 0.6f, false).AddTrigger("IsAttack");
//   c->AddTransition("Idle", "Attack", {AnimatorCondition::If("IsAttack")});
//   c->AddTransition("Attack", "Idle", {}, 1.0f);   // back to Idle when Attack ends
//
// A declaration naming an undeclared state or parameter is logged as an error and dropped.
// The first state added is the default unless SetDefaultState says otherwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0;  // bools: 0 or 1
};

// If / IfNot test a bool or a trigger; the others compare a float or an int with threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;

    static AnimatorCondition If(std::string parameter) {
        return {AnimatorConditionMode::If, std::move(parameter), 0};
    }
    static AnimatorCondition IfNot(std::string parameter) {
        return {AnimatorConditionMode::IfNot, std::move(parameter), 0};
    }
    static AnimatorCondition Bool(std::string parameter, bool value) {
        return value ? If(std::move(parameter)) : IfNot(std::move(parameter));
    }
    static AnimatorCondition Greater(std::string parameter, float threshold) {
        return {AnimatorConditionMode::Greater, std::move(parameter), threshold};
    }
    static AnimatorCondition Less(std::string parameter, float threshold) {
        return {AnimatorConditionMode::Less, std::move(parameter), threshold};
    }
    static AnimatorCondition Equals(std::string parameter, float value) {
        return {AnimatorConditionMode::Equals, std::move(parameter), value};
    }
    static AnimatorCondition NotEqual(std::string parameter, float value) {
        return {AnimatorConditionMode::NotEqual, std::move(parameter), value};
    }
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of one play-through
    bool loop = true;
};

struct AnimatorTransition {
    int fromState = -1;  // -1: from any state
    int toState = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    // With an exit time the transition waits until the state's normalized time reaches it.
    std::optional<float> exitTime;
    // Whether an any-state transition may restart the state it leads to.
    bool canTransitionToSelf = false;
};

class AnimatorController {
  public:
    explicit AnimatorController(std::string name = "AnimatorController") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    AnimatorController& AddState(std::string name, float length = 1, bool loop = true);
    AnimatorController& SetDefaultState(std::string_view name);
    AnimatorController& AddTrigger(std::string name);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddFloat(std::string name, float defaultValue = 0);
    AnimatorController& AddInteger(std::string name, int defaultValue = 0);
    AnimatorController& AddTransition(std::string_view from, std::string_view to,
                                      std::vector<AnimatorCondition> conditions,
                                      std::optional<float> exitTime = std::nullopt);
    AnimatorController& AddAnyStateTransition(std::string_view to,
                                              std::vector<AnimatorCondition> conditions,
                                              bool canTransitionToSelf = false);

    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }

    // -1 when not declared.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

  private:
    AnimatorController& AddParameter(std::string name, AnimatorParameterType type, float value);
    bool Validate(const std::vector<AnimatorCondition>& conditions) const;

    std::string name_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = -1;
};

}  // namespace engine
