/*
 * Averages the sources that exist and have positive weight, then blends the object toward that
 * point by the constraint's own weight.
 */
#include "platform/physics/position_constraint.h"

#include "platform/runtime/game_object.h"

namespace engine {

void PositionConstraint::Apply() {
    Vector3 sum(0);
    float total = 0;
    for (const ConstraintSource& s : sources_) {
        if (!s.sourceTransform || s.weight <= 0) continue;
        sum += s.sourceTransform->position() * s.weight;
        total += s.weight;
    }
    // With no usable source the object stays where it is, and the division below can't meet a zero
    // total.
    if (total <= 0) return;
    const Vector3 target = sum / total + translationOffset_;
    Transform& t = transform();
    Vector3 p = t.position();
    const Vector3 blended = glm::mix(p, target, weight());
    if (HasAxis(translationAxis_, Axis::X)) p.x = blended.x;
    if (HasAxis(translationAxis_, Axis::Y)) p.y = blended.y;
    if (HasAxis(translationAxis_, Axis::Z)) p.z = blended.z;
    t.SetPosition(p);
}

}  // namespace engine
