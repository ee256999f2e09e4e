/*
 * Queues pointer, touch and back events as they are fed, and turns them into one frame's state
 * when BeginFrame runs. Pointer and touches have separate queues, each drained in order until an
 * event would change the same press a second time; that event and those behind it stay queued. The
 * Input functions read the state of the current Runtime.
 */
#include "platform/input/input.h"

#include <algorithm>

#include "platform/runtime/runtime.h"

namespace engine {

void InputState::PointerMove(Vector2 p) {
    pointerQueue_.push_back({Kind::Move, 0, p});
}
void InputState::PointerDown(Vector2 p) {
    pointerQueue_.push_back({Kind::Down, 0, p});
}
void InputState::PointerUp(Vector2 p) {
    pointerQueue_.push_back({Kind::Up, 0, p});
}
void InputState::TouchDown(int id, Vector2 p) {
    touchQueue_.push_back({Kind::Down, id, p});
}
void InputState::TouchMove(int id, Vector2 p) {
    touchQueue_.push_back({Kind::Move, id, p});
}
void InputState::TouchUp(int id, Vector2 p) {
    touchQueue_.push_back({Kind::Up, id, p});
}
void InputState::TouchCancel(int id) {
    touchQueue_.push_back({Kind::Cancel, id, {}});
}

void InputState::BeginFrame() {
    ApplyPointer();
    ApplyTouches();
    // Two pending presses show as back pressed in this frame and again in the next.
    backPressed_ = pendingBack_ > 0;
    if (backPressed_) --pendingBack_;
}

void InputState::ApplyPointer() {
    // The down and up flags last one frame, while pointerHeld_ carries over and tells a real
    // change from a repeat.
    pointerDown_ = pointerUp_ = false;
    bool changed = false;
    while (!pointerQueue_.empty()) {
        const Event e = pointerQueue_.front();
        if (e.kind == Kind::Down || e.kind == Kind::Up) {
            const bool press = e.kind == Kind::Down;
            if (press == pointerHeld_) {  // no change: a repeated press or release
                pointerPosition_ = e.position;
                pointerQueue_.pop_front();
                continue;
            }
            // Leaving before pop_front keeps the event: down, up, down fed together take three
            // frames.
            if (changed) break;  // the second change of this frame waits for the next
            changed = true;
            pointerHeld_ = press;
            (press ? pointerDown_ : pointerUp_) = true;
        }
        pointerPosition_ = e.position;
        pointerQueue_.pop_front();
    }
}

// Null when no listed touch has this finger. The result points into touches_, so adding or erasing
// a touch invalidates it.
Touch* InputState::FindTouch(int fingerId) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches_.end() ? nullptr : &*it;
}

void InputState::ApplyTouches() {
    // Finished touches stay listed for the frame that reports them. They go before new events are
    // applied, so a new press with the same finger id is not taken for a repeat.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // Fingers whose press already changed this frame. With finger 1 down, finger 1 up, finger 2
    // down queued, only the first is applied now; finger 2 waits behind finger 1's release.
    std::vector<int> changedFingers;
    while (!touchQueue_.empty()) {
        const Event e = touchQueue_.front();
        Touch* t = FindTouch(e.fingerId);
        const bool changesPress = e.kind != Kind::Move;
        if (changesPress) {
            const bool seen = std::find(changedFingers.begin(), changedFingers.end(), e.fingerId) !=
                              changedFingers.end();
            if (seen) break;  // keeps event order: the rest waits for the next frame
        }
        touchQueue_.pop_front();
        switch (e.kind) {
            case Kind::Down:
                // A press for a finger already listed, or another event for one that is not, is
                // used up without effect and does not count as a change.
                if (t) break;
                touches_.push_back({e.fingerId, e.position, {0, 0}, TouchPhase::Began});
                changedFingers.push_back(e.fingerId);
                break;
            case Kind::Move:
                if (!t) break;
                // Adds up over the frame: moves from x 10 to 14 to 20 give a delta of 10.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                // Only a stationary touch becomes Moved, so a press or release in the same frame
                // is not hidden by a move.
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                break;
            case Kind::Up:
            case Kind::Cancel:
                if (!t) break;
                // A cancel is queued without a real position, so the touch keeps its last one.
                if (e.kind == Kind::Up) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                }
                t->phase = e.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                changedFingers.push_back(e.fingerId);
                break;
        }
    }
}

InputState& Input::state() {
    return Runtime::Current().input();
}
bool Input::GetMouseButtonDown(int b) {
    return b == 0 && state().pointerDown();
}
bool Input::GetMouseButton(int b) {
    return b == 0 && state().pointerHeld();
}
bool Input::GetMouseButtonUp(int b) {
    return b == 0 && state().pointerUp();
}
Vector2 Input::mousePosition() {
    return state().pointerPosition();
}
int Input::touchCount() {
    return static_cast<int>(state().touches().size());
}
const std::vector<Touch>& Input::touches() {
    return state().touches();
}
Touch Input::GetTouch(int index) {
    const auto& t = state().touches();
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(index)];
}

}  // namespace engine
