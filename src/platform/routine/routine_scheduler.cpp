#include "platform/routine/routine_scheduler.h"

#include <algorithm>

#include "platform/runtime/component.h"
#include "platform/runtime/time.h"

namespace engine {

namespace {

// Float sums of frame deltas drift below round durations (60 x 1/60 < 1); this absorbs it.
constexpr double kEpsilon = 1e-5;

Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().child)
        h = h.promise().child;
    return h;
}

}  // namespace

// Earliest due first (the heap functions keep the largest on top); ties by start order.
bool RoutineScheduler::LaterDue(const Filed& a, const Filed& b) {
    return a.due != b.due ? a.due > b.due : a.id > b.id;
}

void RoutineScheduler::PushTimer(const Filed& f) {
    entries_[f.slot].timed = true;
    timers_[f.clock].push_back(f);
    std::push_heap(timers_[f.clock].begin(), timers_[f.clock].end(), LaterDue);
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_) {
        if (e.root) e.root.destroy();
    }
    entries_.clear();
    freeSlots_.clear();
    finished_.clear();
    timers_[0].clear();
    timers_[1].clear();
    polled_.clear();
    staleTimers_ = 0;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, bool isInvoke) {
    if (!routine.valid()) return {};
    uint32_t slot;
    if (freeSlots_.empty()) {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    Entry& e = entries_[slot];
    e.id = nextId_++;
    e.owner = owner;
    e.root = routine.release();
    e.isInvoke = isInvoke;
    e.counted = owner != nullptr;
    if (owner) ++owner->liveRoutines_;
    const RoutineHandle handle{e.id};
    Resume(slot);
    return handle;
}

void RoutineScheduler::Resume(uint32_t slot) {
    Routine::Handle h = Innermost(entries_[slot].root);
    entries_[slot].running = true;
    ++depth_;
    h.resume();  // may start routines: entries_ may reallocate, but slots hold (see Compact)
    --depth_;
    Entry& e = entries_[slot];
    e.running = false;
    if (e.stopped || e.root.done()) {
        Finish(slot);
    } else {
        File(slot);
    }
}

double RoutineScheduler::FrameClock(int clock) const {
    if (tickFrame_ == Time::frameCount()) return clock_[clock];
    return clock_[clock] + (clock == 0 ? Time::deltaTime() : Time::unscaledDeltaTime());
}

void RoutineScheduler::File(uint32_t slot) {
    Entry& e = entries_[slot];
    ++e.filing;
    e.timed = false;
    const RoutineWait* wait = Innermost(e.root).promise().wait;
    if (!wait) return;  // suspended on something that is not a routine wait: never resumed
    Filed f{e.id, slot, e.filing, 0, Time::frameCount(), kPolled};
    if (wait->clock() == WaitClock::None) {
        polled_.push_back(f);
        return;
    }
    f.clock = wait->clock() == WaitClock::Scaled ? 0 : 1;
    f.due = FrameClock(f.clock) + wait->seconds();
    PushTimer(f);
}

bool RoutineScheduler::Current(const Filed& f) const {
    const Entry& e = entries_[f.slot];
    return e.id == f.id && e.filing == f.filing && !e.stopped && e.root;
}

void RoutineScheduler::Release(Entry& e) {
    if (!e.counted) return;
    e.counted = false;
    --e.owner->liveRoutines_;
}

void RoutineScheduler::Finish(uint32_t slot) {
    Entry& e = entries_[slot];
    Release(e);
    if (e.root) {  // once per routine: its slot is freed at the next Compact
        e.root.destroy();
        finished_.push_back(slot);
    }
    e.root = {};
    if (e.timed) ++staleTimers_;
    e.timed = false;
    e.stopped = true;
}

template <class Match>
void RoutineScheduler::StopWhere(Match match) {
    for (uint32_t slot = 0; slot < entries_.size(); ++slot) {
        Entry& e = entries_[slot];
        if (e.id == 0 || e.stopped || !match(e)) continue;
        Release(e);  // a running routine's owner may be gone by the time its resume returns
        if (e.running) {
            e.stopped = true;  // destroyed when its resume returns
        } else {
            Finish(slot);
        }
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    StopWhere([&](const Entry& e) { return e.id == handle.id; });
}

void RoutineScheduler::StopAll(Component* owner) {
    // Every component torn down asks; most never started a routine.
    if (owner && owner->liveRoutines_ == 0) return;
    StopWhere([&](const Entry& e) { return e.owner == owner; });
}

void RoutineScheduler::StopInvokes(Component* owner) {
    if (owner && owner->liveRoutines_ == 0) return;
    StopWhere([&](const Entry& e) { return e.owner == owner && e.isInvoke; });
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle && std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
               return e.id == handle.id && !e.stopped && e.root && !e.root.done();
           });
}

