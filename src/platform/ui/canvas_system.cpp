/*
 * Collects the canvases that form layers of their own, sorts them bottom first, and walks each
 * layer's elements from parent to child. Each step down derives a Node from its parent's, carrying
 * the rectangle, the matrix to pixels and the group settings. Layout, drawing, hit testing and the
 * control list are visitors of that one walk, so they agree on what is shown and in which order.
 * The sorted list lives in a shared buffer, so a visitor must not cause another sort.
 */
#include "platform/ui/canvas_system.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/fast_cast.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_geometry.h"

namespace engine {

// The canvas passes place each element in its parent's rectangle as they go down.
struct RectTransformLayout {
    static Rect Place(const RectTransform& rt, const Rect& parentRect, const Canvas* rootCanvas) {
        return rootCanvas ? rt.PlaceAsRootCanvas(*rootCanvas) : rt.PlaceIn(parentRect);
    }
    // Whether a pass would leave the element where it is: its local position is the one the
    // layout last wrote (and a root canvas keeps the scale it was given).
    static bool Settled(const RectTransform& rt, bool root, Vector3 rootScale) {
        const Vector3 local = rt.localPosition();
        if (local.x != rt.placed_.x || local.y != rt.placed_.y) return false;
        return !root || rt.localScale() == rootScale;
    }
    static void PlaceAgain(const RectTransform& rt) { rt.Sync(); }
};

namespace {

// One element as a pass sees it: where it is and what the groups above it say (whether
// controls are interactable is the controls' own question: Selectable::IsInteractable).
struct Node {
    GameObject* object = nullptr;
    const RectTransform* rectTransform = nullptr;  // null for plain transforms
    Matrix4 toScreen{1};
    Rect rect;
    float alpha = 1;
    bool blocksRaycasts = true;
    bool layoutOnly = false;  // a layout pass: only rect is worked out
};

// The rectangle comes first because a layout pass stops there and leaves matrix and groups at
// their defaults. A plain transform keeps the default rect, and a RectTransform below it is placed
// in that.
Node Descend(const Node& parent, const Transform& t, const Canvas* rootCanvas) {
    Node n;
    n.object = &t.gameObject();
    n.rectTransform = FastCast<const RectTransform>(&t);
    if (n.rectTransform) {
        n.rect = RectTransformLayout::Place(*n.rectTransform, parent.rect, rootCanvas);
    }
    n.layoutOnly = parent.layoutOnly;
    if (n.layoutOnly) return n;
    n.toScreen = parent.toScreen * ui_geometry::LocalMatrix(t);
    n.alpha = parent.alpha;
    n.blocksRaycasts = parent.blocksRaycasts;
    // Enabled groups on one object apply in component order. With a parent alpha of 0.5, a group
    // of 0.5 gives 0.25, while one that ignores the groups above it gives 0.5 and discards what
    // was gathered so far.
    n.object->ForEachComponent<CanvasGroup>([&](const CanvasGroup* g) {
        if (!g->enabled()) return;
        if (g->ignoreParentGroups()) {
            n.alpha = g->alpha();
            n.blocksRaycasts = g->blocksRaycasts();
        } else {
            n.alpha *= g->alpha();
            n.blocksRaycasts = n.blocksRaycasts && g->blocksRaycasts();
        }
    });
    return n;
}

bool Visible(const GameObject& go) {
    return go.activeInHierarchy() && !go.isDestroyRequested();
}

template <class Visit>
void WalkBelow(const Node& node, const Transform& t, Visit& visit) {
    for (const Transform* child : t.children()) {
        const GameObject& go = child->gameObject();
        if (!Visible(go)) continue;
        if (const auto* c = go.GetComponent<Canvas>()) {
            if (!c->enabled() || c->overrideSorting()) continue;  // hidden, or its own layer
        }
        const Node n = Descend(node, *child, nullptr);
        visit(n);
        WalkBelow(n, *child, visit);
    }
}

// Visits the canvas's layer in draw order (pre-order: parents before children, siblings in
// order), skipping inactive subtrees and nested layers.
// A nested layer inherits the placement and groups of the canvases above it: places `node`
// from the root canvas down to `t`. False while `t` is above the root canvas.
bool PlaceDown(const Transform* t, const Canvas* root, Node& node) {
    // The recursion climbs to the top of the hierarchy first and does its work on the way back.
    // Transforms above the root leave node untouched; the root is placed as a root canvas, and
    // each one after it is placed in the Node made just before.
    if (!t) return false;
    const bool belowRoot = PlaceDown(t->parent(), root, node);
    const bool isRoot = t->gameObject().GetComponent<Canvas>() == root;
    if (!belowRoot && !isRoot) return false;
    node = Descend(node, *t, isRoot ? root : nullptr);
    return true;
}

template <class Visit>
void Walk(Canvas& canvas, Visit&& visit, bool layoutOnly = false) {
    Node node;
    node.layoutOnly = layoutOnly;
    const Canvas* root = &canvas.rootCanvas();
    // For a root canvas no ancestor matches, so node keeps its identity matrix and full alpha. For
    // a nested layer it ends as the Node of the direct parent.
    PlaceDown(canvas.transform().parent(), root, node);
    const Node self = Descend(node, canvas.transform(), root == &canvas ? root : nullptr);
    visit(self);
    WalkBelow(self, canvas.transform(), visit);
}

// The determinant of the x and y axes is the signed area a unit square covers in pixels; a scale
// of 0 on either axis makes it 0.
bool Degenerate(const Matrix4& m) {
    const float det = m[0].x * m[1].y - m[1].x * m[0].y;
    return std::fabs(det) < 1e-9f;
}

bool HasPointerHandler(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (FastCast<const IPointerDownHandler>(c.get()) ||
            FastCast<const IPointerUpHandler>(c.get())) {
            return true;
        }
    }
    return false;
}

int Depth(const Transform* t) {
    int depth = 0;
    for (; t->parent(); t = t->parent())
        ++depth;
    return depth;
}

// Hierarchy order (parents before children, siblings in order): orders canvases of equal
// sorting order, as comparing their paths of sibling indices from the top would.
bool HierarchyBefore(const Transform* a, const Transform* b) {
    // Brings both to the same depth, then climbs in step until they share a parent; top-level
    // transforms share the null parent, so their own sibling indices decide. For A/x/y against B,
    // the first climbs two levels to A, and A is compared with B.
    int da = Depth(a), db = Depth(b);
    const bool bDeeper = db > da;
    for (; da > db; --da)
        a = a->parent();
    for (; db > da; --db)
        b = b->parent();
    if (a == b) return bDeeper;  // one holds the other: the holder comes first
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    return a->GetSiblingIndex() < b->GetSiblingIndex();
}

// Shrinks the side that is too long and shares the spare room by the pivot. A 200x100 rect with
// aspect 1 and pivot x 0.5 becomes 100 wide and moves right by 50; with pivot x 0 it stays at the
// left edge.
Rect FitAspect(const Rect& r, float aspect, Vector2 pivot) {
    if (r.width <= 0 || r.height <= 0 || aspect <= 0) return r;
    Rect out = r;
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x += (r.width - out.width) * pivot.x;
    } else {
        out.height = r.width / aspect;
        out.y += (r.height - out.height) * pivot.y;
    }
    return out;
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

CanvasSystem& CanvasSystem::current() {
    return Runtime::Current().GetSystem<CanvasSystem>();
}

void CanvasSystem::Register(Canvas& canvas) {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.emplace_back(&canvas);
    }
}

