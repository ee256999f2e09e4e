/*
 * Creates the basic UI objects that larger layouts are assembled from. MakeRect and MakeStretched
 * give an object its place under a parent, AddImage and AddText add visible components to it, and
 * MakeButton combines these into a complete control.
 */
#include "scenes/ui_builder.h"

namespace scenes {

using namespace engine;

namespace {
// Unchecked cast: pass only objects created with a RectTransform, as the functions here do.
RectTransform& Rt(GameObject& go) {
    return static_cast<RectTransform&>(go.transform());
}
}  // namespace

GameObject& MakeCanvas(const std::string& name, int32_t sortingOrder) {
    auto& go = GameObject::CreateWith<RectTransform>(name);
    go.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
    auto& scaler = go.AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution({1080, 1920});
    scaler.SetMatchWidthOrHeight(0.5f);
    return go;
}

GameObject& MakeRect(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position,
                     Vector2 size) {
    auto& go = GameObject::CreateWith<RectTransform>(name, &parent);
    RectTransform& rt = Rt(go);
    // With both anchors on one point, the size delta is the real size. Anchored at {1, 1}, a
    // 120-wide object at x = -90 ends 30 inside the parent's right edge.
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return go;
}

GameObject& MakeStretched(const std::string& name, Transform& parent, float inset) {
    auto& go = GameObject::CreateWith<RectTransform>(name, &parent);
    // The opposite signs move both corners inwards: an inset of 10 leaves 130 of a 150-wide
    // parent.
    Rt(go).StretchToParent({inset, inset}, {-inset, -inset});
    return go;
}

Image& AddImage(GameObject& go, const Sprite& sprite, Color color, bool raycastTarget) {
    auto& image = go.AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(raycastTarget);
    return image;
}

Text& AddText(GameObject& go, const std::string& text, int32_t fontSize, Color color,
              TextAnchor alignment, bool bold) {
    auto& t = go.AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(fontSize);
    t.SetColor(color);
    t.SetAlignment(alignment);
    t.SetBold(bold);
    t.SetOutlineColor({0, 0, 0, 0.35f});
    t.SetOutlineWidth(3);
    return t;
}

Button& MakeButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position,
                   Vector2 size, Color color, const std::string& label, int32_t fontSize) {
    auto& go = MakeRect(name, parent, anchor, position, size);
    // The corner radius follows the height, 30 for a height of 100. The image must be a raycast
    // target to receive taps.
    auto& image = AddImage(go, Sprite::RoundedRect(size.y * 0.3f, size), color, true);
    image.SetType(ImageType::Sliced);
    auto& button = go.AddComponent<Button>();
    button.SetTargetGraphic(&image);
    // An empty label creates no text object, leaving the face free for the caller's own content.
    if (!label.empty()) {
        auto& text = MakeStretched(name + "Label", go.transform());
        AddText(text, label, fontSize, Color::White(), TextAnchor::MiddleCenter);
    }
    return button;
}

}  // namespace scenes
