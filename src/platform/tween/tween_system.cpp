/*
 * Runs tweens and sequences out of a pool of slots that are addressed by index plus serial. Create
 * takes a slot from the free list, and Tick walks active_ once a frame, advancing roots through
 * RunFast, AdvanceTweener or AdvanceSequence, while a sequence drives its children through Drive
 * and RunPass. Setters, getters and callbacks may kill or create tweens in the middle of this, so
 * the code tests Alive(index, serial) again after calling out. Slots released while a Busy scope
 * is open are freed when the outermost one closes, which keeps Slot references valid during the
 * walk. The fast path works from copies in active_ and uses releases_ and the object death count
 * to learn when to look at the slots again.
 */
#include "platform/tween/tween_system.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/runtime/fast_cast.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"

namespace engine {

using tween_detail::Kind;
using tween_detail::kNoParent;
using tween_detail::Placement;
using tween_detail::Property;
using tween_detail::SequenceChild;
using tween_detail::State;
using tween_detail::TweenValue;

namespace {

// Accumulated frame deltas land a hair short of exact sums; a tween whose time is within
// this of a boundary has reached it (the same tolerance timed routines use).
constexpr double kEpsilon = 1e-5;

// A longer sequence grows its vector once, and the slot keeps that capacity when it is reused.
constexpr size_t kReservedChildren = 6;

// The first serial is 1, so the 0 that Free writes into a slot never matches a created tween.
// Serials do not repeat, so an old handle fails the comparison once its index has been reused.
uint64_t NextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

TweenValue PackVector(const Vector3& v) {
    return {{v.x, v.y, v.z, 0}};
}
// The order is w, x, y, z, and UnpackQuaternion reads it back in the same order.
TweenValue PackQuaternion(const Quaternion& q) {
    return {{q.w, q.x, q.y, q.z}};
}
Quaternion UnpackQuaternion(const TweenValue& t) {
    Quaternion q;
    q.w = static_cast<float>(t.v[0]);
    q.x = static_cast<float>(t.v[1]);
    q.y = static_cast<float>(t.v[2]);
    q.z = static_cast<float>(t.v[3]);
    return q;
}

// Total time after the delay; infinite when endless.
double Span(const TweenSystem::Slot& s) {
    if (s.loops < 0) return std::numeric_limits<double>::infinity();
    // Three loops of 0.5 s give 1.5. A duration of 0 gives 0, so such a tween is done on its first
    // advance after the delay.
    return static_cast<double>(s.loops) * s.duration;
}

}  // namespace

// Scopes nest: a Kill(true) inside a callback inside a tick closes without freeing anything, since
// the outer frames still hold references to slots.
TweenSystem::Busy::~Busy() {
    if (--system.depth_ == 0) system.FlushReleases();
}

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Current() {
    return Runtime::Current().GetSystem<TweenSystem>();
}

// Handles go through this one, so using a handle when there is no runtime does nothing.
TweenSystem* TweenSystem::CurrentOrNull() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? &runtime->GetSystem<TweenSystem>() : nullptr;
}

void TweenSystem::OnTweens() {
    Tick(Time::deltaTime(), Time::unscaledDeltaTime());
}

// ---- Pool ----

void TweenSystem::Grow() {
    // Read before the new chunk is added, so it is the index of that chunk's first slot.
    const auto base = static_cast<uint32_t>(slotCount());
    chunks_.push_back(std::make_unique<Slot[]>(kChunkSize));
    // Room for a typical sequence in every slot, so reuse as a sequence does not allocate.
    for (uint32_t i = 0; i < kChunkSize; ++i)
        chunks_.back()[i].children.reserve(kReservedChildren);
    // Release and Free push indices onto these lists, and with room for all slots those pushes do
    // not allocate. pending_ and freeing_ trade buffers in FlushReleases, so both need the room.
    free_.reserve(slotCount());
    pending_.reserve(slotCount());
    freeing_.reserve(slotCount());
    // Lowest index first out.
    for (uint32_t i = kChunkSize; i-- > 0;)
        free_.push_back(base + i);
}

// With root false the slot gets no entry in active_, so Tick never sees it and it must be placed
// in a sequence to run. The returned Slot reference survives later growth because chunks are
// separate allocations, whereas a reference into active_ does not. Other fields are not set here:
// they hold the defaults that Free restored.
TweenSystem::Created TweenSystem::Create(Kind kind, bool root) {
    if (free_.empty()) Grow();
    const uint32_t index = free_.back();
    free_.pop_back();
    Slot& s = slot(index);
    s.serial = NextSerial();
    s.state = State::Active;
    s.kind = kind;
    if (root) {
        Entry& e = active_.emplace_back();
        e.index = index;
        e.serial = s.serial;
    }
    return {index, s};
}