const std::vector<Canvas*>& CanvasSystem::SortedCanvases() {
    // Rebuilt on every call into the same buffer, so a frame's passes allocate nothing.
    std::vector<Canvas*>& entries = sorted_;
    entries.clear();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c || !c->enabled() || !Visible(c->gameObject())) continue;
        // Nested canvases without an override are left out because the walk of the layer above
        // visits them; listing them too would draw them twice.
        if (!c->isRootCanvas() && !c->overrideSorting()) continue;
        bool hidden = false;
        // A disabled canvas hides its subtree at any distance, even layers that override sorting,
        // so the parent chain is searched until one is found or the top is reached.
        for (const Transform* t = c->transform().parent(); t && !hidden; t = t->parent()) {
            const auto* above = t->gameObject().GetComponent<Canvas>();
            hidden = above && !above->enabled();
        }
        if (!hidden) entries.push_back(c);
    }
    auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return HierarchyBefore(&a->transform(), &b->transform());
    };
    // Insertion sort: stable, in place (no merge buffer), and there are few canvases.
    for (size_t i = 1; i < entries.size(); ++i) {
        Canvas* c = entries[i];
        size_t j = i;
        for (; j > 0 && before(c, entries[j - 1]); --j)
            entries[j] = entries[j - 1];
        entries[j] = c;
    }
    return entries;
}

