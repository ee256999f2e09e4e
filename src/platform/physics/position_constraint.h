// PositionConstraint: moves its object to the weighted average of its sources' world
// positions plus a world-space offset, on the chosen world axes only. The other axes are
// left exactly as other code (tweens, scripts) writes them.
#pragma once

#include "platform/physics/constraint.h"
#include "platform/runtime/math.h"

namespace engine {

class PositionConstraint final : public Constraint {
  public:
    Vector3 translationOffset() const { return translationOffset_; }
    void SetTranslationOffset(const Vector3& offset) { translationOffset_ = offset; }
    // Constrained axes; all three by default.
    Axis translationAxis() const { return translationAxis_; }
    void SetTranslationAxis(Axis axes) { translationAxis_ = axes; }

  protected:
    void Apply() override;

  private:
    Vector3 translationOffset_{0, 0, 0};
    Axis translationAxis_ = Axis::All;
};

}  // namespace engine
