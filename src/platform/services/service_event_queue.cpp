#include "platform/services/service_event_queue.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {
// Sums of float frame deltas drift below round durations (30 x 1/60 < 0.5); this absorbs it,
// the same tolerance the timed routines use.
constexpr double kEpsilon = 1e-5;
}  // namespace

void ServiceEventQueue::After(double seconds, std::function<void()> fn) {
    items_.push_back(Item{std::max(0.0, seconds), nextSeq_++, std::move(fn)});
}

void ServiceEventQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

void ServiceEventQueue::Tick(double realDelta) {
    {
        std::lock_guard lock(postMutex_);
        for (auto& fn : posted_)
            items_.push_back(Item{0, nextSeq_++, std::move(fn)});
        posted_.clear();
    }
    // The due batch is ours alone: callbacks may schedule more (into items_, for a later
    // Tick) or clear the queue without pulling the batch from under us. Nothing is allocated
    // on a frame where nothing is due.
    std::vector<Item> due;
    size_t kept = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        item.remaining -= realDelta;
        if (item.remaining <= kEpsilon) {
            due.push_back(std::move(item));
        } else {
            if (kept != i) items_[kept] = std::move(item);
            ++kept;
        }
    }
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(kept), items_.end());
    std::stable_sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.remaining < b.remaining || (a.remaining == b.remaining && a.seq < b.seq);
    });
    for (Item& item : due) {
        if (item.fn) item.fn();
    }
}

void ServiceEventQueue::Clear() {
    items_.clear();
    std::lock_guard lock(postMutex_);
    posted_.clear();
}

size_t ServiceEventQueue::pendingCount() const {
    std::lock_guard lock(postMutex_);
    return items_.size() + posted_.size();
}

}  // namespace engine