// For callers that may change the slot. While a tween is on the fast path its elapsed time and
// setter state live in its entry, and Demote copies them back first. Peek is enough for reading.
TweenSystem::Slot* TweenSystem::Resolve(uint32_t index, uint64_t serial) {
    Slot* s = Peek(index, serial);
    if (s && s->fast) Demote(index, serial);  // a change the fast path would not see
    return s;
}

TweenSystem::Slot* TweenSystem::Peek(uint32_t index, uint64_t serial) {
    if (index >= slotCount()) return nullptr;
    Slot& s = slot(index);
    if (s.serial != serial || s.state != State::Active) return nullptr;
    // Even a query such as IsActive releases a tween whose target has died, without calling
    // OnComplete.
    if (s.life && !s.life->alive) {
        Release(index);
        return nullptr;
    }
    return &s;
}

size_t TweenSystem::activeCount() const {
    size_t n = 0;
    for (const Entry& e : active_) {
        const Slot& s = slot(e.index);
        // A tween moved into a sequence keeps its old entry until the next compaction, so the
        // parent test stops it from being counted beside its sequence.
        if (Alive(e.index, e.serial) && s.parent == kNoParent && (!s.life || s.life->alive)) ++n;
    }
    return n;
}

// The state changes at once, so handles and Alive fail from here on, while the contents stay until
// Free. The early return makes a second release harmless to the count and to pending_, which thus
// holds an index at most once. A sequence takes its children with it.
void TweenSystem::Release(uint32_t index) {
    Slot& s = slot(index);
    if (s.state != State::Active) return;
    s.state = State::Killed;
    ++releases_;
    compact_ = true;
    if (s.kind == Kind::Sequence) {
        for (const SequenceChild& c : s.children) {
            if (Alive(c.index, c.serial)) Release(c.index);
        }
    }
    if (depth_ > 0) {
        pending_.push_back(index);
    } else {
        Free(index);
    }
}

void TweenSystem::Free(uint32_t index) {
    Slot& s = slot(index);
    // Destroying these may run destructors of captured objects. The state is still Killed and the
    // index is not yet on free_, so such code can neither reach this slot through a handle nor be
    // given it by Create.
    s.setter.reset();
    s.getter.reset();
    s.onStart.reset();
    s.onUpdate.reset();
    s.onComplete.reset();
    s.life.reset();
    s.children.clear();  // keeps its capacity; so does the curve's key buffer
    s.serial = 0;
    // Create relies on the values set from here on, so a new Slot field needs its default restored
    // here too.
    s.state = State::Free;
    s.kind = Kind::Tweener;
    s.property = Property::Custom;
    s.axis = 0;
    s.dims = 1;
    s.ease = Ease::OutQuad;
    s.useCurve = false;
    s.loopType = LoopType::Restart;
    s.realTime = false;
    s.started = false;
    s.paused = false;
    s.fast = false;
    s.floatValue = false;
    s.calling = 0;
    s.parent = kNoParent;
    s.loops = 1;
    s.delay = 0;
    s.duration = 0;
    s.rate = 0;
    s.elapsed = 0;
    s.transform = nullptr;
    s.target = nullptr;
    s.from = {};
    s.to = {};
    s.length = 0;
    s.lastStart = 0;
    s.loopIndex = 0;
    s.passTime = 0;
    s.passBegun = false;
    free_.push_back(index);
}

void TweenSystem::FlushReleases() {
    // Freeing destroys callbacks and what they captured; that may kill more.
    while (!pending_.empty()) {
        // Swapping lets both vectors keep their capacity from one flush to the next.
        freeing_.swap(pending_);
        for (uint32_t index : freeing_)
            Free(index);
        freeing_.clear();
    }
}

void TweenSystem::Call(Slot& s, InlineFunction<void()>& fn, uint8_t bit) {
    // A callback is not re-entered: Kill(true) from a tween's own OnUpdate or OnComplete
    // finishes it without calling that callback again.
    if (!fn || (s.calling & bit)) return;
    // Keeps the slot, and with it the function being run, from being freed if the callback kills
    // its own tween. It also makes clearing the bit afterwards valid.
    Busy busy(*this);
    s.calling |= bit;
    fn();
    s.calling &= static_cast<uint8_t>(~bit);
}

// Place has already turned the child's delay and loops into fixed begin and end times, and a later
// change would no longer agree with them.
bool TweenSystem::CanRetime(const Slot& s, const char* what) const {
    if (s.parent != kNoParent) {
        Log::Error(fmt::format("Tween {}: ignored on a tween inside a sequence", what));
        return false;
    }
    return true;
}

