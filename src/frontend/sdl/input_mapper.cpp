/*
 * Translates SDL mouse, finger, key and focus events into pointer, touch and back-press calls on
 * the input state. Handle converts a position through mapping_, then updates the held state
 * (left_, right_, fingers_, fingerIsPointer_) together with the matching calls, so that each press
 * can later be ended by its release or by ReleaseAll. The primary pointer has one owner at a time,
 * the left button or one finger, and last_ keeps its latest position for releases that carry none.
 */
#include "frontend/sdl/input_mapper.h"

namespace frontend {

using engine::Vector2;

// Point reflection through the viewport's centre: in an 800 by 600 viewport (100, 200) becomes
// (700, 400). Moving the mouse towards the centre therefore brings the two pinch touches together.
Vector2 InputMapper::Mirror(Vector2 p) const {
    return {static_cast<float>(mapping_.viewport.width) - p.x,
            static_cast<float>(mapping_.viewport.height) - p.y};
}

int InputMapper::FreeTouchId() const {
    // Touch 0 (and 1 while pinching) belong to the mouse while its buttons are held.
    for (int id = 0;; ++id) {
        if ((left_ || right_) && id == 0) continue;
        if (right_ && id == 1) continue;
        // A linear search is enough for a handful of fingers, and it ends because fingers_ is
        // finite. With touches 0 and 2 in use the next finger gets 1.
        bool used = false;
        for (const auto& [finger, touch] : fingers_)
            used = used || touch == id;
        if (!used) return id;
    }
}

void InputMapper::ReleaseAll(engine::InputState& input) {
    // A focus event has no position, so the pointer is released at last_. The held flags still
    // tell which touches were begun, so they are cleared after these calls.
    if (left_) {
        input.PointerUp(last_);
        input.TouchCancel(0);
    }
    if (right_) {
        input.TouchCancel(0);
        input.TouchCancel(1);
    }
    left_ = right_ = false;
    for (const auto& [finger, touch] : fingers_)
        input.TouchCancel(touch);
    // The finger's touch was cancelled in the loop above; the pointer it drove needs its own
    // release. Once fingers_ is empty, later motion or release events of those fingers are ignored
    // as unknown.
    if (fingerIsPointer_) input.PointerUp(last_);
    fingers_.clear();
    fingerIsPointer_ = false;
}

bool InputMapper::Handle(const SDL_Event& event, engine::InputState& input) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;
            const Vector2 p = mapping_.WindowToGame(static_cast<float>(event.button.x),
                                                    static_cast<float>(event.button.y));
            // One press at a time: a second button, or a button while a finger drives the pointer,
            // is swallowed. This keeps left_ and right_ from both being true, so touch 0 has one
            // mouse button behind it.
            if (!mapping_.Contains(p) || left_ || right_ || fingerIsPointer_) return true;
            last_ = p;
            if (event.button.button == SDL_BUTTON_LEFT) {
                left_ = true;
                input.PointerDown(p);
                input.TouchDown(0, p);
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                right_ = true;
                input.TouchDown(0, p);
                input.TouchDown(1, Mirror(p));
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            Vector2 p = mapping_.WindowToGame(static_cast<float>(event.motion.x),
                                              static_cast<float>(event.motion.y));
            // Clamping applies to drags only; a hovering mouse may report positions outside the
            // viewport.
            if (left_ || right_) p = mapping_.Clamp(p);
            if (fingerIsPointer_) return true;  // a finger owns the pointer
            last_ = p;
            input.PointerMove(p);
            if (left_) input.TouchMove(0, p);
            if (right_) {
                input.TouchMove(0, p);
                input.TouchMove(1, Mirror(p));
            }
            return true;
        }
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;
            // The release is clamped rather than rejected, so a button let go in the bars still
            // ends its press.
            const Vector2 p = mapping_.Clamp(mapping_.WindowToGame(
                static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            // The held flag is checked because the press may have been ignored or already
            // cancelled by ReleaseAll.
            if (event.button.button == SDL_BUTTON_LEFT && left_) {
                left_ = false;
                last_ = p;
                input.PointerUp(p);
                input.TouchUp(0, p);
            } else if (event.button.button == SDL_BUTTON_RIGHT && right_) {
                right_ = false;
                last_ = p;
                input.TouchUp(0, p);
                input.TouchUp(1, Mirror(p));
            }
            return true;
        }
        case SDL_FINGERDOWN: {
            const Vector2 p = mapping_.NormalizedToGame(event.tfinger.x, event.tfinger.y);
            if (!mapping_.Contains(p) || fingers_.count(event.tfinger.fingerId)) return true;
            // The id is chosen before the finger is stored, and stays the same until that finger
            // is lifted.
            const int id = FreeTouchId();
            fingers_[event.tfinger.fingerId] = id;
            input.TouchDown(id, p);
            // The new finger is already in the map, so a size of 1 means no other finger is down.
            // When the pointer finger lifts, the remaining fingers do not inherit the pointer; a
            // new one can take it once all are up.
            if (!fingerIsPointer_ && !left_ && !right_ && fingers_.size() == 1) {
                fingerIsPointer_ = true;
                pointerFinger_ = event.tfinger.fingerId;
                last_ = p;
                input.PointerDown(p);
            }
            return true;
        }
        case SDL_FINGERMOTION: {
            auto it = fingers_.find(event.tfinger.fingerId);
            if (it == fingers_.end()) return true;
            const Vector2 p =
                mapping_.Clamp(mapping_.NormalizedToGame(event.tfinger.x, event.tfinger.y));
            input.TouchMove(it->second, p);
            if (fingerIsPointer_ && pointerFinger_ == event.tfinger.fingerId) {
                last_ = p;
                input.PointerMove(p);
            }
            return true;
        }
        case SDL_FINGERUP: {
            auto it = fingers_.find(event.tfinger.fingerId);
            if (it == fingers_.end()) return true;
            const Vector2 p =
                mapping_.Clamp(mapping_.NormalizedToGame(event.tfinger.x, event.tfinger.y));
            input.TouchUp(it->second, p);
            fingers_.erase(it);
            if (fingerIsPointer_ && pointerFinger_ == event.tfinger.fingerId) {
                fingerIsPointer_ = false;
                last_ = p;
                input.PointerUp(p);
            }
            return true;
        }
        case SDL_KEYDOWN: {
            const SDL_Keysym& k = event.key.keysym;
            const bool back =
                k.sym == SDLK_ESCAPE || k.sym == SDLK_AC_BACK || k.scancode == SDL_SCANCODE_AC_BACK;
            // Auto-repeat is swallowed, so holding the key gives one back press, yet the event
            // still counts as handled.
            if (back && !event.key.repeat) input.BackPress();
            return back;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll(input);
            return false;
        default:
            return false;
    }
}

}  // namespace frontend
