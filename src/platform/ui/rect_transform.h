// RectTransform: the Transform of a UI element. Its rectangle is laid out in its parent's
// rectangle by anchors (fractions of the parent's rectangle), a pivot (a fraction of its own),
// a size delta (size beyond what the anchors span) and an anchored position (the pivot's
// offset from the anchor point). Units are canvas units: pixels divided by the canvas scale
// factor.
//
// The local position of the Transform is kept as the pivot's place in the parent's
// rectangle, so the world position of an element on a screen canvas is its pivot in pixels
// and tweens of position, local position or scale move UI like any object. A local position
// written directly (a tween) becomes the new anchored position; otherwise the anchored
// position holds and the local position follows the parent's size (screen resizes).
//
// A root canvas's RectTransform covers the screen: screen size / scale factor, with the
// scale factor as its local scale; its own anchors and size are ignored.
#pragma once

#include <array>
#include <optional>

#include "platform/runtime/transform.h"

namespace engine {

class Canvas;
struct RectTransformLayout;

class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);

    // Lower-left and upper-right corners relative to the anchors' corners.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // Helpers.
    void SetAnchors(Vector2 min, Vector2 max);
    // Anchors at the parent's corners with these offsets: fills the parent, inset by them.
    void StretchToParent(Vector2 offsetMin = {0, 0}, Vector2 offsetMax = {0, 0});
    // Sets the size along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local units, relative to the pivot (x, y are its lower-left corner).
    Rect rect() const;

    // On the screen, in pixels with the origin at the bottom left: through the canvas scale
    // factor and the position, rotation and scale of this transform and its ancestors.
    // Corners: bottom left, top left, top right, bottom right.
    std::array<Vector2, 4> screenCorners() const;
    Rect screenRect() const;  // bounds of the corners
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The screen point in rect() coordinates; none when the element is scaled to nothing.
    std::optional<Vector2> ScreenToLocalPoint(Vector2 screenPoint) const;

    // Nearest Canvas on this object or above; the topmost one.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

  private:
    friend struct RectTransformLayout;  // the canvas passes (canvas_system.cpp)
    friend class Canvas;                // places itself over the screen

    // Makes the local position match the anchored position in a parent rectangle, taking a
    // direct write of the local position as a new anchored position. Returns rect().
    Rect PlaceIn(const Rect& parentRect) const;
    // Covers the screen (root canvases). Returns rect().
    Rect PlaceAsRootCanvas(const Canvas& canvas) const;
    Rect parentRect() const;
    // The topmost transform on the way up (this one included) with a Canvas; null when none.
    const Transform* TopCanvasHolder() const;
    // rect(), given TopCanvasHolder().
    Rect RectBelow(const Transform* topCanvas) const;
    Rect RectIn(Vector2 parentSize) const;
    Vector2 AnchorPoint(const Rect& parentRect) const;  // where the pivot sits at position 0
    void Sync() const;
    // What placing this element reads from above: the topmost canvas and the parent's
    // rectangle. Changing the element's own settings leaves both as they are, so a setter
    // looks them up once for placing it before and after.
    struct Surroundings {
        const Transform* topCanvas;
        Rect parentRect;  // unused when this is the root canvas
    };
    Surroundings surroundings() const;
    Rect Place(const Surroundings& around) const;  // Sync(); returns rect()
    // After a size change: children's anchor points moved. `ownRect` is rect().
    void SyncChildren(const Rect& ownRect) const;
    // Places the element, applies `change` to its own settings, places it again and then its
    // children (whose anchor points may have moved).
    template <class Change>
    void Reshape(Change&& change);
    // Local plane to screen pixels; `ownRect` receives rect().
    Matrix4 ScreenMatrix(Rect& ownRect) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_{0, 0};
    mutable Vector2 placed_{0, 0};  // the local x, y last written by the layout
};

}  // namespace engine
