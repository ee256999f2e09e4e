// Registers every scene of the game with the runtime by build index: 0 boot, 1 zoo, 2 to 37
// the 36 level scenes.
#pragma once

#include "platform/runtime/runtime.h"

namespace scenes {

constexpr int kBootScene = 0;
constexpr int kZooScene = 1;
constexpr int kFirstLevelScene = 2;
constexpr int kLevelSceneCount = 36;

void RegisterScenes(engine::Runtime& runtime);

}  // namespace scenes