// Works in two stages per layer: the walk gathers items, tints and group alphas, then the colours
// are worked out. A control may come before or after its target graphic in draw order, so no
// item's colour is final until the walk ends.
UiDrawList CanvasSystem::BuildDrawList() {
    UiDrawList list;
    for (Canvas* canvas : SortedCanvases()) {
        UiCanvasDraw& layer = list.emplace_back();
        layer.canvas = canvas;
        layer.sortingOrder = canvas->sortingOrder();
        layer.scaleFactor = canvas->scaleFactor();
        std::vector<std::pair<const Graphic*, Color>> tints;
        std::vector<float> alphas;  // group alpha per item, applied after the tint
        Walk(*canvas, [&](const Node& n) {
            n.object->ForEachComponent<Selectable>([&](const Selectable* s) {
                if (!s->isActiveAndEnabled()) return;
                if (const Graphic* g = s->targetGraphic()) tints.emplace_back(g, s->currentTint());
            });
            // Comes after the tints are gathered: a control that cannot be drawn itself may still
            // tint a graphic elsewhere in the layer.
            if (!n.rectTransform || Degenerate(n.toScreen)) return;
            n.object->ForEachComponent<Graphic>([&](const Graphic* g) {
                if (!g->isActiveAndEnabled()) return;
                UiDrawItem item;
                item.graphic = g;
                Rect r = n.rect;
                if (const auto* image = FastCast<const Image>(g)) {
                    item.kind = UiDrawKind::Image;
                    item.sprite = image->sprite();
                    item.imageType = image->type();
                    item.fillMethod = image->fillMethod();
                    item.fillOrigin = image->effectiveFillOrigin();
                    item.fillClockwise = image->fillClockwise();
                    const bool filled = image->type() == ImageType::Filled;
                    item.fillAmount = filled ? image->fillAmount() : 1.0f;
                    if (image->preserveAspect() && image->type() != ImageType::Sliced) {
                        r = FitAspect(r, image->sprite().aspect(), n.rectTransform->pivot());
                    }
                } else if (const auto* raw = FastCast<const RawImage>(g)) {
                    item.kind = UiDrawKind::RawImage;
                    item.texture = raw->texture();
                    item.uvRect = raw->uvRect();
                } else if (const auto* text = FastCast<const Text>(g)) {
                    // Returning before the push keeps items and alphas the same length, which the
                    // pairing by index below relies on.
                    if (text->text().empty()) return;
                    item.kind = UiDrawKind::Text;
                    item.text = text->text();
                    item.alignment = text->alignment();
                    item.bold = text->bold();
                    item.wrap = text->wrap();
                    item.outlineColor = text->outlineColor();
                } else {
                    return;  // a graphic kind the renderer does not know
                }
                // The first two matrix columns show where one unit along x and y lands in pixels.
                // For a uniform scale of 2 turned by 90 degrees, ax is (0, 2), so pixelScale.x is
                // 2 and rotation is 90.
                const Vector2 ax(n.toScreen[0]), ay(n.toScreen[1]);
                item.pixelScale = {glm::length(ax), glm::length(ay)};
                item.rotation = std::atan2(ax.y, ax.x) * math::kRad2Deg;
                item.corners = ui_geometry::Corners(n.toScreen, r);
                item.rect = ui_geometry::Bounds(item.corners);
                if (const auto* text = FastCast<const Text>(g)) {
                    item.fontSize = static_cast<float>(text->fontSize()) * item.pixelScale.y;
                    item.outlineWidth = text->outlineWidth() * item.pixelScale.y;
                }
                item.color = g->color();
                layer.items.push_back(item);
                alphas.push_back(n.alpha * g->canvasAlpha());
            });
        });
        for (size_t i = 0; i < layer.items.size(); ++i) {
            UiDrawItem& item = layer.items[i];
            for (const auto& [g, tint] : tints) {
                if (g == item.graphic) item.color = Multiply(item.color, tint);
            }
            item.color.a *= alphas[i];
        }
        // Filtering waits until tint and group alpha are in, as either can bring an item to zero.
        // Removing items earlier would shift them against alphas.
        std::vector<UiDrawItem> kept;
        kept.reserve(layer.items.size());
        for (UiDrawItem& item : layer.items) {
            if (item.color.a > 0) kept.push_back(std::move(item));
        }
        layer.items = std::move(kept);
    }
    return list;
}

