// Tweens: values animated over time, read like the sentences that describe them.
//
//   Tween::MoveLocal(body, target, 0.5f).SetEase(curve);
//   auto seq = Sequence::Make(body);
//   seq.Append(Tween::RotateWorld(body, {0, -60, 0}, 0.25f).OnComplete([this] { Hit(); }))
//      .Append(Tween::RotateWorld(body, {0, 0, 0}, 0.25f).SetEase(Ease::InSine))
//      .OnComplete([this] { Done(); });
//   Tween::Kill(body);  // every tween and sequence animating it, no completion calls
//
// A tween captures its start value when it starts, after its delay, and then writes
// start + (end - start) * ease(progress) every frame. The default ease is OutQuad. Tweens
// run on scaled time (frozen at time scale 0) unless SetUpdate(true) puts them on real
// time. A tween whose target is destroyed stops silently.
//
// Tween and Sequence are handles: small values, safe to keep and use after the tween ended
// (they then do nothing and report inactive). Options are meant to be chained right after
// creation; a tween's timing (delay, loops, clock) can no longer change once it is inside a
// sequence, which drives it.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/tween/animation_curve.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_system.h"

namespace engine {

class Transform;

namespace tween_detail {

template <class Getter>
using ValueOf = std::remove_cvref_t<std::invoke_result_t<Getter&>>;

template <class T>
constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, int32_t> || std::is_same_v<T, Vector2> ||
    std::is_same_v<T, Vector3> || std::is_same_v<T, Color>;

inline TweenValue Pack(float v) {
    return {{v, 0, 0, 0}};
}
inline TweenValue Pack(int32_t v) {
    return {{static_cast<double>(v), 0, 0, 0}};
}
inline TweenValue Pack(const Vector2& v) {
    return {{v.x, v.y, 0, 0}};
}
inline TweenValue Pack(const Vector3& v) {
    return {{v.x, v.y, v.z, 0}};
}
inline TweenValue Pack(const Color& c) {
    return {{c.r, c.g, c.b, c.a}};
}

template <class T>
T Unpack(const TweenValue& t);
template <>
inline float Unpack<float>(const TweenValue& t) {
    return static_cast<float>(t.v[0]);
}
template <>
inline int32_t Unpack<int32_t>(const TweenValue& t) {
    return static_cast<int32_t>(std::lround(t.v[0]));
}
template <>
inline Vector2 Unpack<Vector2>(const TweenValue& t) {
    return {static_cast<float>(t.v[0]), static_cast<float>(t.v[1])};
}
template <>
inline Vector3 Unpack<Vector3>(const TweenValue& t) {
    return {static_cast<float>(t.v[0]), static_cast<float>(t.v[1]), static_cast<float>(t.v[2])};
}
template <>
inline Color Unpack<Color>(const TweenValue& t) {
    return {static_cast<float>(t.v[0]), static_cast<float>(t.v[1]), static_cast<float>(t.v[2]),
            static_cast<float>(t.v[3])};
}

template <class T>
constexpr uint8_t kDims = std::is_same_v<T, Vector2>   ? 2
                          : std::is_same_v<T, Vector3> ? 3
                          : std::is_same_v<T, Color>   ? 4
                                                       : 1;

}  // namespace tween_detail

// What tweens and sequences share: timing, callbacks and control.
template <class Self>
class TweenControls {
  public:
    // Seconds before the tween starts (and captures its start value).
    Self& SetDelay(float seconds) {
        if (auto* s = slot(); s && system()->CanRetime(*s, "SetDelay")) {
            s->delay = seconds > 0 ? seconds : 0;
        }
        return self();
    }
    // `count` plays in all, -1 for endless (0 counts as 1).
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        if (auto* s = slot(); s && system()->CanRetime(*s, "SetLoops")) {
            s->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
            s->loopType = type;
        }
        return self();
    }
    // Real time ignores the time scale; the default is scaled time.
    Self& SetUpdate(bool useRealTime) {
        if (auto* s = slot(); s && system()->CanRetime(*s, "SetUpdate")) {
            s->realTime = useRealTime;
        }
        return self();
    }

