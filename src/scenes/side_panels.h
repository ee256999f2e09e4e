// The level canvas's collection screens and side panels: the collection shop, the hybrid
// workshop, the missions panel, the hybrid and collection-shop tutorials with the zoo hint,
// the rate-us prompt's template and, on the level scenes content marks, the bonus level
// offer. Each fills the scene-supplied fields of its controller.
#pragma once

#include <string>

#include "content/game_content.h"
#include "platform/engine.h"
#include "scenes/level_canvas.h"

class CanvasManager;
class MissionController;
class TutorialManager;

namespace scenes {

// Builds all of them under the canvas root, in drawing order (the tutorials over the panels).
void BuildCanvasSidePanels(CanvasManager& canvas, engine::Transform& root,
                           const LevelCanvasInput& input, TutorialManager& tutorial);

// The missions panel (closed), with its MissionController.
MissionController& BuildMissionPanel(CanvasManager& canvas, engine::Transform& root,
                                     const content::PanelContent& panels);
// The rate-us prompt's template: five stars, rate and close, the thank-you view. The package
// id is the one the store knows the game by.
engine::Prefab RateUsPrefab(const std::string& packageName);
// The bonus level offer, shown when the scene starts.
void BuildBonusLevelPanel(engine::Transform& root, const content::PanelContent& panels);
// The hint objects of the hybrid and collection-shop tutorials and the zoo hint.
void BuildCollectionTutorials(CanvasManager& canvas, engine::Transform& root,
                              TutorialManager& tutorial, const content::PanelContent& panels);

}  // namespace scenes