bool TweenSystem::CanReplaceCallback(const Slot& s, uint8_t bit) const {
    // Emplacing a new function would destroy the one that is executing.
    if (s.calling & bit) {
        Log::Error("Tween: a callback cannot be replaced while it runs");
        return false;
    }
    return true;
}

// ---- Frame ----

// The same steps as AdvanceTweener and Apply take for such a tweener, in float where they
// take double (a float tween's values agree to float precision).
[[gnu::always_inline]] inline void TweenSystem::RunFast(size_t i, uint64_t& expected,
                                                        bool& validate) {
    // This reference holds only until the setter runs, because a new tween may reallocate active_.
    // After that point the entry is reached as active_[i], and index and serial are used from
    // their copies.
    Entry& e = active_[i];
    const uint32_t index = e.index;
    const uint64_t serial = e.serial;
    if (validate) [[unlikely]] {
        if (!Alive(index, serial)) {
            e.fast = false;  // its slot was freed, or reused
            return;
        }
        const Slot& s = slot(index);
        if (s.life && !s.life->alive) {  // its target was destroyed: it stops silently
            // The setter's current bytes must be back in the slot before Free destroys it. A
            // tweener has no children, so its release raises releases_ by exactly one, which the
            // increment of expected accounts for.
            LeaveFastPath(e, slot(index));
            Release(index);
            ++expected;
            return;
        }
    }
    // Elapsed time is a difference of clock values, so nothing is accumulated per entry. With
    // clock 10.4, start 10, delay 0.1 and duration 0.5, time is 0.3 and progress 0.6; OutQuad
    // makes that 0.6 * 1.4 = 0.84, and a tween from 2 to 12 writes 10.4.
    double time = std::max(0.0, (clock_[e.realTime] - e.start) - e.delay);
    const double span = e.duration;
    // With a span of 0.5, a time of 0.499995 counts as the end and is snapped to 0.5, so the last
    // write lands on the end value.
    const bool done = time + kEpsilon >= span;
    if (done) time = span;
    const float progress = std::min(static_cast<float>(time) * e.rate, 1.0f);
    // The default ease without the general switch's jump.
    const auto ease = static_cast<Ease>(e.ease);
    const float eased =
        ease == Ease::OutQuad ? progress * (2 - progress) : ApplyEase(ease, progress);
    const TweenValue value{{e.from + e.change * eased, 0, 0, 0}};
    e.invoke(e.setter, value);  // user code: may start tweens (active_ may grow) or kill any
    if (releases_ != expected || ObjectLife::deaths.load(std::memory_order_relaxed) != deathsSeen_)
        [[unlikely]] {
        validate = true;
        expected = releases_;
        if (!Alive(index, serial)) {
            // The setter killed its own tween. Its slot is still intact because Tick holds a Busy,
            // and it needs the setter's bytes back before it is freed.
            LeaveFastPath(active_[i], slot(index));
            return;
        }
    }
    if (!done) return;
    // Must come before Finish, whose OnComplete and Release work on the slot and not on the entry.
    LeaveFastPath(active_[i], slot(index));
    const uint64_t before = releases_;
    Finish(index, serial);
    // Finish accounts for one release, its own or a kill from inside OnComplete. A larger
    // difference means other slots were released, and later entries must be checked.
    if (releases_ - before > 1) validate = true;  // its OnComplete released others
    expected = releases_;
}

