/*
 * Keeps the weighted source list and the registration with the physics system, and tells
 * subclasses through hooks when the list changes.
 */
#include "platform/physics/constraint.h"

#include <algorithm>

#include "platform/physics/physics_system.h"

namespace engine {

void Constraint::SetWeight(float weight) {
    weight_ = std::clamp(weight, 0.0f, 1.0f);
}

int32_t Constraint::AddSource(const ConstraintSource& source) {
    sources_.push_back(source);
    OnSourceCountChanged();
    return sourceCount() - 1;
}

void Constraint::RemoveSource(int32_t index) {
    if (!InRange(index)) return;
    sources_.erase(sources_.begin() + index);
    // This hook must run before the count hook: ParentConstraint erases the matching offset here,
    // whereas resizing first would cut off the last source's offset instead.
    OnSourceRemoved(index);
    OnSourceCountChanged();
}

ConstraintSource Constraint::GetSource(int32_t index) const {
    return InRange(index) ? sources_[static_cast<size_t>(index)] : ConstraintSource{nullptr, 0};
}

void Constraint::SetSource(int32_t index, const ConstraintSource& source) {
    if (InRange(index)) sources_[static_cast<size_t>(index)] = source;
}

void Constraint::SetSources(const std::vector<ConstraintSource>& sources) {
    sources_ = sources;
    // Needed even here, where sources are replaced wholesale: ParentConstraint indexes its offsets
    // by source.
    OnSourceCountChanged();
}

void Constraint::OnEnable() {
    Runtime::Current().GetSystem<PhysicsSystem>().Add(*this);
}

void Constraint::OnDisable() {
    if (system_) system_->Remove(*this);
}

}  // namespace engine
