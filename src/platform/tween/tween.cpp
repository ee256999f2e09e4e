/*
 * Creates tweens and sequences as slots in the current TweenSystem and hands back handles made of
 * a slot index and that slot's serial. The transform factories all go through Tween::Make and
 * differ only in the property, axis and packed end value they give it. Sequence methods that add
 * something pass the handle's index and serial to the system, and return the sequence itself so
 * calls can be chained.
 */
#include "platform/tween/tween.h"

#include "platform/runtime/log.h"
#include "platform/runtime/transform.h"

namespace engine {

using tween_detail::Kind;
using tween_detail::Placement;
using tween_detail::Property;
using tween_detail::TweenValue;

namespace {

TweenValue Pack3(const Vector3& v) {
    return {{v.x, v.y, v.z, 0}};
}

TweenValue PackRotation(const Vector3& euler) {
    const Quaternion q = math::Euler(euler);
    // w goes first, so code that unpacks a rotation must read it from the first component, not the
    // last.
    return {{q.w, q.x, q.y, q.z}};
}

}  // namespace

Tween Tween::Make(Transform& transform, Property property, int axis, const TweenValue& to,
                  float duration) {
    auto created = TweenSystem::Current().Create(Kind::Tweener, true);
    tween_detail::Slot& s = created.slot;
    s.property = property;
    s.axis = static_cast<uint8_t>(axis);
    // The transform is both what is animated and the target, and life is taken from that same
    // object. SetTarget relies on transform being set here to recognise a transform tween.
    s.transform = &transform;
    s.target = &transform;
    s.life = transform.life();
    s.to = to;
    tween_detail::SetDuration(s, duration);
    return Tween(created.index, s.serial);
}

Tween Tween::Move(Transform& t, const Vector3& to, float duration) {
    return Make(t, Property::Position, 0, Pack3(to), duration);
}
Tween Tween::MoveLocal(Transform& t, const Vector3& to, float duration) {
    return Make(t, Property::LocalPosition, 0, Pack3(to), duration);
}
Tween Tween::MoveX(Transform& t, float to, float duration) {
    // The end value of a single-axis tween sits in the first component whatever the axis: MoveZ to
    // 5 packs {5, 0, 0, 0} with axis 2.
    return Make(t, Property::PositionAxis, 0, {{to, 0, 0, 0}}, duration);
}
Tween Tween::MoveY(Transform& t, float to, float duration) {
    return Make(t, Property::PositionAxis, 1, {{to, 0, 0, 0}}, duration);
}
Tween Tween::MoveZ(Transform& t, float to, float duration) {
    return Make(t, Property::PositionAxis, 2, {{to, 0, 0, 0}}, duration);
}
Tween Tween::MoveLocalX(Transform& t, float to, float duration) {
    return Make(t, Property::LocalPositionAxis, 0, {{to, 0, 0, 0}}, duration);
}
Tween Tween::MoveLocalY(Transform& t, float to, float duration) {
    return Make(t, Property::LocalPositionAxis, 1, {{to, 0, 0, 0}}, duration);
}
Tween Tween::MoveLocalZ(Transform& t, float to, float duration) {
    return Make(t, Property::LocalPositionAxis, 2, {{to, 0, 0, 0}}, duration);
}

Tween Tween::RotateWorld(Transform& t, const Vector3& toEuler, float duration, RotateMode mode) {
    // Beyond360 keeps the raw angles, because a quaternion holds an orientation and loses whole
    // turns: 360 degrees about y would end where 0 does.
    if (mode == RotateMode::Beyond360) {
        return Make(t, Property::EulerAngles, 0, Pack3(toEuler), duration);
    }
    return Make(t, Property::Rotation, 0, PackRotation(toEuler), duration);
}

Tween Tween::RotateLocal(Transform& t, const Vector3& toEuler, float duration, RotateMode mode) {
    if (mode == RotateMode::Beyond360) {
        return Make(t, Property::LocalEulerAngles, 0, Pack3(toEuler), duration);
    }
    return Make(t, Property::LocalRotation, 0, PackRotation(toEuler), duration);
}

Tween Tween::Scale(Transform& t, const Vector3& to, float duration) {
    return Make(t, Property::Scale, 0, Pack3(to), duration);
}

Tween& Tween::SetTarget(Object& target) {
    // With no slot the call does nothing and the chain goes on.
    if (auto* s = slot()) {
        if (s->transform) {
            Log::Error("Tween SetTarget: a transform tween keeps its transform as target");
        } else {
            // target and life must change together, so that life belongs to the object now
            // targeted.
            s->target = &target;
            s->life = target.life();
        }
    }
    return *this;
}

Sequence Sequence::Make(Object& target) {
    auto created = TweenSystem::Current().Create(Kind::Sequence, true);
    created.slot.target = &target;
    created.slot.life = target.life();
    return Sequence(created.index, created.slot.serial);
}

Sequence Sequence::Make() {
    // No target is given, so target and life stay as Create left them.
    auto created = TweenSystem::Current().Create(Kind::Sequence, true);
    return Sequence(created.index, created.slot.serial);
}

Sequence& Sequence::Add(Placement placement, float time, const Tween& tween) {
    // Both handles go over as index and serial. When system() gives null the request is dropped.
    if (auto* sys = system()) {
        sys->Place(index_, serial_, placement, time, tween.index_, tween.serial_);
    }
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    // Append and Join pass 0 for the time; only Insert takes one from the caller.
    return Add(Placement::Append, 0, tween);
}
Sequence& Sequence::Join(Tween tween) {
    return Add(Placement::Join, 0, tween);
}
Sequence& Sequence::Insert(float time, Tween tween) {
    return Add(Placement::Insert, time, tween);
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* sys = system()) sys->AppendInterval(index_, serial_, seconds);
    return *this;
}

}  // namespace engine