    // Once, when the delay is over (after the start value is captured).
    template <class F>
    Self& OnStart(F&& f) {
        return SetCallback(&tween_detail::Slot::onStart, tween_detail::kStartBit,
                           std::forward<F>(f));
    }
    // Every frame the value moves, after it was written.
    template <class F>
    Self& OnUpdate(F&& f) {
        return SetCallback(&tween_detail::Slot::onUpdate, tween_detail::kUpdateBit,
                           std::forward<F>(f));
    }
    // When the last loop ends, or on Kill(true).
    template <class F>
    Self& OnComplete(F&& f) {
        return SetCallback(&tween_detail::Slot::onComplete, tween_detail::kCompleteBit,
                           std::forward<F>(f));
    }

    // Stops it where it is; with `complete`, first jumps to the end of its remaining loops
    // (the current one when endless) with the callbacks that brings. Inside a sequence a
    // tween just stops and the sequence goes on.
    void Kill(bool complete = false) {
        if (auto* sys = system()) sys->Kill(index_, serial_, complete);
    }
    void Pause() {
        if (auto* s = slot(); s && s->parent == tween_detail::kNoParent) s->paused = true;
    }
    void Play() {
        if (auto* s = slot()) s->paused = false;
    }
    // Not yet ended nor killed (nor its target destroyed).
    bool IsActive() const {
        auto* sys = system();
        return sys && serial_ && sys->Peek(index_, serial_) != nullptr;
    }
    // Active, past its delay and not paused.
    bool IsPlaying() const {
        auto* sys = system();
        return sys && sys->IsPlaying(index_, serial_);
    }

    friend bool operator==(const TweenControls& a, const TweenControls& b) {
        return a.index_ == b.index_ && a.serial_ == b.serial_;
    }

  protected:
    TweenControls() = default;
    TweenControls(uint32_t index, uint64_t serial) : index_(index), serial_(serial) {}

    static TweenSystem* system() { return TweenSystem::CurrentOrNull(); }
    tween_detail::Slot* slot() const {
        auto* sys = system();
        return sys && serial_ ? sys->Resolve(index_, serial_) : nullptr;
    }
    Self& self() { return static_cast<Self&>(*this); }

    template <class F>
    Self& SetCallback(InlineFunction<void()> tween_detail::Slot::*member, uint8_t bit, F&& f) {
        if (auto* s = slot(); s && system()->CanReplaceCallback(*s, bit)) {
            (s->*member).emplace(std::forward<F>(f));
        }
        return self();
    }

    uint32_t index_ = 0;
    uint64_t serial_ = 0;  // 0: the null handle
};

class Tween : public TweenControls<Tween> {
  public:
    Tween() = default;  // a null handle: inactive

    // World position, local position, one axis of either (the other axes are left as they
    // are each frame, so tweens on different axes combine).
    static Tween Move(Transform& transform, const Vector3& to, float duration);
    static Tween MoveLocal(Transform& transform, const Vector3& to, float duration);
    static Tween MoveX(Transform& transform, float to, float duration);
    static Tween MoveY(Transform& transform, float to, float duration);
    static Tween MoveZ(Transform& transform, float to, float duration);
    static Tween MoveLocalX(Transform& transform, float to, float duration);
    static Tween MoveLocalY(Transform& transform, float to, float duration);
    static Tween MoveLocalZ(Transform& transform, float to, float duration);
    // Rotation to euler degrees (applied Z, X, Y), world or local.
    static Tween RotateWorld(Transform& transform, const Vector3& toEuler, float duration,
                             RotateMode mode = RotateMode::Shortest);
    static Tween RotateLocal(Transform& transform, const Vector3& toEuler, float duration,
                             RotateMode mode = RotateMode::Shortest);
    // Local scale.
    static Tween Scale(Transform& transform, const Vector3& to, float duration);
    static Tween Scale(Transform& transform, float to, float duration) {
        return Scale(transform, Vector3(to, to, to), duration);
    }

