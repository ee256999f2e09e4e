// Small helpers for scene builders laying out canvas UI on the 1080 x 1920 reference canvas.
#pragma once

#include <string>

#include "platform/ui/ui.h"

namespace scenes {

// A screen-space canvas with the game's scaler (reference 1080 x 1920, matching width and
// height halfway).
engine::GameObject& MakeCanvas(const std::string& name, int32_t sortingOrder = 0);

// A UI object under parent: anchored at `anchor` (0..1 of the parent), centred there by its
// pivot, offset by `position`, of `size` reference pixels.
engine::GameObject& MakeRect(const std::string& name, engine::Transform& parent,
                             engine::Vector2 anchor, engine::Vector2 position,
                             engine::Vector2 size);
// The same stretched over the whole parent (with an inset on each side).
engine::GameObject& MakeStretched(const std::string& name, engine::Transform& parent,
                                  float inset = 0);

engine::Image& AddImage(engine::GameObject& go, const engine::Sprite& sprite, engine::Color color,
                        bool raycastTarget = false);
engine::Text& AddText(engine::GameObject& go, const std::string& text, int32_t fontSize,
                      engine::Color color, engine::TextAnchor alignment, bool bold = true);

// A labelled, rounded button; the object is named after its handler.
engine::Button& MakeButton(const std::string& name, engine::Transform& parent,
                           engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                           engine::Color color, const std::string& label, int32_t fontSize = 56);

}  // namespace scenes
