// The run side of a level scene: the pool with its crowd figures and obstacles, the spawn
// points' template, the map's run layout, the runner's steering and the run camera.
#pragma once

#include "content/game_content.h"
#include "platform/engine.h"

class MapManager;
class PlayerController;
class PoolEnemyManager;

namespace scenes {

// The templates the pool copies (also used by tests and benchmarks).
engine::Prefab CrowdFigurePrefab(const std::string& tag, bool costsHealth);
engine::Prefab ObstaclePrefab(float timeTriggerToHide);

// Sets up a run level: `pool` must have been created before `map`, so that its start-up
// fill runs before the map asks it for the first enemies.
void BuildRunLevel(const content::GameContent& c, const content::LevelSceneContent& level,
                   MapManager& map, PoolEnemyManager& pool, PlayerController& fighter,
                   engine::GameObject& cameraStart);

}  // namespace scenes
