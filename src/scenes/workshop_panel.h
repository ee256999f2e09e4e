// The hybrid workshop panel of a level canvas: the stage where the two picked parents stand
// on a turntable (seen through its own camera), the two rows of owned animals, the hybrid
// and close buttons, the effects and light of a making, and the claim panel. Fills the
// workshop's scene-supplied fields of the canvas.
#pragma once

#include "content/game_content.h"
#include "platform/engine.h"

class CanvasManager;

namespace scenes {

// Builds the (closed) workshop under canvasRoot, its 3D stage far below the level.
void BuildWorkshopPanel(engine::Transform& canvasRoot, CanvasManager& canvas,
                        const content::GameContent& content);
// The template of one workshop cell (an ItemCharacterInHybridUI with its preview camera).
engine::Prefab WorkshopCellTemplate(const content::PanelContent& panels);

}  // namespace scenes