    // Any float, int32 (rounded), Vector2, Vector3 or Color value through a getter and a
    // setter. Give it a target with SetTarget so it dies with the object its setter writes.
    template <class Getter, class Setter>
    static Tween To(Getter&& getter, Setter&& setter, tween_detail::ValueOf<Getter> to,
                    float duration);

    // See TweenSystem::Kill(Object&).
    static int Kill(Object& target) { return TweenSystem::Current().Kill(target); }
    using TweenControls<Tween>::Kill;

    Tween& SetEase(Ease ease) {
        if (auto* s = slot()) {
            s->ease = ease;
            s->useCurve = false;
        }
        return *this;
    }
    // The curve maps progress to eased progress over its time range 0 .. last key time.
    Tween& SetEase(const AnimationCurve& curve) {
        if (auto* s = slot()) {
            s->curve = curve;  // copies into the slot's own key buffer
            s->useCurve = true;
        }
        return *this;
    }
    // The object the tween animates: it dies with it and Kill(target) finds it. Transform
    // tweens already target their transform and keep it.
    Tween& SetTarget(Object& target);

  private:
    friend class Sequence;
    Tween(uint32_t index, uint64_t serial) : TweenControls(index, serial) {}
    static Tween Make(Transform& transform, tween_detail::Property property, int axis,
                      const tween_detail::TweenValue& to, float duration);
};

using TweenHandle = Tween;

class Sequence : public TweenControls<Sequence> {
  public:
    Sequence() = default;  // a null handle: inactive

    // A sequence that dies with `target` and that Tween::Kill(target) finds.
    static Sequence Make(Object& target);
    static Sequence Make();

    // At the end of the sequence so far.
    Sequence& Append(Tween tween);
    // At the same time as the last thing appended, joined or inserted.
    Sequence& Join(Tween tween);
    // At `time` seconds from the sequence's start.
    Sequence& Insert(float time, Tween tween);
    Sequence& AppendInterval(float seconds);
    template <class F>
    Sequence& AppendCallback(F&& f) {
        return AddCallback(tween_detail::Placement::Append, 0, std::forward<F>(f));
    }
    template <class F>
    Sequence& InsertCallback(float time, F&& f) {
        return AddCallback(tween_detail::Placement::Insert, time, std::forward<F>(f));
    }

    // Length of one pass, in seconds (0 for a null handle).
    float duration() const {
        auto* s = slot();
        return s ? static_cast<float>(s->length) : 0.0f;
    }

  private:
    Sequence(uint32_t index, uint64_t serial) : TweenControls(index, serial) {}
    Sequence& Add(tween_detail::Placement placement, float time, const Tween& tween);
    template <class F>
    Sequence& AddCallback(tween_detail::Placement placement, float time, F&& f) {
        auto* sys = system();
        if (!sys || !slot()) return *this;
        auto created = sys->Create(tween_detail::Kind::Callback, false);
        created.slot.onComplete.emplace(std::forward<F>(f));
        sys->Place(index_, serial_, placement, time, created.index, created.slot.serial);
        return *this;
    }
};

template <class Getter, class Setter>
Tween Tween::To(Getter&& getter, Setter&& setter, tween_detail::ValueOf<Getter> to,
                float duration) {
    using T = tween_detail::ValueOf<Getter>;
    static_assert(tween_detail::kTweenable<T>,
                  "Tween::To animates float, int32_t, Vector2, Vector3 or Color");
    auto created = TweenSystem::Current().Create(tween_detail::Kind::Tweener, true);
    tween_detail::Slot& s = created.slot;
    s.property = tween_detail::Property::Custom;
    s.dims = tween_detail::kDims<T>;
    s.floatValue = std::is_same_v<T, float>;
    tween_detail::SetDuration(s, duration);
    s.to = tween_detail::Pack(to);
    s.getter.emplace([get = std::forward<Getter>(getter)]() mutable {
        return tween_detail::Pack(static_cast<T>(get()));
    });
    s.setter.emplace(
        [set = std::forward<Setter>(setter)](const tween_detail::TweenValue& v) mutable {
            set(tween_detail::Unpack<T>(v));
        });
    return Tween(created.index, s.serial);
}

}  // namespace engine
