// The collection shop panel of a level canvas: tabs, the pooled cells' template and grid,
// the info block, the random-unlock and free-coins buttons and the claim panel. Fills the
// shop's scene-supplied fields of the canvas.
#pragma once

#include <memory>

#include "content/game_content.h"
#include "platform/engine.h"
#include "platform/render/render_texture.h"

class CanvasManager;

namespace scenes {

// Builds the (closed) shop under canvasRoot; its claim panel shows the claim stage's picture.
void BuildShopPanel(engine::Transform& canvasRoot, CanvasManager& canvas,
                    const content::GameContent& content,
                    const std::shared_ptr<engine::RenderTexture>& claimTexture);
// The template of one shop cell (an ItemCharacterUI with its preview camera).
engine::Prefab ShopCellTemplate(const content::PanelContent& panels);

}  // namespace scenes