// The fast path: a started root tweener of one loop writing one value through its setter,
// with no curve and no OnUpdate, runs its frame from its entry in active_ (a dense array in
// creation order) without reading its slot. Its slot is read again only when a release
// happened that the tick did not make itself (user code may have killed it), and a change
// through a handle (Resolve) moves it back to the general path first. Targets are checked
// the same way: only in a tick after some object was destroyed.
void TweenSystem::Tick(float scaledDelta, float unscaledDelta) {
    {
        // Slots released during the walk are not reused until this scope ends, so a slot whose
        // serial is no longer alive still belongs to the tween that was just advanced.
        Busy busy(*this);
        // Index 0 is scaled and index 1 real time, which is why realTime can serve as the index.
        // The clocks move before the walk, so Promote and RunFast measure against the same value
        // within a tick.
        clock_[0] += scaledDelta;
        clock_[1] += unscaledDelta;
        uint64_t expected = releases_;
        // Kills or object deaths since the last tick: the fast path checks its slots.
        bool validate = releases_ != releasesSeen_ ||
                        ObjectLife::deaths.load(std::memory_order_relaxed) != deathsSeen_;
        const size_t count = active_.size();  // later ones start moving next tick
        for (size_t i = 0; i < count; ++i) {
            if (active_[i].fast) {
                RunFast(i, expected, validate);
                continue;
            }
            const uint32_t index = active_[i].index;
            const uint64_t serial = active_[i].serial;
            Slot* s = Resolve(index, serial);
            // A tween with a parent is advanced by its sequence, and doing it here as well would
            // move it twice.
            if (!s || s->parent != kNoParent || s->paused) continue;
            const float delta = s->realTime ? unscaledDelta : scaledDelta;
            if (s->kind == Kind::Sequence) {
                AdvanceSequence(index, serial, delta);
            } else {
                AdvanceTweener(index, serial, delta);
                // The slot can still be read after user code ran, but the entry has to be indexed
                // afresh because active_ may have grown.
                if (Alive(index, serial) && Promotable(*s)) Promote(active_[i], *s);
            }
            if (releases_ != expected) {
                validate = true;
                expected = releases_;
            }
        }
    }
    releasesSeen_ = releases_;
    deathsSeen_ = ObjectLife::deaths.load(std::memory_order_relaxed);
    if (compact_) {
        compact_ = false;
        // Runs after the Busy scope, so it also drops entries of tweens released while the flush
        // destroyed callbacks. Sequence children lose their entry but keep their slot. Erasing
        // keeps the remaining entries in creation order.
        std::erase_if(active_, [this](const Entry& e) {
            return !Alive(e.index, e.serial) || slot(e.index).parent != kNoParent;
        });
    }
}

bool TweenSystem::Promotable(const Slot& s) {
    // An entry holds one float start and change, one ease and a byte copy of the setter, so
    // whatever needs more stays on the general path: loops, curves, OnUpdate, other value types
    // and setters that are not small(). A duration of 0 is left to Apply.
    return s.kind == Kind::Tweener && s.parent == kNoParent && s.started && !s.paused &&
           s.loops == 1 && !s.useCurve && !s.onUpdate && s.duration > 0 &&
           s.property == Property::Custom && s.floatValue && s.setter.small() && s.calling == 0;
}

void TweenSystem::Promote(Entry& e, Slot& s) {
    e.fast = true;
    e.realTime = s.realTime;
    e.ease = static_cast<uint8_t>(s.ease);
    e.delay = s.delay;
    e.duration = s.duration;
    // Back-dated so that clock minus start equals the elapsed time. At clock 12 with 0.25 elapsed,
    // start is 11.75, and at clock 12.1 the tween is 0.35 in. Time spent paused earlier is not in
    // elapsed and so does not count.
    e.start = clock_[e.realTime] - s.elapsed;
    e.rate = static_cast<float>(s.rate);
    e.from = static_cast<float>(s.from.v[0]);
    e.change = static_cast<float>(s.to.v[0] - s.from.v[0]);
    e.invoke = s.setter.invoker();
    // From here the entry's copy is the live one, and the slot's bytes are stale until
    // LeaveFastPath copies them back.
    std::memcpy(e.setter, s.setter.storage(), sizeof e.setter);
    s.fast = true;
}

// The reverse of Promote for the two things that change while running: elapsed time and the state
// inside the setter.
void TweenSystem::LeaveFastPath(Entry& e, Slot& s) {
    s.elapsed = clock_[e.realTime] - e.start;
    std::memcpy(s.setter.storage(), e.setter, sizeof e.setter);  // with whatever it holds now
    s.fast = false;
    e.fast = false;
}

void TweenSystem::Demote(uint32_t index, uint64_t serial) {
    for (Entry& e : active_) {
        // The serial is compared too, since a stale entry for a reused index can remain until
        // compaction.
        if (e.fast && e.index == index && e.serial == serial) {
            LeaveFastPath(e, slot(index));
            return;
        }
    }
    slot(index).fast = false;
}

// ---- Kill ----

bool TweenSystem::Animates(uint32_t index, const Object* a, const Object* b) {
    const Slot& s = slot(index);
    // The null test matters: the partner may be null, and without the test a tween with no target
    // would match it.
    if (s.target && (s.target == a || s.target == b)) return true;
    if (s.kind != Kind::Sequence) return false;
    for (const SequenceChild& c : s.children) {
        // One matching child is enough for Kill to end the whole sequence, including children that
        // animate other objects.
        if (LiveChild(c) && Animates(c.index, a, b)) return true;
    }
    return false;
}

