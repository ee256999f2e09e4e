// InputMapper: turns SDL events into the runtime's input, in game pixels (origin at the
// bottom left of the game viewport, bars excluded).
//
// - Left mouse button: the primary pointer and touch 0. A press in the bars is ignored; a
//   drag that leaves the viewport is clamped to its edge.
// - Right mouse button dragged: two fingers for pinching, touch 0 under the mouse and touch 1
//   mirrored round the viewport's centre (no primary pointer, so nothing is clicked).
// - Real touch screens: each finger a touch (the lowest free id); the first finger down while
//   nothing else is pressed also drives the primary pointer. Mouse events SDL makes up from
//   touches are ignored.
// - Escape (and a phone's back key) is the runtime's back press.
// - Losing focus while pressed cancels the touches and releases the pointer.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>

#include "frontend/sdl/viewport.h"
#include "platform/input/input.h"

namespace frontend {

class InputMapper {
  public:
    void SetMapping(const ViewportMapping& mapping) { mapping_ = mapping; }
    const ViewportMapping& mapping() const { return mapping_; }

    // Feeds `input` from one event; true when the event was input.
    bool Handle(const SDL_Event& event, engine::InputState& input);

    bool leftHeld() const { return left_; }
    bool pinching() const { return right_; }

  private:
    engine::Vector2 Mirror(engine::Vector2 p) const;
    void ReleaseAll(engine::InputState& input);
    int FreeTouchId() const;

    ViewportMapping mapping_;
    bool left_ = false;
    bool right_ = false;
    engine::Vector2 last_{0, 0};
    std::map<SDL_FingerID, int> fingers_;  // SDL finger -> touch id
    SDL_FingerID pointerFinger_ = -1;      // the finger driving the primary pointer
    bool fingerIsPointer_ = false;
};

}  // namespace frontend
