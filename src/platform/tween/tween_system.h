// TweenSystem: the runtime's pool of tweens and sequences, advanced once per frame in the
// tween phase (after timed routines). Game code talks to it through the Tween and Sequence
// handles (tween.h); tests and benchmarks may call Tick directly.
//
// Pooling: slots live in fixed-size chunks that never move, are reused through a free list
// and keep their buffers (callbacks are stored inline, sequence child lists and curve keys
// keep their capacity), so tweens starting and ending every frame at a stable count cost no
// heap allocation. A slot is named by (index, serial); the serial is unique for the life of
// the process, so a stale handle, even one from an earlier runtime, never matches.
//
// Re-entrancy: callbacks may start and kill tweens, their own included. While any callback
// or setter runs, killed slots are only marked; they are freed once the outermost call
// returns, so nothing a callback lives in is destroyed under it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/animation_curve.h"
#include "platform/tween/ease.h"
#include "platform/tween/inline_function.h"

namespace engine {

class Transform;

enum class LoopType {
    Restart,  // each loop starts again from the start value
    Yoyo,     // every other loop plays backwards
};

enum class RotateMode {
    Shortest,   // turns the short way to the end rotation
    Beyond360,  // interpolates the euler angles themselves: 0 -> 720 spins twice
};

namespace tween_detail {

// A tweened value: up to four components, in double so int32 counters stay exact.
struct TweenValue {
    double v[4] = {0, 0, 0, 0};
};

enum class Kind : uint8_t { Tweener, Sequence, Callback };
enum class State : uint8_t { Free, Active, Killed };
enum class Property : uint8_t {
    Custom,  // getter and setter
    Position,
    LocalPosition,
    PositionAxis,
    LocalPositionAxis,
    Rotation,  // shortest way, quaternions
    LocalRotation,
    EulerAngles,  // beyond 360, euler values
    LocalEulerAngles,
    Scale,
};
enum class Placement : uint8_t { Append, Join, Insert };

// Which callback of a slot is running (a running callback cannot be replaced).
enum CallbackBit : uint8_t { kStartBit = 1, kUpdateBit = 2, kCompleteBit = 4 };

constexpr uint32_t kNoParent = UINT32_MAX;

struct SequenceChild {
    uint32_t index;
    uint64_t serial;
    double begin;  // sequence time at which the child starts (after its own delay)
    double end;
    uint8_t pass;  // 0 not reached in this pass, 1 under way, 2 done
};

struct Slot {
    // Read every frame.
    uint64_t serial = 0;
    State state = State::Free;
    Kind kind = Kind::Tweener;
    Property property = Property::Custom;
    uint8_t axis = 0;
    uint8_t dims = 1;
    Ease ease = Ease::OutQuad;
    bool useCurve = false;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool started = false;
    bool paused = false;
    bool fast = false;        // its frame runs on the fast path: its elapsed time is in the entry
    bool floatValue = false;  // a getter/setter tween of a float
    uint8_t calling = 0;      // CallbackBit of callbacks under way
    uint32_t parent = kNoParent;
    int loops = 1;  // -1: endless
    float delay = 0;
    float duration = 0;
    double rate = 0;  // 1 / duration, 0 when the duration is 0
    double elapsed = 0;
    std::shared_ptr<ObjectLife> life;  // the target's; null when there is no target
    Transform* transform = nullptr;
    TweenValue from, to;
    InlineFunction<void(const TweenValue&)> setter;
    InlineFunction<void()> onUpdate;

    // Read at start and end.
    Object* target = nullptr;
    InlineFunction<TweenValue()> getter;
    InlineFunction<void()> onStart;
    InlineFunction<void()> onComplete;  // a sequence callback's body, for Kind::Callback
    AnimationCurve curve;

    // Sequences.
    std::vector<SequenceChild> children;
    double length = 0;     // one pass
    double lastStart = 0;  // where Join places the next child
    int loopIndex = 0;
    double passTime = 0;
    bool passBegun = false;
};

inline void SetDuration(Slot& s, float seconds) {
    s.duration = seconds > 0 ? seconds : 0;
    s.rate = s.duration > 0 ? 1.0 / s.duration : 0;
}

}  // namespace tween_detail

class TweenSystem final : public RuntimeSystem {
  public:
    TweenSystem();
    ~TweenSystem() override;

    // The current runtime's system (created on first use); null when no runtime runs.
    static TweenSystem& Current();
    static TweenSystem* CurrentOrNull();

    void OnTweens() override;
    // Advances every running tween and sequence by the frame's deltas. Tweens started
    // during the tick (from callbacks) first move on the next one.
    void Tick(float scaledDelta, float unscaledDelta);

    // Kills, without completion calls, every tween and sequence animating `target` (a
    // GameObject and its Transform count as one target; a sequence animates whatever its
    // tweens do). Returns how many were killed.
    int Kill(Object& target);

    // Tweens and sequences that run on their own (those inside a sequence are not counted).
    size_t activeCount() const;
    // Slots in the pool, free or in use.
    size_t slotCount() const { return chunks_.size() * kChunkSize; }