int TweenSystem::Kill(Object& target) {
    // A GameObject and its Transform count as one target, so killing either finds tweens set on
    // the other.
    const Object* partner = nullptr;
    if (auto* go = FastCast<GameObject>(&target)) {
        partner = &go->transform();
    } else if (auto* t = FastCast<Transform>(&target)) {
        partner = &t->gameObject();
    }
    int killed = 0;
    // Walks by index because Release may free at once, and destructors of captured objects may add
    // to active_. A sequence counts as one kill, whatever its number of children.
    for (size_t i = 0; i < active_.size(); ++i) {
        const uint32_t index = active_[i].index;
        Slot* s = Peek(index, active_[i].serial);
        if (!s || s->parent != kNoParent) continue;
        if (Animates(index, &target, partner)) {
            Release(index);
            ++killed;
        }
    }
    return killed;
}

void TweenSystem::Kill(uint32_t index, uint64_t serial, bool complete) {
    // A plain kill changes nothing the entry holds, so Peek avoids the search in Demote; the fast
    // path notices through releases_. Completing runs the slot's own code and needs it up to date.
    Slot* s = complete ? Resolve(index, serial) : Peek(index, serial);
    if (!s) return;
    if (!complete || s->parent != kNoParent) {
        Release(index);
        return;
    }
    // The steps below keep using s after callbacks that may release it.
    Busy busy(*this);
    if (s->kind == Kind::Sequence) {
        // Completing before the delay is over skips the rest of the delay but still reports the
        // start.
        if (!s->started) {
            s->started = true;
            Call(*s, s->onStart, tween_detail::kStartBit);
            if (!Alive(index, serial)) return;
        }
        // An endless sequence in its pass with index 3 gets 4 loops and so ends with that pass.
        // Left endless, Drive would never return from an infinite delta.
        if (s->loops < 0) s->loops = s->loopIndex + 1;
        Drive(index, serial, std::numeric_limits<double>::infinity());
    } else {
        CompleteTweener(index, serial);
    }
}

bool TweenSystem::IsPlaying(uint32_t index, uint64_t serial) {
    Slot* s = Peek(index, serial);
    if (!s || !s->started) return false;
    // A child that has started reports its sequence's state, since pausing applies to the sequence
    // as a whole. The recursion goes one level, as Place refuses nested sequences.
    if (s->parent != kNoParent) {
        Slot& seq = slot(s->parent);
        return IsPlaying(s->parent, seq.serial);
    }
    return !s->paused;
}

// ---- Tweeners ----

void TweenSystem::Capture(Slot& s) {
    Transform* t = s.transform;
    switch (s.property) {
        case Property::Custom:
            // Without a getter the start value stays at the zeros set by Free.
            if (s.getter) s.from = s.getter();
            break;
        case Property::Position:
            s.from = PackVector(t->position());
            break;
        case Property::LocalPosition:
            s.from = PackVector(t->localPosition());
            break;
        case Property::PositionAxis:
            // Axis tweens keep their single value in v[0] whichever axis they write.
            s.from.v[0] = t->position()[s.axis];
            break;
        case Property::LocalPositionAxis:
            s.from.v[0] = t->localPosition()[s.axis];
            break;
        case Property::Rotation:
            s.from = PackQuaternion(t->rotation());
            break;
        case Property::LocalRotation:
            s.from = PackQuaternion(t->localRotation());
            break;
        case Property::EulerAngles:
            s.from = PackVector(t->eulerAngles());
            break;
        case Property::LocalEulerAngles:
            s.from = PackVector(t->localEulerAngles());
            break;
        case Property::Scale:
            s.from = PackVector(t->localScale());
            break;
    }
}

void TweenSystem::Write(Slot& s, float eased) {
    const double e = eased;
    // Not clamped, so an ease that goes past 1 overshoots: from 0 to 10 at 1.1 gives 11. Doubles
    // hold int32 endpoints exactly.
    auto at = [&](int i) { return s.from.v[i] + (s.to.v[i] - s.from.v[i]) * e; };
    auto vec = [&] {
        return Vector3(static_cast<float>(at(0)), static_cast<float>(at(1)),
                       static_cast<float>(at(2)));
    };
    Transform* t = s.transform;
    switch (s.property) {
        case Property::Custom: {
            if (!s.setter) return;
            TweenValue v{{at(0), 0, 0, 0}};
            for (int i = 1; i < s.dims; ++i)
                v.v[i] = at(i);
            s.setter(v);
            return;
        }
        case Property::Position:
            t->SetPosition(vec());
            return;
        case Property::LocalPosition:
            t->SetLocalPosition(vec());
            return;
        case Property::PositionAxis: {
            Vector3 p = t->position();
            p[s.axis] = static_cast<float>(at(0));
            t->SetPosition(p);
            return;
        }
        case Property::LocalPositionAxis: {
            Vector3 p = t->localPosition();
            p[s.axis] = static_cast<float>(at(0));
            t->SetLocalPosition(p);
            return;
        }
        case Property::Rotation:
        case Property::LocalRotation: {
            // glm::slerp takes the shorter of the two arcs between the rotations.
            const Quaternion q =
                glm::slerp(UnpackQuaternion(s.from), UnpackQuaternion(s.to), eased);
            if (s.property == Property::Rotation) {
                t->SetRotation(q);
            } else {
                t->SetLocalRotation(q);
            }
            return;
        }
        case Property::EulerAngles:
            t->SetEulerAngles(vec());
            return;
        case Property::LocalEulerAngles:
            t->SetLocalEulerAngles(vec());
            return;
        case Property::Scale:
            t->SetLocalScale(vec());
            return;
    }
}

