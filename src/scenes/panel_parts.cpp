/*
 * Builds small interface pieces and returns a reference to each, so the caller can go on adjusting
 * it. Most follow one path: a rect object from the ui_builder helpers is placed under the given
 * parent, then gets an image, a text or a button. The pieces build on each other, so a change to
 * Button or Icon also reaches IconButton. PreviewCamera differs in making a plain scene object
 * with a Camera. No state is kept between calls.
 */
#include "scenes/panel_parts.h"

namespace scenes::parts {

using namespace engine;

engine::Button& Button(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position,
                       Vector2 size, Color color, const std::string& label,
                       std::function<void()> onClick, int32_t fontSize) {
    engine::Button& button =
        MakeButton(name, parent, anchor, position, size, color, label, fontSize);
    // Calling an empty std::function throws, so a button made without a handler gets no listener
    // at all.
    if (onClick) button.onClick().AddListener(std::move(onClick));
    return button;
}

engine::Button& IconButton(const std::string& name, Transform& parent, Vector2 anchor,
                           Vector2 position, Vector2 size, Color color, SpriteShape icon,
                           std::function<void()> onClick) {
    engine::Button& button =
        Button(name, parent, anchor, position, size, color, "", std::move(onClick));
    // The shorter side sets the icon size, so it fits a wide button too: 200 by 100 gives 60.
    const float side = std::min(size.x, size.y) * 0.6f;
    Icon(name + "Icon", button.transform(), {0.5f, 0.5f}, {0, 0}, side, icon, Color::White());
    return button;
}

Image& Icon(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position,
            float size, SpriteShape shape, Color color) {
    GameObject& go = MakeRect(name, parent, anchor, position, {size, size});
    return AddImage(go, Sprite::Of(shape, {size, size}), color);
}

Text& Label(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position,
            Vector2 size, const std::string& text, int32_t fontSize, TextAnchor alignment,
            Color color) {
    GameObject& go = MakeRect(name, parent, anchor, position, size);
    return AddText(go, text, fontSize, color, alignment);
}

GameObject& Panel(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position,
                  Vector2 size, Color color, bool blocksTaps) {
    GameObject& go = MakeRect(name, parent, anchor, position, size);
    Image& image = AddImage(go, Sprite::RoundedRect(36, size), color, blocksTaps);
    image.SetType(ImageType::Sliced);
    return go;
}

GameObject& Shade(const std::string& name, Transform& parent, Color color) {
    GameObject& go = MakeStretched(name, parent);
    AddImage(go, Sprite::Of(SpriteShape::Rect), color, true);
    return go;
}

GameObject& Hand(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position) {
    // The returned object is the fingertip itself; only its child picture is offset, so code that
    // moves this object places the tip exactly.
    GameObject& go = MakeRect(name, parent, anchor, position, {1, 1});
    // The picture hangs below and right of the fingertip.
    GameObject& picture =
        MakeRect(name + "Picture", go.transform(), {0.5f, 0.5f}, {60, -80}, {150, 150});
    AddImage(picture, Sprite::Of(SpriteShape::Hand, {150, 150}), Color::White());
    return go;
}

Camera& PreviewCamera(GameObject& holder, Vector3 localPosition, Vector3 localTarget,
                      float fieldOfView, Color background) {
    GameObject& go = GameObject::Create("PreviewCamera", &holder.transform());
    go.transform().SetLocalPosition(localPosition);
    // Both points are in the holder's space, so their difference is a local direction. They must
    // differ, or normalize divides by zero, and a view straight up or down is parallel to the up
    // vector and leaves no sideways axis.
    go.transform().SetLocalRotation(
        glm::quatLookAtLH(glm::normalize(localTarget - localPosition), Vector3(0, 1, 0)));
    Camera& camera = go.AddComponent<Camera>();
    camera.SetFieldOfView(fieldOfView);
    camera.SetNearClipPlane(0.1f);
    camera.SetFarClipPlane(25);
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(background);
    return camera;
}

GameObject& Layer(const std::string& name, Transform& parent) {
    return MakeStretched(name, parent);
}

}  // namespace scenes::parts
