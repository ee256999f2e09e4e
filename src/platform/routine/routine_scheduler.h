// Owns the frames of every running routine and resumes them once per frame.
//
// Routines waiting on time sit in a timer queue per clock (a binary heap by due time), so a
// frame visits only the routines that are due and those waiting on something it must ask
// (NextFrame, WaitUntil); thousands of routines waiting on seconds cost nothing until they
// wake. Routines that wake in the same frame resume in the order they were started.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/routine/routine.h"

namespace engine {

class Component;

class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine until its first wait; a routine that ends at once returns a handle
    // that is already finished.
    RoutineHandle Start(Component* owner, Routine routine, bool isInvoke = false);
    void Stop(RoutineHandle handle);
    void StopAll(Component* owner);
    void StopInvokes(Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    bool HasInvokes(const Component* owner) const;
    size_t count() const;

    // Destroys every routine frame (runtime shutdown).
    void Clear();

    // The frame's routine step.
    void Tick();

  private:
    // Slots keep their index for the life of the routine in them; freed slots are reused.
    struct Entry {
        uint64_t id = 0;  // 0: a free slot
        Component* owner = nullptr;
        Routine::Handle root;
        bool isInvoke = false;
        bool running = false;
        bool stopped = false;
        bool timed = false;    // its current wait is in a timer queue
        bool counted = false;  // counted in its owner's tally of live routines
        uint32_t filing = 0;   // counts the waits it was filed under; stale filings differ
    };
    // A routine filed under its current wait.
    struct Filed {
        uint64_t id;
        uint32_t slot;
        uint32_t filing;
        double due;     // clock time at which a timed wait is over
        int64_t frame;  // the frame the wait began in
        uint8_t clock;  // timer queue index; kPolled when asked every frame
    };
    static constexpr uint8_t kPolled = 2;

    void Resume(uint32_t slot);
    void Finish(uint32_t slot);
    // Takes a stopping or finished routine off its owner's tally (once).
    static void Release(Entry& e);
    void Compact();
    // Files the routine in its slot under the wait it is suspended on.
    void File(uint32_t slot);
    bool Current(const Filed& f) const;
    // The clock time of the current frame (its delta included once the frame has begun).
    double FrameClock(int clock) const;
    void PushTimer(const Filed& f);
    static bool LaterDue(const Filed& a, const Filed& b);
    void PurgeStaleTimers();
    template <class Match>
    void StopWhere(Match match);

    std::vector<Entry> entries_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> finished_;  // stopped slots to free once no resume is under way
    std::vector<Filed> timers_[2];    // heaps by due time: scaled, unscaled
    std::vector<Filed> polled_;       // waits asked every frame
    std::vector<Filed> wake_;         // scratch for Tick
    double clock_[2] = {0, 0};        // scaled and unscaled time over the ticked frames
    int64_t tickFrame_ = -1;          // the frame of the last Tick
    size_t staleTimers_ = 0;
    uint64_t nextId_ = 1;
    int depth_ = 0;  // > 0 while routines are being resumed
};

}  // namespace engine