void TweenSystem::Apply(Slot& s, double time) {
    // Stays 1 for a zero duration and for the end of the last loop, unless a yoyo turns it round
    // below.
    float progress = 1;
    if (s.loops == 1 && s.duration > 0) {
        progress = static_cast<float>(std::min(time * s.rate, 1.0));  // the usual case
    } else if (s.duration > 0) {
        // With duration 0.5 and 3 loops, time 0.8 gives 1.6: loop 1 at progress 0.6, or 0.4 when
        // yoyo.
        const double loops = time * s.rate;
        double loop = std::floor(loops);
        // Time 1.5 in that example gives loop 3, which does not exist. Taking loop 2 at progress 1
        // keeps the final write at the end instead of wrapping to the start.
        if (s.loops >= 0 && loop >= s.loops) {
            loop = s.loops - 1;
        } else {
            progress = static_cast<float>(loops - loop);
        }
        if (s.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) >= 1.0) progress = 1 - progress;
    } else if (s.loopType == LoopType::Yoyo && s.loops >= 0 && s.loops % 2 == 0) {
        progress = 0;  // there and back, instantly
    }
    // The ease is applied after the yoyo reversal, so the way back retraces the way out. A curve
    // ending at time 2 is read at 1 for progress 0.5.
    const float eased =
        s.useCurve ? s.curve.Evaluate(progress * s.curve.endTime()) : ApplyEase(s.ease, progress);
    Write(s, eased);
}

bool TweenSystem::StartTweener(uint32_t index, uint64_t serial) {
    Slot& s = slot(index);
    // Set before user code runs, so a Kill(true) from the getter or OnStart completes the tween
    // without starting it a second time.
    s.started = true;
    Capture(s);
    if (!Alive(index, serial)) return false;  // the getter may kill it
    Call(s, s.onStart, tween_detail::kStartBit);
    return Alive(index, serial);
}

void TweenSystem::AdvanceTweener(uint32_t index, uint64_t serial, float delta) {
    Slot& s = slot(index);
    s.elapsed += delta;
    if (!s.started) {
        if (s.elapsed + kEpsilon < s.delay) return;
        if (!StartTweener(index, serial)) return;
    }
    // Time beyond the delay is kept: with delay 0.1 and 0.12 elapsed, the first write is already
    // 0.02 in.
    double time = std::max(0.0, s.elapsed - s.delay);
    // Read after StartTweener because OnStart may still change the loops through the handle.
    const double span = Span(s);
    const bool done = time + kEpsilon >= span;
    if (done) time = span;
    Apply(s, time);
    if (!Alive(index, serial)) return;
    if (s.onUpdate) Call(s, s.onUpdate, tween_detail::kUpdateBit);
    if (done && Alive(index, serial)) Finish(index, serial);
}

void TweenSystem::CompleteTweener(uint32_t index, uint64_t serial) {
    Slot& s = slot(index);
    if (!s.started && !StartTweener(index, serial)) return;
    if (s.loops < 0) {
        // Turns endless into a count that ends with the current loop. With duration 0.5 and time
        // 1.2, two loops are over, so loops becomes 3 and the span 1.5. The cap keeps the cast
        // within int.
        const double time = std::max(0.0, s.elapsed - s.delay);
        const double loop = s.duration > 0 ? std::floor(time / s.duration) : 0;
        s.loops = static_cast<int>(std::min(loop + 1, 1e9));
    }
    Apply(s, Span(s));
    if (!Alive(index, serial)) return;
    Call(s, s.onUpdate, tween_detail::kUpdateBit);
    if (Alive(index, serial)) Finish(index, serial);
}

