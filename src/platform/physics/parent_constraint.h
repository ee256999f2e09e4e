// ParentConstraint: makes its object follow its sources as if it were their child. Each
// source has its own translation offset (a point in the source's local space, so it turns and
// scales with the source) and rotation offset (euler degrees after the source's rotation).
// Positions and rotations of the sources are blended by their weights; the overall weight
// blends that result against the object's own world pose.
#pragma once

#include <vector>

#include "platform/physics/constraint.h"
#include "platform/runtime/math.h"

namespace engine {

class ParentConstraint final : public Constraint {
  public:
    // Per source; out-of-range indices read zero and write nothing.
    Vector3 GetTranslationOffset(int32_t index) const;
    void SetTranslationOffset(int32_t index, const Vector3& offset);
    Vector3 GetRotationOffset(int32_t index) const;  // euler degrees
    void SetRotationOffset(int32_t index, const Vector3& eulerDegrees);

  protected:
    void Apply() override;
    void OnSourceRemoved(int32_t index) override;
    void OnSourceCountChanged() override;

  private:
    struct Offsets {
        Vector3 translation{0, 0, 0};
        Vector3 rotation{0, 0, 0};
    };
    std::vector<Offsets> offsets_;
};

}  // namespace engine
