// Pieces the shop, workshop and side-panel builders share: their palette, labelled and icon
// buttons bound to a handler, panels, texts, pointing hands and the preview camera of a cell.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "scenes/ui_builder.h"

namespace scenes::parts {

namespace palette {
inline constexpr engine::Color kPanel{0.16f, 0.22f, 0.40f, 1};
inline constexpr engine::Color kPanelDark{0.10f, 0.13f, 0.25f, 1};
inline constexpr engine::Color kCard{0.93f, 0.91f, 0.84f, 1};
inline constexpr engine::Color kCardChosen{1.0f, 0.80f, 0.28f, 1};
inline constexpr engine::Color kCardLocked{0.42f, 0.44f, 0.50f, 1};
inline constexpr engine::Color kGreen{0.30f, 0.74f, 0.33f, 1};
inline constexpr engine::Color kOrange{0.98f, 0.58f, 0.16f, 1};
inline constexpr engine::Color kBlue{0.22f, 0.56f, 0.92f, 1};
inline constexpr engine::Color kRed{0.89f, 0.27f, 0.27f, 1};
inline constexpr engine::Color kGold{1.0f, 0.83f, 0.22f, 1};
inline constexpr engine::Color kShade{0, 0, 0, 0.72f};
inline constexpr engine::Color kPreviewSky{0.80f, 0.90f, 0.98f, 1};
}  // namespace palette

// A button named after its handler, calling `onClick`; the label may be empty.
engine::Button& Button(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                       engine::Vector2 position, engine::Vector2 size, engine::Color color,
                       const std::string& label, std::function<void()> onClick,
                       int32_t fontSize = 56);
// A button showing only an icon.
engine::Button& IconButton(const std::string& name, engine::Transform& parent,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                           engine::Color color, engine::SpriteShape icon,
                           std::function<void()> onClick);
// An icon image (no raycast).
engine::Image& Icon(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                    engine::Vector2 position, float size, engine::SpriteShape shape,
                    engine::Color color);
// A text (no raycast).
engine::Text& Label(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                    engine::Vector2 position, engine::Vector2 size, const std::string& text,
                    int32_t fontSize,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    engine::Color color = engine::Color::White());
// A rounded panel of `size`; `blocksTaps` makes it a raycast target.
engine::GameObject& Panel(const std::string& name, engine::Transform& parent,
                          engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                          engine::Color color, bool blocksTaps = false);
// A full-parent shade that swallows taps on what lies under it.
engine::GameObject& Shade(const std::string& name, engine::Transform& parent,
                          engine::Color color = palette::kShade);
// A pointing hand (no raycast) whose fingertip is at `position`.
engine::GameObject& Hand(const std::string& name, engine::Transform& parent,
                         engine::Vector2 anchor = {0.5f, 0.5f}, engine::Vector2 position = {0, 0});

// A camera under `holder` at `localPosition`, looking at `localTarget`, that draws nothing
// but what stands within a few units of it.
engine::Camera& PreviewCamera(engine::GameObject& holder, engine::Vector3 localPosition,
                              engine::Vector3 localTarget, float fieldOfView,
                              engine::Color background = palette::kPreviewSky);

// An empty stretched RectTransform object.
engine::GameObject& Layer(const std::string& name, engine::Transform& parent);

}  // namespace scenes::parts
