// Pointer and touches for the current frame. A front end, a script or a test feeds events
// between frames; at the start of each frame the runtime turns them into this frame's state.
// Each pointer or finger changes its press at most once per frame, so a press and a release
// fed together are seen in two consecutive frames. Positions are pixels, origin bottom left.
#pragma once

#include <deque>
#include <vector>

#include "platform/runtime/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
  public:
    // Feeding.
    void PointerMove(Vector2 position);
    void PointerDown(Vector2 position);
    void PointerUp(Vector2 position);
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    void TouchCancel(int fingerId);
    // The back key (Escape, a phone's back button). One press is seen per frame.
    void BackPress() { ++pendingBack_; }
    bool hasPending() const {
        return !pointerQueue_.empty() || !touchQueue_.empty() || pendingBack_ > 0;
    }

    // Called by the runtime at the start of a frame.
    void BeginFrame();

    // Reading.
    bool pointerDown() const { return pointerDown_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerUp() const { return pointerUp_; }
    bool backPressed() const { return backPressed_; }
    Vector2 pointerPosition() const { return pointerPosition_; }
    const std::vector<Touch>& touches() const { return touches_; }

  private:
    enum class Kind { Move, Down, Up, Cancel };
    struct Event {
        Kind kind;
        int fingerId;
        Vector2 position;
    };
    void ApplyPointer();
    void ApplyTouches();
    Touch* FindTouch(int fingerId);

    std::deque<Event> pointerQueue_;
    std::deque<Event> touchQueue_;
    bool pointerDown_ = false;
    bool pointerHeld_ = false;
    bool pointerUp_ = false;
    int pendingBack_ = 0;
    bool backPressed_ = false;
    Vector2 pointerPosition_{0, 0};
    std::vector<Touch> touches_;
};

// Reads the running runtime's input (button 0 is the primary pointer; others read false).
class Input {
  public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);  // a default touch when out of range
    static const std::vector<Touch>& touches();
    static InputState& state();
};

}  // namespace engine
