/*
 * Blends the sources, each shifted and turned by its own offsets, into one target pose and moves
 * the object towards it. offsets_ runs parallel to sources_, so the source hooks must keep the two
 * in step before Apply indexes both.
 */
#include "platform/physics/parent_constraint.h"

#include "platform/runtime/game_object.h"

namespace engine {

Vector3 ParentConstraint::GetTranslationOffset(int32_t index) const {
    return InRange(index) ? offsets_[static_cast<size_t>(index)].translation : Vector3(0);
}

void ParentConstraint::SetTranslationOffset(int32_t index, const Vector3& offset) {
    if (InRange(index)) offsets_[static_cast<size_t>(index)].translation = offset;
}

Vector3 ParentConstraint::GetRotationOffset(int32_t index) const {
    return InRange(index) ? offsets_[static_cast<size_t>(index)].rotation : Vector3(0);
}

void ParentConstraint::SetRotationOffset(int32_t index, const Vector3& eulerDegrees) {
    if (InRange(index)) offsets_[static_cast<size_t>(index)].rotation = eulerDegrees;
}

void ParentConstraint::OnSourceRemoved(int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < offsets_.size()) {
        // Keeps later offsets with their sources; a resize alone would drop the last entry
        // instead.
        offsets_.erase(offsets_.begin() + index);
    }
}

void ParentConstraint::OnSourceCountChanged() {
    offsets_.resize(sources_.size());
}

void ParentConstraint::Apply() {
    Vector3 position(0);
    // All zero, not identity, because it starts a sum.
    Quaternion rotation(0, 0, 0, 0);
    Quaternion first(1, 0, 0, 0);
    float total = 0;
    for (size_t i = 0; i < sources_.size(); ++i) {
        const ConstraintSource& s = sources_[i];
        if (!s.sourceTransform || s.weight <= 0) continue;
        // The offset point and the rotation from one walk up the source's hierarchy.
        const Transform::WorldFrame src = s.sourceTransform->WorldFrameOf(offsets_[i].translation);
        Quaternion q = src.rotation * math::Euler(offsets_[i].rotation);
        // Quaternions q and -q are the same turn: blend all on the first one's side.
        if (total == 0) {
            first = q;
        } else if (glm::dot(q, first) < 0) {
            // With no term pointing away from first, the sum cannot cancel to zero before it is
            // normalized.
            q = -q;
        }
        position += src.point * s.weight;
        rotation = rotation + q * s.weight;
        total += s.weight;
    }
    if (total <= 0) return;
    Transform& t = transform();
    const float w = weight();
    const Transform::WorldFrame pose = t.worldFrame();  // setting the position keeps rotation
    // Weights 1 and 3 at x = 0 and 4 give 12 / 4 = 3; from x = 1, w = 0.5 then lands on 2.
    t.SetPosition(glm::mix(pose.point, position / total, w));
    // Normalizing takes the place of dividing by total.
    t.SetRotation(glm::slerp(pose.rotation, glm::normalize(rotation), w));
}

}  // namespace engine
