/*
 * Works out each rectangle from its parent's, starting at the topmost canvas, whose size is the
 * screen divided by its scale factor. Placing turns anchors and anchored position into a local
 * position and remembers it in placed_, so a later mismatch shows that something else moved the
 * transform. Size and anchor setters place the element before and after the change, then place
 * everything below it. rect() is pure arithmetic, while the screen queries place the whole chain
 * of ancestors on the way down and so write to it.
 */
#include "platform/ui/rect_transform.h"

#include <vector>

#include "platform/runtime/fast_cast.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_geometry.h"

namespace engine {
namespace {

Vector2 ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// The pivot is the origin, so the lower-left corner is usually negative: pivot (0.5, 0.5) and size
// (100, 40) give (-50, -20, 100, 40).
Rect RectAround(Vector2 pivot, Vector2 size) {
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace

void RectTransform::SetAnchorMin(Vector2 v) {
    SetAnchors(v, anchorMax_);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    SetAnchors(anchorMin_, v);
}

template <class Change>
void RectTransform::Reshape(Change&& change) {
    // Changing the element's own settings leaves what it is placed in as it is: one look for
    // placing it before the change (which keeps a directly written local position) and after.
    const Surroundings around = surroundings();
    Place(around);
    change();
    SyncChildren(Place(around));
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Reshape([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::SetPivot(Vector2 v) {
    Reshape([&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Reshape([&] { sizeDelta_ = v; });
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    const Surroundings around = surroundings();
    // Takes in a pending direct write first. Otherwise the second Place would see that write and
    // replace v with it.
    Place(around);
    anchoredPosition_ = v;
    // The size is unchanged, so the children's anchor points stay put and need no placing.
    Place(around);
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vector2(1) - pivot_);
}

// Moves the lower-left corner and leaves offsetMax alone. With width 100, pivot 0.5 and position
// 0, going from -50 to -30 is a shift of 20: the width becomes 80 and the position 10, so the
// right edge stays at 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 shift = v - offsetMin();
    Reshape([&] {
        sizeDelta_ -= shift;
        anchoredPosition_ += shift * (Vector2(1) - pivot_);
    });
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 shift = v - offsetMax();
    Reshape([&] {
        sizeDelta_ += shift;
        // Growth spreads round the pivot, so the position moves by the pivot's share to hold the
        // lower-left corner still.
        anchoredPosition_ += shift * pivot_;
    });
}

void RectTransform::StretchToParent(Vector2 offsetMin, Vector2 offsetMax) {
    Reshape([&] {
        anchorMin_ = {0, 0};
        anchorMax_ = {1, 1};
        sizeDelta_ = offsetMax - offsetMin;
        // Uses the size delta just set. Offsets of 10 and -10 with pivot 0.5 give a size delta of
        // -20 and position 0.
        anchoredPosition_ = offsetMin + sizeDelta_ * pivot_;
    });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const Rect parent = parentRect();
    const float parentSize = i == 0 ? parent.width : parent.height;
    Vector2 delta = sizeDelta_;
    // The size delta is what the anchor span lacks: in a parent 400 wide with anchors 0.25 and
    // 0.75, a size of 150 needs 150 - 200 = -50.
    delta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

Rect RectTransform::RectIn(Vector2 parentSize) const {
    return RectAround(pivot_, parentSize * (anchorMax_ - anchorMin_) + sizeDelta_);
}

Rect RectTransform::rect() const {
    return RectBelow(TopCanvasHolder());
}

Rect RectTransform::parentRect() const {
    const auto* p = FastCast<const RectTransform>(parent());
    return p ? p->RectBelow(p->TopCanvasHolder()) : Rect{};
}

const Transform* RectTransform::TopCanvasHolder() const {
    const Transform* top = nullptr;
    for (const Transform* t = this; t; t = t->parent()) {
        // No early exit, so the last canvas found, the topmost, wins.
        if (t->gameObject().GetComponent<Canvas>()) top = t;
    }
    return top;
}

Rect RectTransform::RectBelow(const Transform* topCanvas) const {
    // Only the topmost canvas is a root canvas: every rect below it comes from its parent's,
    // so one look for it serves the whole way down.
    if (topCanvas == this) {
        return RectAround(pivot_, ScreenSize() / GetComponent<Canvas>()->scaleFactor());
    }
    // A parent that is not a RectTransform counts as an empty rectangle, which leaves the size
    // delta alone as the size.
    const auto* p = FastCast<const RectTransform>(parent());
    const Rect parent = p ? p->RectBelow(topCanvas) : Rect{};
    return RectIn({parent.width, parent.height});
}

// In a parent of (-200, -100, 400, 200), anchors at (1, 1) give (200, 100), its top right corner.
Vector2 RectTransform::AnchorPoint(const Rect& parent) const {
    const Vector2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return {parent.x + parent.width * a.x, parent.y + parent.height * a.y};
}

Rect RectTransform::PlaceIn(const Rect& parent) const {
    // The runtime only ever holds transforms it created (never const objects), so writing
    // the derived local position from a const getter is sound.
    auto& self = const_cast<RectTransform&>(*this);
    const Vector3 local = localPosition();
    const Vector2 anchor = AnchorPoint(parent);
    // With placed_ at 190 and the anchor at 200, a tween writing 150 makes the anchored position
    // -50. If only the anchor moves, to 250, the stored -10 holds and the element goes to 240.
    if (local.x != placed_.x || local.y != placed_.y) {
        anchoredPosition_ = Vector2(local) - anchor;  // moved directly: keep it there
    }
    placed_ = anchor + anchoredPosition_;
    self.SetLocalPosition({placed_.x, placed_.y, local.z});
    return RectIn({parent.width, parent.height});
}

Rect RectTransform::PlaceAsRootCanvas(const Canvas& canvas) const {
    auto& self = const_cast<RectTransform&>(*this);
    const Vector2 screen = ScreenSize();
    const float factor = canvas.scaleFactor();
    // Recorded here too, so this position is not later mistaken for a direct write.
    placed_ = screen * pivot_;
    self.SetLocalPosition({placed_.x, placed_.y, localPosition().z});
    self.SetLocalScale({factor, factor, factor});
    return RectAround(pivot_, screen / factor);
}

void RectTransform::Sync() const {
    Place(surroundings());
}

RectTransform::Surroundings RectTransform::surroundings() const {
    const Transform* top = TopCanvasHolder();
    if (top == this) return {top, Rect{}};
    const auto* p = FastCast<const RectTransform>(parent());
    return {top, p ? p->RectBelow(top) : Rect{}};
}

Rect RectTransform::Place(const Surroundings& around) const {
    if (around.topCanvas == this) return PlaceAsRootCanvas(*GetComponent<Canvas>());
    return PlaceIn(around.parentRect);
}

void RectTransform::SyncChildren(const Rect& ownRect) const {
    struct Walk {
        static void Children(const Transform& t, const Rect& r) {
            for (const Transform* child : t.children()) {
                if (const auto* rt = FastCast<const RectTransform>(child)) {
                    Children(*rt, rt->PlaceIn(r));
                } else {
                    // Passes on an empty rectangle, matching RectBelow.
                    Children(*child, Rect{});
                }
            }
        }
    };
    Walk::Children(*this, ownRect);
}

Matrix4 RectTransform::ScreenMatrix(Rect& ownRect) const {
    // From the topmost canvas (or the top of the hierarchy) down to this element.
    std::vector<const Transform*> chain;
    size_t start = 0;
    const Canvas* top = nullptr;
    for (const Transform* t = this; t; t = t->parent()) {
        chain.push_back(t);
        if (const auto* c = t->gameObject().GetComponent<Canvas>()) {
            top = c;
            start = chain.size() - 1;
        }
    }
    if (!top) start = chain.size() - 1;
    Matrix4 m(1);
    Rect r{};
    // Runs from start down to 0 inclusive; the test precedes the decrement because the index is
    // unsigned.
    for (size_t i = start + 1; i-- > 0;) {
        const Transform& t = *chain[i];
        if (const auto* rt = FastCast<const RectTransform>(&t)) {
            r = (top && i == start) ? rt->PlaceAsRootCanvas(*top) : rt->PlaceIn(r);
        } else {
            r = Rect{};
        }
        // Must follow the placing above, which writes the local position and scale this matrix is
        // built from.
        m = m * ui_geometry::LocalMatrix(t);
    }
    ownRect = r;
    return m;
}

std::array<Vector2, 4> RectTransform::screenCorners() const {
    Rect r;
    const Matrix4 m = ScreenMatrix(r);
    return ui_geometry::Corners(m, r);
}

Rect RectTransform::screenRect() const {
    return ui_geometry::Bounds(screenCorners());
}

std::optional<Vector2> RectTransform::ScreenToLocalPoint(Vector2 screenPoint) const {
    Rect r;
    return ui_geometry::Inverse(ScreenMatrix(r), screenPoint);
}

// Tests in local space, so a rotated element is hit on its own shape, not on the bounds
// screenRect() gives.
bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Rect r;
    const auto local = ui_geometry::Inverse(ScreenMatrix(r), screenPoint);
    return local && r.Contains(*local);
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    }
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* top = nullptr;
    for (const Transform* t = this; t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>()) top = c;
    }
    return top;
}

}  // namespace engine
