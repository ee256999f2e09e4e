// Constraint: the shared part of PositionConstraint and ParentConstraint. A constraint drives
// its object's world pose from weighted source transforms, once per frame in the physics
// phase, after the rigid bodies have moved. It acts while it is enabled, its object is active
// and constraintActive is set (off until the owner turns it on, once the sources are in).
//
// Source weights are relative: the target is the weighted average of the live sources (dead
// or zero-weight sources are skipped; with none left the constraint does nothing). The overall
// weight then blends from the object's pose as it stands towards that target: 1 snaps to it,
// 0 leaves the object alone, 0.5 goes half way each frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine {

class PhysicsSystem;

struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1;
};

// World axes a constraint writes, combinable with |.
enum class Axis : uint8_t { None = 0, X = 1, Y = 2, Z = 4, All = 7 };
constexpr Axis operator|(Axis a, Axis b) {
    return static_cast<Axis>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasAxis(Axis set, Axis axis) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(axis)) != 0;
}

class Constraint : public Component {
  public:
    bool constraintActive() const { return constraintActive_; }
    void SetConstraintActive(bool active) { constraintActive_ = active; }
    // Clamped to 0..1.
    float weight() const { return weight_; }
    void SetWeight(float weight);

    int32_t sourceCount() const { return static_cast<int32_t>(sources_.size()); }
    // Returns the new source's index.
    int32_t AddSource(const ConstraintSource& source);
    void RemoveSource(int32_t index);                 // later sources move down one
    ConstraintSource GetSource(int32_t index) const;  // empty when out of range
    void SetSource(int32_t index, const ConstraintSource& source);
    void SetSources(const std::vector<ConstraintSource>& sources);

  protected:
    // Writes the object's pose; called only while the constraint acts.
    virtual void Apply() = 0;
    // Keep per-source data (offsets) in step with the source list.
    virtual void OnSourceRemoved(int32_t index) { (void)index; }
    virtual void OnSourceCountChanged() {}
    bool InRange(int32_t index) const { return index >= 0 && index < sourceCount(); }

    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

    std::vector<ConstraintSource> sources_;

  private:
    friend class PhysicsSystem;
    bool constraintActive_ = false;
    float weight_ = 1;
    PhysicsSystem* system_ = nullptr;
    size_t slot_ = 0;
};

}  // namespace engine
