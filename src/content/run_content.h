// The content of run levels: what every run shares (tuning.json "run": the runner's speed
// and steering, the collider tags, the obstacles' hide time, the run camera) and what each
// run scene lays out (levels.json "run": the generated map's turns and lanes, how many
// enemies and obstacles stand ahead, the spawn points' enemy kinds and the pool).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "platform/runtime/math.h"

namespace content {

// The templates a pool entry may copy.
enum class RunTemplate { CrowdBoom, CrowdNormal, Obstacle };

struct RunPoolEntry {
    std::string tag;
    RunTemplate templ = RunTemplate::CrowdNormal;
    int32_t count = 0;
    bool isExtend = true;
};

struct RunSceneContent {
    int32_t countTurn = 12;
    float distanceBethweenTurn = 9;
    int32_t countMaxEnemyInTurn = 4;
    int32_t startShowEnemy = 4;
    int32_t startShowObstacle = 2;
    std::vector<std::string> listTag;  // the spawn-point template's kinds
    std::vector<RunPoolEntry> pool;
};

struct RunTuning {
    float moveVerticalSpeed = 10;
    float maxPosXWorld = 3;
    float maxPosXViewport = 0.5f;
    float smothlessMoveHorizontal = 10;
    float angleCharMove = 20;
    float timeRoateAngleMove = 0.2f;
    std::string tagHumandBoom = "HumandBoom";
    std::string tagHumandNormal = "HumandNormal";
    std::string tagObstacle = "Obstacle";
    engine::Vector3 endgamePos{0, 0, 0};
    float timeTriggerToHide = 2.5f;
    engine::Vector3 cameraFollowOffset{0, 6.5f, -8.5f};
    engine::Vector3 cameraLookAtOffset{0, 1, 7};
    float cameraFieldOfView = 60;
};

void ReadRunTuning(const engine::JsonReader& node, RunTuning& out);
// Checks the pool's tags and templates against the shared tags in `tuning`.
void ReadRunScene(const engine::JsonReader& node, const RunTuning& tuning, RunSceneContent& out);

}  // namespace content
