// The level scene's canvas: start panel, combat HUD, boosters, settings, win and lose panels,
// tutorial hints, notices and the coin-fly layer, laid out on the 1080 x 1920 reference
// canvas, with every control named after its handler and bound to it.
#pragma once

#include <memory>

#include "content/game_content.h"
#include "platform/engine.h"
#include "platform/render/render_texture.h"

class CanvasManager;
class TutorialManager;

namespace scenes {

struct LevelCanvasInput {
    const content::GameContent* content = nullptr;
    const content::LevelSceneContent* level = nullptr;
    int32_t sceneIndex = 0;  // 0..35
    int32_t enemyCount = 1;  // markers on the HUD
    // The claim stage's camera picture (the reward animal on the win panel).
    std::shared_ptr<engine::RenderTexture> claimTexture;
    engine::Ref<engine::GameObject> claimStage;
};

// Builds the canvas with its CanvasManager and fills in the TutorialManager's hints.
CanvasManager& BuildLevelCanvas(const LevelCanvasInput& input, TutorialManager& tutorial);

// The notice shown for 3 s when a rewarded video cannot be shown.
engine::Prefab NoAdsNoticePrefab();

}  // namespace scenes
