// MapManager: lays out the ground under the fighter of every level scene. A fixed chain of
// track planes lies end to end along +z and the plane the fighter has just left moves to the
// front, so the track never ends. It sets the level's fog colour from the level number. In a
// duel level it shows the finish plane when the level is won and, on request, puts a wall in
// the fighter's way (TaoBucTuong); near the end of a won level it opens the finish door and
// hands the camera and the win panel over to the level flow.
//
// In a run level it generates, once at scene start, a random map of enemy spawn points and
// obstacle positions in turns (rows across the track) under the spawn-point parent, with the
// finish plane past the last of them. While the run goes it keeps `_startShowEnemy` enemies
// and `_startShowObstacle` obstacles standing ahead of the fighter, taking each from the pool
// when the fighter passes its predecessor and retiring the passed ones; passing the last enemy
// wins. Before the start and after a revive the spawn-point parent follows the fighter, so
// the run resumes with a clear run-up.
//
// Coordinates: +z is the running direction, x is lateral, y is up; "fighter z" is the world z
// of the fighter's root.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/singleton.h"
#include "platform/engine.h"
#include "platform/render/render.h"

class PlayerController;
class PointEnemy;

class MapManager : public Kovex::Base::Singleton<MapManager> {
  public:
    // ---- Scene-supplied ----
    engine::Ref<engine::Transform> _playerTranfrom;
    std::vector<engine::Ref<engine::Transform>> _listPlane;
    std::vector<float> _listPlaneWith;
    engine::Ref<engine::Transform> _finishPlane;
    float _offsetFinishUnFollow = 3;
    engine::Ref<engine::Animator> _finishDoorAni;
    std::array<engine::Color, 3> _fogColor{};
    engine::Ref<engine::GameObject> _wallObject;
    // ---- Scene-supplied, run levels ----
    engine::Prefab _pointEnemyGO;  // the spawn-point marker; carries a PointEnemy
    int32_t _countTurn = 0;
    float _distanceBethweenTurn = 10;
    int32_t _countMaxEnemyInTurn = 4;  // lanes; a turn holds 1 to this minus 1 enemies
    // The spawn-point parent: parent of the spawn points, the pooled objects and, after
    // generation, the finish plane.
    engine::Ref<engine::Transform> _parrentListPointEnemy;
    int32_t _startShowEnemy = 1;
    int32_t _startShowObstacle = 1;

    // ---- Operations ----
    void ShowFinishPlane();
    void SetDeltaMapRevive();
    void StartShowRunerEnemyAndObstacle();
    void TaoBucTuong(std::function<void()> endCallback);

    // ---- Observable state ----
    int32_t indexPlane() const { return _indexPlane; }
    float newLoopPosZ() const { return _newLoopPosZ; }
    bool isUnFollow() const { return _isUnFollow; }
    bool isWallAvailable() const { return _isWallAvailable; }
    bool isAttack() const { return _isAttack; }
    bool runerPlay() const { return _runerPlay; }
    const std::vector<engine::Ref<PointEnemy>>& listPointEnemy() const { return _listPointEnemy; }
    const std::vector<engine::Vector3>& listObstaclePos() const { return _listObstaclePos; }
    const std::vector<engine::Ref<engine::GameObject>>& listEnemyGO() const { return _listEnemyGO; }
    const std::vector<engine::Ref<engine::GameObject>>& listObstacleGO() const {
        return _listObstacleGO;
    }
    int32_t indexEnemyTrigger() const { return _indexEnemyTrigger; }
    int32_t indexObstaceTrigger() const { return _indexObstaceTrigger; }
    // Lane j of n lies at x = 8 j / n - 4 (with 4 lanes: -4, -2, 0, 2).
    static float LaneX(int32_t lane, int32_t lanes);
    // Fog colour index for a level: 1 for scene positions 18-23, 2 from 30, else 0.
    static int32_t FogColorIndex(int32_t levelID);

  protected:
    void Start() override;
    void Update() override;

  private:
    void SettingStart();
    void SetTranformPlane(int32_t index);
    void GenerateMap();
    void AddPointEnemy(engine::Vector3 localPosition);
    // Has the pool make, before the run, as many of each kind as the generated map can have in
    // play at once, so the run itself never makes one.
    void PreparePool() const;
    void StartCreateEnemyAndObstacleInMap();
    void CreateNextEnemy();
    void CreatenextObstacle();
    void RunPassChecks(float fighterZ);
    // HideEnemyByTime_Timer: `go` goes back to the pool 2 s (game time) later.
    void HideEnemyByTime_Timer(engine::GameObject* go);
    void RunHideTimers();
    void SetPoolShown(bool shown);
    bool IsRunLevel() const;
    float FighterZ() const;

    int32_t _indexPlane = 0;
    float _newLoopPosZ = 0;
    bool _isUnFollow = false;
    bool _isWallAvailable = false;
    bool _isAttack = false;
    std::function<void()> _endWallAttackCallback;
    engine::Ref<PlayerController> _playCtrl;
    engine::Vector3 _detalPosPlayerAndParrentListPoint{0, 0, 0};
    bool _runerPlay = false;

    std::vector<engine::Ref<PointEnemy>> _listPointEnemy;
    std::vector<engine::Ref<engine::GameObject>> _listEnemyGO;
    std::vector<engine::Vector3> _listObstaclePos;
    std::vector<engine::Ref<engine::GameObject>> _listObstacleGO;
    int32_t _indexCreateEnemy = 0;
    int32_t _indexEnemyTrigger = 0;
    int32_t _indexCreateObstacle = 0;
    int32_t _indexObstaceTrigger = 0;
    engine::Ref<engine::Transform> _currentEnemyTranform;
    engine::Ref<engine::Transform> _currentObstacle;
    // A run whose pool could place no enemy at all is won on passing its last spawn point.
    bool _winOnLastPoint = false;
    bool _runWon = false;
    // The 2-second hides of passed enemies, in the order they were started. Room for them is
    // made when the map is generated, so passing enemies allocates nothing.
    struct PendingHide {
        engine::Ref<engine::GameObject> go;
        float left = 0;
    };
    std::vector<PendingHide> _pendingHides;
};