    // ---- Used by the handles ----
    using Slot = tween_detail::Slot;
    struct Created {
        uint32_t index;
        Slot& slot;
    };
    Created Create(tween_detail::Kind kind, bool root);
    // The live slot, or null, for a change made through a handle. A slot whose target was
    // destroyed is released here.
    Slot* Resolve(uint32_t index, uint64_t serial);
    // The same for reading only.
    Slot* Peek(uint32_t index, uint64_t serial);
    void Kill(uint32_t index, uint64_t serial, bool complete);
    bool IsPlaying(uint32_t index, uint64_t serial);
    // False (with an error in the log) when the slot's timing can no longer change.
    bool CanRetime(const Slot& slot, const char* what) const;
    // False (with an error in the log) when that callback is running.
    bool CanReplaceCallback(const Slot& slot, uint8_t bit) const;
    void Place(uint32_t seqIndex, uint64_t seqSerial, tween_detail::Placement placement, float time,
               uint32_t childIndex, uint64_t childSerial);
    void AppendInterval(uint32_t seqIndex, uint64_t seqSerial, float seconds);

  private:
    using Setter = InlineFunction<void(const tween_detail::TweenValue&)>;
    static constexpr uint32_t kChunkShift = 8;
    static constexpr uint32_t kChunkSize = 1u << kChunkShift;

    // One cache line. A running float tweener on the fast path keeps here what its frame
    // reads, so the frame does not go through its slot (see Tick).
    struct Entry {
        uint64_t serial = 0;
        // Clock time at which its elapsed time was 0: while on the fast path its elapsed
        // time is the clock's time since then, so its frame writes nothing here.
        double start = 0;
        float delay = 0;
        float duration = 0;
        float rate = 0;
        float from = 0;
        float change = 0;  // end - start
        uint32_t index = 0;
        bool fast = false;
        bool realTime = false;
        uint8_t ease = 0;
        // A copy of the slot's setter (small and trivially copyable), called instead of it
        // and copied back when the tweener leaves the fast path.
        Setter::Invoker invoke = nullptr;
        alignas(8) unsigned char setter[Setter::kSmall] = {};
    };
    static_assert(sizeof(Entry) <= 64);
    // Holds off freeing while user code (callbacks, getters, setters) may be running.
    struct Busy {
        explicit Busy(TweenSystem& s) : system(s) { ++system.depth_; }
        ~Busy();
        TweenSystem& system;
    };

    Slot& slot(uint32_t index) { return chunks_[index >> kChunkShift][index & (kChunkSize - 1)]; }
    const Slot& slot(uint32_t index) const {
        return chunks_[index >> kChunkShift][index & (kChunkSize - 1)];
    }
    bool Alive(uint32_t index, uint64_t serial) const {
        const Slot& s = slot(index);
        return s.serial == serial && s.state == tween_detail::State::Active;
    }
    // Whether the slot's frame can run on the fast path, and moving it there and back.
    static bool Promotable(const Slot& s);
    void Promote(Entry& e, Slot& s);
    void Demote(uint32_t index, uint64_t serial);
    void LeaveFastPath(Entry& e, Slot& s);
    // One frame of a fast-path tweener; `expected` counts the releases the tick knows of, and
    // `validate` turns on once user code may have released others.
    void RunFast(size_t i, uint64_t& expected, bool& validate);
    void Grow();
    void Release(uint32_t index);
    void Free(uint32_t index);
    void FlushReleases();
    void Call(Slot& s, InlineFunction<void()>& fn, uint8_t bit);

    // Tweeners.
    void Capture(Slot& s);
    void Write(Slot& s, float eased);
    void Apply(Slot& s, double time);  // time since the end of the delay
    bool StartTweener(uint32_t index, uint64_t serial);
    void AdvanceTweener(uint32_t index, uint64_t serial, float delta);
    void CompleteTweener(uint32_t index, uint64_t serial);
    void Finish(uint32_t index, uint64_t serial);

    // Sequences.
    void AdvanceSequence(uint32_t index, uint64_t serial, float delta);
    void Drive(uint32_t index, uint64_t serial, double delta);
    // Drives the children to timeline position `to`; false once the sequence was killed.
    bool RunPass(uint32_t index, uint64_t serial, double to, bool forward);
    void Rewind(Slot& seq);
    Slot* LiveChild(const tween_detail::SequenceChild& child);
    bool Animates(uint32_t index, const Object* a, const Object* b);

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::vector<uint32_t> free_;
    std::vector<Entry> active_;      // roots in creation order
    std::vector<uint32_t> pending_;  // killed while busy; freed when it ends
    std::vector<uint32_t> freeing_;  // scratch for FlushReleases
    int depth_ = 0;
    uint64_t releases_ = 0;      // slots released so far; a change means entries may be dead
    uint64_t releasesSeen_ = 0;  // releases_ at the end of the last tick
    uint64_t deathsSeen_ = 0;    // ObjectLife::deaths then
    double clock_[2] = {0, 0};   // scaled and real time, summed over the ticks
    bool compact_ = false;       // active_ holds entries that ended or went into a sequence
};

}  // namespace engine
