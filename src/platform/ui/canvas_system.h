// CanvasSystem: the runtime's canvases, and the passes over them: layout, the draw list a
// front end renders, hit testing and the list of controls. Canvases register themselves
// when they wake; destroyed ones drop out.
//
// What is on screen: canvases that are active and enabled and not hidden by a disabled
// canvas above them (root canvases and nested ones that override sorting), bottom first by
// sortingOrder then hierarchy order; inside each, active elements in hierarchy order. A
// nested canvas that does not override sorting is part of its parent's layer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;
class Selectable;

struct UiRaycastHit {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    explicit operator bool() const { return gameObject != nullptr; }
};

// Something the pointer can act on: a control (Button, Toggle), or an object with pointer
// handlers (control is null then).
struct UiControlInfo {
    GameObject* gameObject = nullptr;
    Selectable* control = nullptr;
    Rect screenRect;            // pixels
    bool interactable = false;  // the control IsInteractable(); always true for handler objects
};

class CanvasSystem : public RuntimeSystem {
  public:
    static CanvasSystem& current();

    void Register(Canvas& canvas);

    // Valid until the next call.
    const std::vector<Canvas*>& SortedCanvases();
    UiDrawList BuildDrawList();
    // The topmost raycast target at a screen point in pixels: the topmost canvas with one
    // there, and in it the one drawn last. Targets below a CanvasGroup that does not block
    // raycasts are passed through.
    UiRaycastHit Raycast(Vector2 screenPoint);
    // Active, enabled controls and pointer-handler objects on screen, in draw order; with a
    // name, only the objects of that name (a look-up of one control need not list them all).
    std::vector<UiControlInfo> Controls(std::optional<std::string_view> named = std::nullopt);
    // Lays out every canvas now (local positions follow anchored positions and the screen).
    // While the hierarchy, the screen and the canvas settings stand still since the last
    // pass, only the elements whose local position was written directly are placed again
    // (the rest would come out where they are).
    void ForceUpdateCanvases();
    // A setting the layout reads changed that the hierarchy does not show (a scaler's
    // reference or match, a canvas's sorting override): the next pass walks every canvas.
    void MarkLayoutDirty() { layoutDirty_ = true; }

  private:
    // An element the last whole pass placed, and the local scale it left on a root canvas.
    struct LaidOut {
        const RectTransform* rectTransform;
        Vector3 rootScale;
        bool root;
    };

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<LaidOut> laidOut_;
    uint64_t laidOutVersion_ = 0;
    int laidOutWidth_ = -1, laidOutHeight_ = -1;
    bool layoutDirty_ = true;
};

}  // namespace engine