// Canvases are tried from the top, but inside one the whole layer is walked and each match
// overwrites the last, so the final one is the topmost. Alpha is not consulted: a fully
// transparent raycast target still takes the pointer.
UiRaycastHit CanvasSystem::Raycast(Vector2 screenPoint) {
    const std::vector<Canvas*>& sorted = SortedCanvases();
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        UiRaycastHit hit;
        Walk(**it, [&](const Node& n) {
            if (!n.rectTransform || !n.blocksRaycasts) return;
            Graphic* target = nullptr;
            n.object->ForEachComponent<Graphic>([&](Graphic* g) {
                if (!target && g->isActiveAndEnabled() && g->raycastTarget()) target = g;
            });
            if (!target) return;
            // Testing in the element's own space keeps rotated elements exact, where their pixel
            // bounds would take in the corners around them. The full rectangle counts, even if
            // preserveAspect draws the image smaller.
            const auto local = ui_geometry::Inverse(n.toScreen, screenPoint);
            if (local && n.rect.Contains(*local)) hit = {n.object, target, *it};  // later on top
        });
        if (hit) return hit;
    }
    return {};
}

// An object yields at most one entry, from its first active and enabled Selectable if it has one.
// The bounds are the upright box around a rotated element.
std::vector<UiControlInfo> CanvasSystem::Controls(std::optional<std::string_view> named) {
    std::vector<UiControlInfo> out;
    for (Canvas* canvas : SortedCanvases()) {
        Walk(*canvas, [&](const Node& n) {
            if (!n.rectTransform || (named && n.object->name() != *named)) return;
            auto bounds = [&] {
                return ui_geometry::Bounds(ui_geometry::Corners(n.toScreen, n.rect));
            };
            bool listed = false;
            n.object->ForEachComponent<Selectable>([&](Selectable* s) {
                if (listed || !s->isActiveAndEnabled()) return;
                out.push_back({n.object, s, bounds(), s->IsInteractable()});
                listed = true;
            });
            if (!listed && HasPointerHandler(*n.object)) {
                out.push_back({n.object, nullptr, bounds(), true});
            }
        });
    }
    return out;
}

void CanvasSystem::ForceUpdateCanvases() {
    // The version is read before the walk and stored after it, so a change to the hierarchy during
    // the walk makes the next call walk again.
    const uint64_t version = Runtime::Current().structureVersion();
    const int width = Screen::width(), height = Screen::height();
    if (!layoutDirty_ && version == laidOutVersion_ && width == laidOutWidth_ &&
        height == laidOutHeight_) {
        // Nothing the layout reads moved but directly written local positions, which a pass
        // would take as new anchored positions: only those are placed again. Setters of
        // anchors, pivots and sizes place the element and everything below at once.
        for (const LaidOut& e : laidOut_) {
            // The list holds raw pointers, so this path depends on the structure version changing
            // whenever a listed element goes away.
            if (!RectTransformLayout::Settled(*e.rectTransform, e.root, e.rootScale)) {
                RectTransformLayout::PlaceAgain(*e.rectTransform);
            }
        }
        return;
    }
    laidOut_.clear();
    for (Canvas* canvas : SortedCanvases()) {
        // Stays null for nested layers, so no element of theirs is marked as root. The visitor
        // runs after placement, so the stored scale is the one placement left.
        const RectTransform* rootRect =
            canvas->isRootCanvas() ? FastCast<const RectTransform>(&canvas->transform()) : nullptr;
        Walk(
            *canvas,
            [&](const Node& n) {
                if (!n.rectTransform) return;
                const bool root = n.rectTransform == rootRect;
                laidOut_.push_back({n.rectTransform, n.rectTransform->localScale(), root});
            },
            true);
    }
    layoutDirty_ = false;
    laidOutVersion_ = version;
    laidOutWidth_ = width;
    laidOutHeight_ = height;
}

}  // namespace engine
