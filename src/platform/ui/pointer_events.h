// Pointer events delivered by the EventSystem. A component that implements a handler
// interface receives the event when it is enabled and its object is the one the press went
// to: the nearest object, from the topmost raycast target upwards, that has a pointer handler
// or a control (Button, Toggle). A control in between takes the press itself, so a handler
// behind a button does not see presses on the button. The release goes to the object that got
// the press, wherever the pointer is by then.
#pragma once

#include <cstdint>

#include "platform/runtime/math.h"
#include "platform/runtime/object.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int32_t pointerId = -1;                 // -1: the primary pointer
    Vector2 position{0, 0};                 // pixels, origin bottom left
    Vector2 pressPosition{0, 0};            // where the press began
    Ref<GameObject> pointerCurrentRaycast;  // the topmost raycast target under the pointer
    Ref<GameObject> pointerPress;           // the object the press went to
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace engine
