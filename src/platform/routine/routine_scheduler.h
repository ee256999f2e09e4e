// Owns the frames of every running routine and resumes them once per frame.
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
    struct Entry {
        uint64_t id;
        Component* owner;
        Routine::Handle root;
        bool isInvoke;
        bool running;
        bool stopped;
    };

    void Resume(size_t index);
    void Finish(Entry& e);
    void Compact();

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int depth_ = 0;  // > 0 while routines are being resumed
    bool dirty_ = false;
};

}  // namespace engine
