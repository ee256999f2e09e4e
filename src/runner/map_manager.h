// MapManager: lays out the ground under the fighter of every level scene. A fixed chain of
// track planes lies end to end along +z and the plane the fighter has just left moves to the
// front, so the track never ends. It sets the level's fog colour from the level number. In a
// duel level it shows the finish plane when the level is won and, on request, puts a wall in
// the fighter's way (TaoBucTuong); near the end of a won level it opens the finish door and
// hands the camera and the win panel over to the level flow.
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
    // The spawn-point parent of a run level (hidden and shown around a revive).
    engine::Ref<engine::Transform> _parrentListPointEnemy;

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
    // Fog colour index for a level: 1 for scene positions 18-23, 2 from 30, else 0.
    static int32_t FogColorIndex(int32_t levelID);

  protected:
    void Start() override;
    void Update() override;

  private:
    void SettingStart();
    void SetTranformPlane(int32_t index);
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
};
