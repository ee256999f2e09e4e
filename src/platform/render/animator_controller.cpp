/*
 * Builds the state, parameter and transition lists that animators read. Each declaration is
 * checked as it is made and appended only if it passes, and entries are never removed or
 * reordered, so an index stays valid once handed out. Transitions store state indices, while their
 * conditions keep parameter names that Animator looks up when it tests them.
 */
#include "platform/render/animator_controller.h"

#include <fmt/format.h>
#include <algorithm>

#include "platform/runtime/log.h"

namespace engine {

AnimatorController& AnimatorController::AddState(std::string name, float length, bool loop) {
    if (FindState(name) >= 0) {
        Log::Error(
            fmt::format("AnimatorController '{}': state '{}' is declared twice", name_, name));
        return *this;
    }
    // Animator divides time by the length, so a zero or negative one is raised to 0.0001 s.
    states_.push_back({std::move(name), std::max(length, 1e-4f), loop});
    // Only the first state finds -1 here; later ones leave the default alone, including one chosen
    // by SetDefaultState.
    if (defaultState_ < 0) defaultState_ = 0;
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string_view name) {
    const int index = FindState(name);
    if (index < 0) {
        // The earlier default stays in force after a bad name.
        Log::Error(fmt::format("AnimatorController '{}': no state named '{}'", name_, name));
    } else {
        defaultState_ = index;
    }
    return *this;
}

// The public Add functions for parameters all end here, with the default already turned into a
// float so that one list serves all types. A repeated name keeps the first declaration, even if
// the second has another type.
AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                                     float value) {
    if (FindParameter(name) >= 0) {
        Log::Error(
            fmt::format("AnimatorController '{}': parameter '{}' is declared twice", name_, name));
        return *this;
    }
    parameters_.push_back({std::move(name), type, value});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    return AddParameter(std::move(name), AnimatorParameterType::Trigger, 0);
}
AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    return AddParameter(std::move(name), AnimatorParameterType::Bool, defaultValue ? 1.0f : 0.0f);
}
AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    return AddParameter(std::move(name), AnimatorParameterType::Float, defaultValue);
}
AnimatorController& AnimatorController::AddInteger(std::string name, int defaultValue) {
    return AddParameter(std::move(name), AnimatorParameterType::Int,
                        static_cast<float>(defaultValue));
}

// Stops at the first bad condition, and the caller then drops the whole transition. An empty list
// passes. Animator::Holds uses the parameter index without checking it, so it depends on this
// test.
bool AnimatorController::Validate(const std::vector<AnimatorCondition>& conditions) const {
    for (const AnimatorCondition& c : conditions) {
        const int index = FindParameter(c.parameter);
        if (index < 0) {
            Log::Error(fmt::format("AnimatorController '{}': no parameter named '{}'", name_,
                                   c.parameter));
            return false;
        }
        const AnimatorParameterType type = parameters_[static_cast<size_t>(index)].type;
        const bool flag =
            type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        const bool test =
            c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
        // Rejects a mismatch in both directions: If on a float as well as Greater on a bool or
        // trigger.
        if (flag != test) {
            Log::Error(
                fmt::format("AnimatorController '{}': parameter '{}' cannot be tested "
                            "that way",
                            name_, c.parameter));
            return false;
        }
    }
    return true;
}

AnimatorController& AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                                      std::vector<AnimatorCondition> conditions,
                                                      std::optional<float> exitTime) {
    const int fromIndex = FindState(from), toIndex = FindState(to);
    // Checks `from` before `to` and returns at the first missing name, so a call with two bad
    // names logs only the first.
    for (auto [index, name] : {std::pair{fromIndex, from}, std::pair{toIndex, to}}) {
        if (index < 0) {
            Log::Error(fmt::format("AnimatorController '{}': no state named '{}'", name_, name));
            return *this;
        }
    }
    if (!Validate(conditions)) return *this;
    // The final false matters only to any-state transitions. One declared here from a state to
    // itself is accepted and restarts that state when taken.
    transitions_.push_back({fromIndex, toIndex, std::move(conditions), exitTime, false});
    return *this;
}

AnimatorController& AnimatorController::AddAnyStateTransition(
    std::string_view to, std::vector<AnimatorCondition> conditions, bool canTransitionToSelf) {
    const int toIndex = FindState(to);
    if (toIndex < 0) {
        Log::Error(fmt::format("AnimatorController '{}': no state named '{}'", name_, to));
        return *this;
    }
    if (!Validate(conditions)) return *this;
    // The -1 is what Animator::Advance matches in its first pass. With no exit time, these can
    // interrupt a state at any point.
    transitions_.push_back({-1, toIndex, std::move(conditions), std::nullopt, canTransitionToSelf});
    return *this;
}

// Names match exactly, including case. AddState refuses duplicates, so the first match is the only
// one.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