bool RoutineScheduler::HasInvokes(const Component* owner) const {
    if (owner && owner->liveRoutines_ == 0) return false;
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.id != 0 && e.owner == owner && e.isInvoke && !e.stopped;
    });
}

size_t RoutineScheduler::count() const {
    return static_cast<size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const Entry& e) { return e.id != 0 && !e.stopped; }));
}

void RoutineScheduler::Tick() {
    tickFrame_ = Time::frameCount();
    clock_[0] += Time::deltaTime();
    clock_[1] += Time::unscaledDeltaTime();
    PurgeStaleTimers();

    // The routines that may wake: those due on either clock and those asked every frame.
    // Routines started during this pass have already run to their first wait and cannot be
    // ready in the frame they began, so the pass covers only those filed at its start.
    wake_.clear();
    for (int c = 0; c < 2; ++c) {
        auto& heap = timers_[c];
        while (!heap.empty() && heap.front().due <= clock_[c] + kEpsilon) {
            std::pop_heap(heap.begin(), heap.end(), LaterDue);
            if (Current(heap.back())) {
                entries_[heap.back().slot].timed = false;
                wake_.push_back(heap.back());
            } else if (staleTimers_ > 0) {
                --staleTimers_;
            }
            heap.pop_back();
        }
    }
    wake_.insert(wake_.end(), polled_.begin(), polled_.end());
    polled_.clear();
    std::sort(wake_.begin(), wake_.end(),
              [](const Filed& a, const Filed& b) { return a.id < b.id; });

    for (const Filed& f : wake_) {
        if (!Current(f)) continue;  // stopped, or resumed under another wait meanwhile
        Routine::Handle h = Innermost(entries_[f.slot].root);
        RoutineWait* wait = h.promise().wait;
        const bool sameFrame = f.frame == tickFrame_;
        const bool ready = f.clock == kPolled ? wait->Ready() : !sameFrame;
        if (ready) {
            h.promise().wait = nullptr;
            Resume(f.slot);
        } else if (f.clock == kPolled) {
            polled_.push_back(f);
        } else {  // due, but in the frame it began: the next frame resumes it
            PushTimer(f);
        }
    }
    Compact();
}

// Timers of routines stopped before they were due are dropped when they come up, or here
// once they are most of a queue, so stopping long waits never lets the queues grow.
void RoutineScheduler::PurgeStaleTimers() {
    const size_t total = timers_[0].size() + timers_[1].size();
    if (staleTimers_ < 64 || staleTimers_ * 2 < total) return;
    for (auto& heap : timers_) {
        std::erase_if(heap, [this](const Filed& f) { return !Current(f); });
        std::make_heap(heap.begin(), heap.end(), LaterDue);
    }
    staleTimers_ = 0;
}

// Slots are only taken while routines run and freed here, outside any resume, so a slot
// taken before a resume still names the same routine after it.
void RoutineScheduler::Compact() {
    if (depth_ > 0 || finished_.empty()) return;
    for (uint32_t slot : finished_) {
        entries_[slot] = Entry{};
        freeSlots_.push_back(slot);
    }
    finished_.clear();
}

}  // namespace engine
