// EventSystem: turns the frame's pointer into UI events, when input is read (before any
// Start or Update). Each frame it hit-tests the topmost raycast target under the pointer
// (see CanvasSystem::Raycast), then:
//   press    the press goes to the nearest object, from the target up, with a pointer handler
//            or a control (see pointer_events.h); the nearest control is pressed;
//   release  OnPointerUp goes to the object that got the press; the pressed control is
//            clicked when the release is over it too (its own area or a child's) and it is
//            interactable then. Press on A and release on B clicks nothing; a
//            non-interactable control takes the hit but is never clicked.
// Only the primary pointer drives the UI. The back key clicks the topmost Button marked with
// a BackButton that a tap at its centre would reach (see back_button.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas_system.h"

namespace engine {

class GameObject;
class Selectable;

class EventSystem : public RuntimeSystem {
  public:
    static EventSystem& current();

    // Whether the pointer is over an active raycast target. The answer is this frame's hit
    // test: in a frame with a press or a release it is made when input is read, before any
    // Update, so a button that hides itself when clicked still counts for the rest of the
    // frame and a click on the UI is not also a tap on the world; in other frames it is made
    // when first asked, and kept for the rest of the frame.
    static bool IsPointerOverUI();

    // The active control (Button, Toggle, or an object with pointer handlers) of that name
    // on screen: an interactable one first, the topmost of equals. Automation presses and
    // releases at the centre of its rectangle.
    static std::optional<UiControlInfo> FindControl(std::string_view name);
    static std::optional<Rect> FindControlRect(std::string_view name);
    // Names of the Buttons and Toggles that are active, enabled and interactable (CanvasGroups
    // included), in draw order.
    static std::vector<std::string> InteractableControlNames();

    // The object the current press went to; null when the pointer is up.
    GameObject* pressedObject() const { return pressed_.get(); }

    void OnInput() override;

  private:
    void Press(const UiRaycastHit& hit, Vector2 position);
    void Release(const UiRaycastHit& hit, Vector2 position);
    void PressBack(CanvasSystem& canvases);

    Ref<GameObject> pressed_;
    Ref<Selectable> pressedControl_;
    Vector2 pressPosition_{0, 0};
    bool overUi_ = false;
    int64_t hitFrame_ = -1;
};

}  // namespace engine
