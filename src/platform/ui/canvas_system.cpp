#include "platform/ui/canvas_system.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/game_object.h"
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
};

Node Descend(const Node& parent, const Transform& t, const Canvas* rootCanvas) {
    Node n;
    n.object = &t.gameObject();
    n.rectTransform = dynamic_cast<const RectTransform*>(&t);
    if (n.rectTransform) {
        n.rect = RectTransformLayout::Place(*n.rectTransform, parent.rect, rootCanvas);
    }
    n.toScreen = parent.toScreen * ui_geometry::LocalMatrix(t);
    n.alpha = parent.alpha;
    n.blocksRaycasts = parent.blocksRaycasts;
    for (const CanvasGroup* g : n.object->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups()) {
            n.alpha = g->alpha();
            n.blocksRaycasts = g->blocksRaycasts();
        } else {
            n.alpha *= g->alpha();
            n.blocksRaycasts = n.blocksRaycasts && g->blocksRaycasts();
        }
    }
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
template <class Visit>
void Walk(Canvas& canvas, Visit&& visit) {
    std::vector<const Transform*> above;
    for (const Transform* t = canvas.transform().parent(); t; t = t->parent())
        above.push_back(t);
    // A nested layer inherits the placement and groups of the canvases above it.
    Node node;
    const Canvas* root = &canvas.rootCanvas();
    bool belowRoot = false;
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        const GameObject& go = (*it)->gameObject();
        const bool isRoot = go.GetComponent<Canvas>() == root;
        if (!belowRoot && !isRoot) continue;
        node = Descend(node, **it, isRoot ? root : nullptr);
        belowRoot = true;
    }
    const Node self = Descend(node, canvas.transform(), root == &canvas ? root : nullptr);
    visit(self);
    WalkBelow(self, canvas.transform(), visit);
}

bool Degenerate(const Matrix4& m) {
    const float det = m[0].x * m[1].y - m[1].x * m[0].y;
    return std::fabs(det) < 1e-9f;
}

bool HasPointerHandler(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (dynamic_cast<const IPointerDownHandler*>(c.get()) ||
            dynamic_cast<const IPointerUpHandler*>(c.get())) {
            return true;
        }
    }
    return false;
}

// Sibling indices from the top of the hierarchy: orders canvases of equal sorting order.
std::vector<int> HierarchyPath(const Transform& t) {
    std::vector<int> path;
    for (const Transform* p = &t; p; p = p->parent())
        path.push_back(p->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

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

std::vector<Canvas*> CanvasSystem::SortedCanvases() {
    struct Entry {
        Canvas* canvas;
        std::vector<int> path;
    };
    std::vector<Entry> entries;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c || !c->enabled() || !Visible(c->gameObject())) continue;
        if (!c->isRootCanvas() && !c->overrideSorting()) continue;
        bool hidden = false;
        for (const Transform* t = c->transform().parent(); t && !hidden; t = t->parent()) {
            const auto* above = t->gameObject().GetComponent<Canvas>();
            hidden = above && !above->enabled();
        }
        if (!hidden) entries.push_back({c, HierarchyPath(c->transform())});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder() != b.canvas->sortingOrder()) {
            return a.canvas->sortingOrder() < b.canvas->sortingOrder();
        }
        return a.path < b.path;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries)
        out.push_back(e.canvas);
    return out;
}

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
            for (const Selectable* s : n.object->GetComponents<Selectable>()) {
                if (!s->isActiveAndEnabled()) continue;
                if (const Graphic* g = s->targetGraphic()) tints.emplace_back(g, s->currentTint());
            }
            if (!n.rectTransform || Degenerate(n.toScreen)) return;
            for (const Graphic* g : n.object->GetComponents<Graphic>()) {
                if (!g->isActiveAndEnabled()) continue;
                UiDrawItem item;
                item.graphic = g;
                Rect r = n.rect;
                if (const auto* image = dynamic_cast<const Image*>(g)) {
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
                } else if (const auto* raw = dynamic_cast<const RawImage*>(g)) {
                    item.kind = UiDrawKind::RawImage;
                    item.texture = raw->texture();
                    item.uvRect = raw->uvRect();
                } else if (const auto* text = dynamic_cast<const Text*>(g)) {
                    if (text->text().empty()) continue;
                    item.kind = UiDrawKind::Text;
                    item.text = text->text();
                    item.alignment = text->alignment();
                    item.bold = text->bold();
                    item.wrap = text->wrap();
                    item.outlineColor = text->outlineColor();
                } else {
                    continue;  // a graphic kind the renderer does not know
                }
                const Vector2 ax(n.toScreen[0]), ay(n.toScreen[1]);
                item.pixelScale = {glm::length(ax), glm::length(ay)};
                item.rotation = std::atan2(ax.y, ax.x) * math::kRad2Deg;
                item.corners = ui_geometry::Corners(n.toScreen, r);
                item.rect = ui_geometry::Bounds(item.corners);
                if (const auto* text = dynamic_cast<const Text*>(g)) {
                    item.fontSize = static_cast<float>(text->fontSize()) * item.pixelScale.y;
                    item.outlineWidth = text->outlineWidth() * item.pixelScale.y;
                }
                item.color = g->color();
                layer.items.push_back(item);
                alphas.push_back(n.alpha * g->canvasAlpha());
            }
        });
        for (size_t i = 0; i < layer.items.size(); ++i) {
            UiDrawItem& item = layer.items[i];
            for (const auto& [g, tint] : tints) {
                if (g == item.graphic) item.color = Multiply(item.color, tint);
            }
            item.color.a *= alphas[i];
        }
        std::vector<UiDrawItem> kept;
        kept.reserve(layer.items.size());
        for (UiDrawItem& item : layer.items) {
            if (item.color.a > 0) kept.push_back(std::move(item));
        }
        layer.items = std::move(kept);
    }
    return list;
}

UiRaycastHit CanvasSystem::Raycast(Vector2 screenPoint) {
    const std::vector<Canvas*> sorted = SortedCanvases();
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        UiRaycastHit hit;
        Walk(**it, [&](const Node& n) {
            if (!n.rectTransform || !n.blocksRaycasts) return;
            Graphic* target = nullptr;
            for (Graphic* g : n.object->GetComponents<Graphic>()) {
                if (g->isActiveAndEnabled() && g->raycastTarget()) {
                    target = g;
                    break;
                }
            }
            if (!target) return;
            const auto local = ui_geometry::Inverse(n.toScreen, screenPoint);
            if (local && n.rect.Contains(*local)) hit = {n.object, target, *it};  // later on top
        });
        if (hit) return hit;
    }
    return {};
}

std::vector<UiControlInfo> CanvasSystem::Controls() {
    std::vector<UiControlInfo> out;
    for (Canvas* canvas : SortedCanvases()) {
        Walk(*canvas, [&](const Node& n) {
            if (!n.rectTransform) return;
            const Rect bounds = ui_geometry::Bounds(ui_geometry::Corners(n.toScreen, n.rect));
            bool listed = false;
            for (Selectable* s : n.object->GetComponents<Selectable>()) {
                if (!s->isActiveAndEnabled()) continue;
                out.push_back({n.object, s, bounds, s->IsInteractable()});
                listed = true;
                break;
            }
            if (!listed && HasPointerHandler(*n.object)) {
                out.push_back({n.object, nullptr, bounds, true});
            }
        });
    }
    return out;
}

void CanvasSystem::ForceUpdateCanvases() {
    for (Canvas* canvas : SortedCanvases())
        Walk(*canvas, [](const Node&) {});
}

}  // namespace engine
