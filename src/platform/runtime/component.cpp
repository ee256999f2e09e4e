/*
 * Passes a component's questions about itself to its GameObject, and its enabling, routines and
 * delayed calls to the runtime behind that object. gameObject_ is null until GameObject::Attach
 * sets it, so a component's constructor is too early for these calls.
 */
#include "platform/runtime/component.h"

#include "platform/runtime/game_object.h"

namespace engine {

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the runtime is told, so its handler sees the new value.
    enabled_ = enabled;
    gameObject_->runtime_->OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    // enabled_ alone would not do, as it says nothing of whether the object is active.
    return enableCalled_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_->activeInHierarchy() || destroyed_) {
        // Like a player-facing engine: a routine cannot start on an inactive object.
        return {};
    }
    return gameObject_->runtime_->routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    gameObject_->runtime_->routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() {
    gameObject_->runtime_->routines().StopAll(this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return gameObject_->runtime_->routines().IsRunning(handle);
}

namespace {
// Both parameters are taken by value so that they live in the coroutine frame; a reference could
// dangle by the time the wait ends.
Routine DelayedCall(std::function<void()> call, float seconds) {
    co_await WaitForSeconds(seconds);
    call();
}
}  // namespace

void Component::Invoke(std::function<void()> call, float seconds) {
    if (!gameObject_->activeInHierarchy() || destroyed_) return;
    // The final true marks the routine as an invoke, which is how CancelInvoke and IsInvoking tell
    // it from ordinary routines.
    gameObject_->runtime_->routines().Start(this, DelayedCall(std::move(call), seconds), true);
}

void Component::CancelInvoke() {
    gameObject_->runtime_->routines().StopInvokes(this);
}

bool Component::IsInvoking() const {
    return gameObject_->runtime_->routines().HasInvokes(this);
}

}  // namespace engine