void TweenSystem::Finish(uint32_t index, uint64_t serial) {
    Slot& s = slot(index);
    Call(s, s.onComplete, tween_detail::kCompleteBit);
    // Released only after OnComplete, so the handle is still active inside it. If the callback
    // killed the tween, there is nothing left to release.
    if (Alive(index, serial)) Release(index);
}

// ---- Sequences ----
//
// A sequence plays passes over its timeline (one per loop; every other one backwards when
// yoyo). Within a pass each child is driven when the pass reaches it and until it is done,
// and left alone otherwise, so a finished child does not keep overwriting its property.
// Children start (capture, OnStart) the first time they are reached, and their OnComplete
// and the sequence's callbacks fire when a forward pass passes them. A restarted pass first
// rewinds the children to their start values, latest first.

TweenSystem::Slot* TweenSystem::LiveChild(const SequenceChild& c) {
    // Null for a killed child or one whose target died. It stays in the list with its times, so
    // the rest of the sequence does not move up.
    return Resolve(c.index, c.serial);
}

void TweenSystem::Place(uint32_t seqIndex, uint64_t seqSerial, Placement placement, float time,
                        uint32_t childIndex, uint64_t childSerial) {
    Slot* seq = Resolve(seqIndex, seqSerial);
    Slot* child = Resolve(childIndex, childSerial);
    if (!seq || !child) return;
    if (seq->started) {
        Log::Error("Sequence: cannot add to a sequence that has started");
        // A callback has neither a handle nor an entry in active_, so nothing else would release
        // it. A refused tween stays a root and plays by itself.
        if (child->kind == Kind::Callback) Release(childIndex);
        return;
    }
    if (childIndex == seqIndex || child->kind == Kind::Sequence) return;
    if (child->parent != kNoParent || child->started) {
        Log::Error("Sequence: the tween is already in a sequence or has started");
        return;
    }
    child->parent = seqIndex;
    compact_ = true;
    // Time the tween already spent waiting as a root is dropped, and its delay starts over within
    // the sequence.
    child->elapsed = 0;
    child->paused = false;
    // Its infinite span would otherwise make the sequence's length infinite, and nothing appended
    // later would be reached.
    if (child->loops < 0) child->loops = 1;  // an endless tween plays once in a sequence
    double start = 0;
    switch (placement) {
        case Placement::Append:
            start = seq->length;
            break;
        case Placement::Join:
            start = seq->lastStart;
            break;
        case Placement::Insert:
            start = std::max(0.0f, time);
            break;
    }
    // A tween with delay 0.2, duration 0.5 and 2 loops, appended at length 1, begins at 1.2 and
    // ends at 2.2. lastStart is 1, without the delay, so a tween joined to it waits from 1 with
    // its own delay.
    const double begin = start + (child->kind == Kind::Callback ? 0.0 : child->delay);
    const double end = begin + (child->kind == Kind::Callback ? 0.0 : Span(*child));
    seq->children.push_back({childIndex, childSerial, begin, end, 0});
    seq->lastStart = start;
    // A joined or inserted tween may end before the current length, which must not shrink.
    seq->length = std::max(seq->length, end);
}

void TweenSystem::AppendInterval(uint32_t seqIndex, uint64_t seqSerial, float seconds) {
    Slot* seq = Resolve(seqIndex, seqSerial);
    if (!seq) return;
    if (seq->started) {
        Log::Error("Sequence: cannot add to a sequence that has started");
        return;
    }
    // A Join after an interval starts where the interval began: at length 1, an interval of 0.5
    // leaves lastStart 1 and length 1.5.
    seq->lastStart = seq->length;
    seq->length += std::max(0.0f, seconds);
}

void TweenSystem::AdvanceSequence(uint32_t index, uint64_t serial, float delta) {
    Slot& s = slot(index);
    s.elapsed += delta;
    double step = delta;
    if (!s.started) {
        if (s.elapsed + kEpsilon < s.delay) return;
        s.started = true;
        if (s.length <= kEpsilon) s.loops = 1;  // nothing to loop over
        Call(s, s.onStart, tween_detail::kStartBit);
        if (!Alive(index, serial)) return;
        // On the starting frame only the time past the delay is played. With delay 0.5 and 0.6
        // elapsed, that is 0.1.
        step = std::max(0.0, s.elapsed - s.delay);
    }
    Drive(index, serial, step);
}

