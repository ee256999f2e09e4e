// Timed callbacks for the local services, run on the main thread from the owner's Tick and
// counted in real (unscaled) seconds, so they keep running while the game's time scale is 0.
//
// A callback never runs inside the call that scheduled it: After(0, fn) runs at the next Tick,
// and callbacks scheduled while a Tick fires run in a later one. So a caller is never
// re-entered from its own request, the way an SDK delivers its events in a later frame.
// Callbacks due in the same Tick run in order of their due time, then of scheduling.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class ServiceEventQueue {
  public:
    // Main thread: runs `fn` at the first Tick at which `seconds` of real time have passed
    // since the next Tick began counting.
    void After(double seconds, std::function<void()> fn);
    // Any thread: runs `fn` on the main thread at the next Tick.
    void Post(std::function<void()> fn);
    // Main thread, once per frame, with the frame's real delta.
    void Tick(double realDelta);
    // Drops every waiting callback without calling it.
    void Clear();
    size_t pendingCount() const;

  private:
    struct Item {
        double remaining;
        uint64_t seq;
        std::function<void()> fn;
    };
    std::vector<Item> items_;
    uint64_t nextSeq_ = 0;

    mutable std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace engine
