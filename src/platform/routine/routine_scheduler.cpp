#include "platform/routine/routine_scheduler.h"

#include <algorithm>

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_) {
        if (e.root) e.root.destroy();
    }
    entries_.clear();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, bool isInvoke) {
    if (!routine.valid()) return {};
    entries_.push_back({nextId_++, owner, routine.release(), isInvoke, false, false});
    const RoutineHandle handle{entries_.back().id};
    Resume(entries_.size() - 1);
    return handle;
}

void RoutineScheduler::Resume(size_t index) {
    Routine::Handle h = entries_[index].root;
    while (h.promise().child)
        h = h.promise().child;
    entries_[index].running = true;
    ++depth_;
    h.resume();  // may start routines: entries_ may reallocate, but indexes hold (see Compact)
    --depth_;
    Entry& e = entries_[index];
    e.running = false;
    if (e.stopped || e.root.done()) Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.root) e.root.destroy();
    e.root = {};
    e.stopped = true;
    dirty_ = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : entries_) {
        if (e.id != handle.id || e.stopped) continue;
        if (e.running) {
            e.stopped = true;  // destroyed when its resume returns
        } else {
            Finish(e);
        }
        break;
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAll(Component* owner) {
    for (auto& e : entries_) {
        if (e.owner != owner || e.stopped) continue;
        if (e.running) {
            e.stopped = true;
        } else {
            Finish(e);
        }
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::StopInvokes(Component* owner) {
    for (auto& e : entries_) {
        if (e.owner != owner || !e.isInvoke || e.stopped) continue;
        if (e.running) {
            e.stopped = true;
        } else {
            Finish(e);
        }
    }
    if (depth_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.id == handle.id && !e.stopped && e.root && !e.root.done();
    });
}

bool RoutineScheduler::HasInvokes(const Component* owner) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.owner == owner && e.isInvoke && !e.stopped;
    });
}

size_t RoutineScheduler::count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineScheduler::Tick() {
    // Routines started during this pass have already run to their first wait and cannot be
    // ready in the frame they began, so the pass covers only those present at its start.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.stopped || !e.root) continue;
        Routine::Handle h = e.root;
        while (h.promise().child)
            h = h.promise().child;
        RoutineWait* wait = h.promise().wait;
        if (wait && wait->Ready()) {
            h.promise().wait = nullptr;
            Resume(i);
        }
    }
    Compact();
}

// Entries are only appended while routines run and removed here, outside any resume, so an
// index taken before a resume stays valid after it.
void RoutineScheduler::Compact() {
    if (!dirty_ || depth_ > 0) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.stopped && !e.running; }),
                   entries_.end());
    dirty_ = false;
}

}  // namespace engine
