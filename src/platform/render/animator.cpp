/*
 * Keeps one object's playback of a shared controller: the current state is an index into the
 * controller's states, and values_ holds one float per parameter at the same index as in the
 * controller's parameter list. The setters write values_, and Advance reads them back through
 * Holds to choose a transition. Play bypasses the conditions and goes through Enter. values_ is
 * filled when the controller is bound, so a controller must have all its parameters declared
 * before that, or a later one would index past the end.
 */
#include "platform/render/animator.h"

#include <fmt/format.h>
#include <cmath>

#include "platform/render/render_world.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"

namespace engine {

namespace {
// Both name getters return a reference, so the "no state" answer needs a string that outlives the
// call.
const std::string kNoState;
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    ResetToDefaults();
}

// Speed, update mode and keepStateOnDisable survive a reset; only the state, its time and the
// parameter values start over.
void Animator::ResetToDefaults() {
    values_.clear();
    state_ = previous_ = -1;
    time_ = 0;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters())
        values_.push_back(p.defaultValue);
    // A controller without states gives -1 here, which leaves Advance idle.
    state_ = controller_->defaultState();
}

const std::string& Animator::currentStateName() const {
    return state_ >= 0 ? controller_->states()[static_cast<size_t>(state_)].name : kNoState;
}

const std::string& Animator::previousStateName() const {
    return previous_ >= 0 ? controller_->states()[static_cast<size_t>(previous_)].name : kNoState;
}

float Animator::normalizedTime() const {
    if (state_ < 0) return 0;
    // Not wrapped or capped: 0.9 s in a 0.6 s state gives 1.5, whether or not the state loops.
    // AddState keeps length at 1e-4 or more, so the divisor is not zero.
    return time_ / controller_->states()[static_cast<size_t>(state_)].length;
}

// The name is copied into the result, so the info stays as it was when the state changes later.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    (void)layer;  // one layer
    if (state_ < 0) return {};
    const AnimatorState& s = controller_->states()[static_cast<size_t>(state_)];
    return {s.name, normalizedTime(), s.length, s.loop};
}

// Needs a bound controller and a valid index, which both Play overloads check first. Restarting
// the current state leaves previous_ alone. A normalizedTime of 0.5 in a 0.6 s state sets time_ to
// 0.3.
void Animator::Enter(int state, float normalizedTime) {
    if (state != state_) previous_ = state_;
    state_ = state;
    time_ = normalizedTime * controller_->states()[static_cast<size_t>(state)].length;
}

void Animator::Play(std::string_view state) {
    if (!controller_) {
        Log::Error(fmt::format("Animator on '{}' has no controller to play '{}'", name(), state));
        return;
    }
    const int index = controller_->FindState(state);
    if (index < 0) {
        Log::Error(fmt::format("Animator on '{}': no state named '{}'", name(), state));
        return;
    }
    // Leaves a running state's time untouched, so game code may call this every frame without
    // restarting the state.
    if (index != state_) Enter(index, 0);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!controller_) {
        Log::Error(fmt::format("Animator on '{}' has no controller to play '{}'", name(), state));
        return;
    }
    const int index = controller_->FindState(state);
    if (index < 0) {
        Log::Error(fmt::format("Animator on '{}': no state named '{}'", name(), state));
        return;
    }
    // Negative times become 0, but times above 1 are kept, so a state can be entered already past
    // its exit time.
    Enter(index, std::max(0.0f, normalizedTime));
}