void TweenSystem::Drive(uint32_t index, uint64_t serial, double delta) {
    Slot& s = slot(index);
    // Repeated here because Kill(true) arrives without going through AdvanceSequence. A pass of no
    // length uses up no time, so an endless one would never leave the loop.
    if (s.length <= kEpsilon) s.loops = 1;
    double remaining = delta;
    // One turn covers at most one pass. With length 1, passTime 0.8 and delta 0.5, the first turn
    // plays 0.2 to the end and the second carries 0.3 into the next pass, if loops remain.
    for (;;) {
        const bool forward = s.loopType == LoopType::Restart || s.loopIndex % 2 == 0;
        if (!s.passBegun) {
            s.passBegun = true;
            // A child's pass mark is 0 until it is reached, 1 while it runs and 2 once done, which
            // makes RunPass skip it until the next pass.
            for (SequenceChild& c : s.children)
                c.pass = 0;
            if (s.loopIndex > 0 && s.loopType == LoopType::Restart) Rewind(s);
        }
        const double step = std::min(remaining, s.length - s.passTime);
        s.passTime += step;
        remaining -= step;
        const bool passDone = s.passTime + kEpsilon >= s.length;
        if (passDone) s.passTime = s.length;
        // The position on the timeline: 0.5 into a backward pass of length 2 is 1.5.
        const double b = forward ? s.passTime : s.length - s.passTime;
        if (!RunPass(index, serial, b, forward)) return;
        if (!passDone) break;
        ++s.loopIndex;
        s.passBegun = false;
        s.passTime = 0;
        if (s.loops >= 0 && s.loopIndex >= s.loops) {
            // OnUpdate runs once per call, however many passes the call went through.
            Call(s, s.onUpdate, tween_detail::kUpdateBit);
            if (Alive(index, serial)) Finish(index, serial);
            return;
        }
        // A leftover this small does not open a new pass, so the end of this one stays in place
        // until the next advance instead of being rewound at once.
        if (remaining <= kEpsilon) break;
    }
    Call(s, s.onUpdate, tween_detail::kUpdateBit);
}

// Drives the children that the pass has reached by position `to`. Returns false once the sequence
// itself has been killed, and the caller must then stop touching it.
bool TweenSystem::RunPass(uint32_t index, uint64_t serial, double to, bool forward) {
    Slot& seq = slot(index);
    const size_t n = seq.children.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t i = forward ? k : n - 1 - k;
        const SequenceChild c = seq.children[i];
        if (c.pass == 2) continue;
        // Going forward, a child waits for its begin; going backward, for the position to fall to
        // its end. A child from 1.2 to 2.2 is skipped at 2.5 on the way back and driven at 2.0.
        if (forward ? to + kEpsilon < c.begin : to - kEpsilon > c.end) continue;
        Slot* child = LiveChild(c);
        if (!child) continue;
        if (!child->started) {
            child->started = true;
            if (child->kind == Kind::Tweener) {
                Capture(*child);
                if (!Alive(index, serial)) return false;
            }
            if (Alive(c.index, c.serial)) Call(*child, child->onStart, tween_detail::kStartBit);
            if (!Alive(index, serial)) return false;
            if (!Alive(c.index, c.serial)) continue;
        }
        const double span = c.end - c.begin;
        // A long step that jumps past a child is clamped to its span, so the child still gets its
        // final value.
        double local = std::clamp(to - c.begin, 0.0, span);
        const bool done = forward ? local + kEpsilon >= span : local <= kEpsilon;
        if (done) local = forward ? span : 0.0;
        // Marked before user code runs, so a Kill(true) on the sequence from one of the callbacks
        // does not drive a finished child again. The write goes to the list because c is a copy.
        seq.children[i].pass = done ? 2 : 1;
        if (child->kind == Kind::Tweener) {
            Apply(*child, local);
            if (!Alive(index, serial)) return false;
            if (Alive(c.index, c.serial)) Call(*child, child->onUpdate, tween_detail::kUpdateBit);
            if (!Alive(index, serial)) return false;
        }
        // A sequence callback has a span of 0 and is done as soon as it is reached. In a yoyo of 3
        // loops it fires in the first and third pass, not in the backward one.
        if (done && forward && Alive(c.index, c.serial)) {
            Call(*child, child->onComplete, tween_detail::kCompleteBit);
            if (!Alive(index, serial)) return false;
        }
    }
    return true;
}

void TweenSystem::Rewind(Slot& seq) {
    // When two children move the same property, 0 to 5 and then 5 to 9, this order writes 5 and
    // then 0, leaving the value the sequence began with. Children that have not started have no
    // captured value to go back to.
    for (size_t k = seq.children.size(); k-- > 0;) {
        Slot* child = LiveChild(seq.children[k]);
        if (child && child->started && child->kind == Kind::Tweener) Apply(*child, 0);
    }
}

}  // namespace engine