// Gate for all the typed setters and getters. The type must match exactly: SetFloat on an Int
// parameter logs and changes nothing. A missing controller is reported as a missing parameter.
// `what` only supplies the type's word for the message.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* what) const {
    const int index = controller_ ? controller_->FindParameter(name) : -1;
    if (index < 0) {
        Log::Error(fmt::format("Animator on '{}': no parameter named '{}'", this->name(), name));
        return -1;
    }
    if (controller_->parameters()[static_cast<size_t>(index)].type != type) {
        Log::Error(
            fmt::format("Animator on '{}': parameter '{}' is not a {}", this->name(), name, what));
        return -1;
    }
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    const int i = Parameter(name, AnimatorParameterType::Trigger, "trigger");
    // Stays 1 until a taken transition that tests it, ResetTrigger or a reset clears it. Setting
    // it twice before then counts once.
    if (i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = Parameter(name, AnimatorParameterType::Trigger, "trigger");
    if (i >= 0) values_[static_cast<size_t>(i)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Trigger, "trigger");
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = Parameter(name, AnimatorParameterType::Bool, "bool");
    if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool, "bool");
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = Parameter(name, AnimatorParameterType::Float, "float");
    if (i >= 0) values_[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float, "float");
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    const int i = Parameter(name, AnimatorParameterType::Int, "integer");
    // Stored as a float like every other type, so integers are exact only up to 16,777,216 in
    // magnitude.
    if (i >= 0) values_[static_cast<size_t>(i)] = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Int, "integer");
    return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}

// Equals and NotEqual compare floats exactly, which suits integers; a computed float can miss its
// threshold by a rounding error.
bool Animator::Holds(const AnimatorCondition& c) const {
    // Conditions were checked against the controller when declared.
    const float v = values_[static_cast<size_t>(controller_->FindParameter(c.parameter))];
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return v != 0;
        case AnimatorConditionMode::IfNot:
            return v == 0;
        case AnimatorConditionMode::Greater:
            return v > c.threshold;
        case AnimatorConditionMode::Less:
            return v < c.threshold;
        case AnimatorConditionMode::Equals:
            return v == c.threshold;
        case AnimatorConditionMode::NotEqual:
            return v != c.threshold;
    }
    return false;
}

void Animator::Advance(float deltaTime) {
    if (state_ < 0) return;
    // Time moves before the tests, so an exit time reached during this frame counts now: 0.59 s
    // plus 0.02 s in a 0.6 s state gives t of about 1.017, past an exit time of 1.
    time_ += deltaTime * speed_;
    const float t = normalizedTime();

    const AnimatorTransition* taken = nullptr;
    // The second pass runs only if the first took nothing, so an any-state transition wins even
    // when declared after the current state's own.
    for (int pass = 0; pass < 2 && !taken; ++pass) {
        // Any-state transitions first, then the current state's.
        for (const AnimatorTransition& tr : controller_->transitions()) {
            if (pass == 0 ? tr.fromState != -1 : tr.fromState != state_) continue;
            // Without this, a bool that stays true would restart the target state on every frame.
            if (tr.fromState == -1 && tr.toState == state_ && !tr.canTransitionToSelf) continue;
            // Compared with the total play-throughs, so in a looping state an exit time of 0.5
            // stays passed after the first half, not just in the second half of each loop.
            if (tr.exitTime && t < *tr.exitTime) continue;
            bool holds = true;
            for (const AnimatorCondition& c : tr.conditions)
                holds = holds && Holds(c);
            // An empty condition list holds, so a transition with only an exit time fires as soon
            // as that time is reached.
            if (holds) {
                taken = &tr;
                break;
            }
        }
    }
    if (!taken) return;
    // Only triggers named by the taken transition are cleared; others stay set and can fire a
    // transition on a later frame.
    for (const AnimatorCondition& c : taken->conditions) {
        const auto i = static_cast<size_t>(controller_->FindParameter(c.parameter));
        if (controller_->parameters()[i].type == AnimatorParameterType::Trigger) values_[i] = 0;
    }
    previous_ = state_;
    state_ = taken->toState;
    // Overshoot is dropped: leaving a 0.6 s state at 0.61 s starts the next one at 0, not 0.01.
    time_ = 0;
}

void Animator::OnEnable() {
    // The first enable skips the reset, so a Play call or parameters set before it are kept.
    if (everEnabled_ && !keepStateOnDisable_) ResetToDefaults();
    everEnabled_ = true;
    RenderWorld::Current().Add(*this);
}

void Animator::OnDisable() {
    RenderWorld::Current().Remove(*this);
}

}  // namespace engine
