#include "runner/map_manager.h"

#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "core/player_pref_manager.h"

int32_t MapManager::FogColorIndex(int32_t levelID) {
    const int32_t L = levelID % 36;
    if (L >= 18 && L <= 23) return 1;
    if (L >= 30) return 2;
    return 0;
}

void MapManager::Start() {
    if (_playerTranfrom) _playCtrl = _playerTranfrom->gameObject().GetComponent<PlayerController>();
    SettingStart();
}

bool MapManager::IsRunLevel() const {
    return _playCtrl && _playCtrl->IsNewControll();
}

float MapManager::FighterZ() const {
    return _playerTranfrom ? _playerTranfrom->position().z : 0.0f;
}

void MapManager::SettingStart() {
    engine::RenderSettings::SetFogColor(_fogColor[FogColorIndex(PlayerPrefManager::LevelID())]);
    _isUnFollow = false;
    if (!_listPlaneWith.empty()) _newLoopPosZ = FighterZ() - 0.5f * _listPlaneWith[0];
    for (int32_t i = 0; i < static_cast<int32_t>(_listPlane.size()); ++i)
        SetTranformPlane(i);
    if (!IsRunLevel()) return;
    // The run's map generation and spawning come with the runner levels.
    _detalPosPlayerAndParrentListPoint = {0, 0, 0};
    if (_parrentListPointEnemy) _parrentListPointEnemy->gameObject().SetActive(false);
}

void MapManager::SetTranformPlane(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(_listPlane.size()) ||
        index >= static_cast<int32_t>(_listPlaneWith.size()))
        return;
    const float half = 0.5f * _listPlaneWith[index];
    _newLoopPosZ += half;
    if (_listPlane[index]) _listPlane[index]->SetPosition({0, 0, _newLoopPosZ});
    _newLoopPosZ += half;
}

void MapManager::Update() {
    GameManager* gm = GameManager::Instance();
    const float z = FighterZ();
    if (gm && gm->IsEndGame()) {
        if (_isUnFollow || !_finishPlane) return;
        const float finishZ = _finishPlane->position().z;
        if (z >= finishZ - 3 && _finishDoorAni) _finishDoorAni->SetBool("IsOpenDoor", true);
        if (z >= finishZ - _offsetFinishUnFollow) {
            gm->CameraStartUnFollow();
            gm->CameraFinishShow();
            gm->ShowWinPanel();
            _isUnFollow = true;
        }
        return;
    }

    if (IsRunLevel() && !_runerPlay && _parrentListPointEnemy && _playerTranfrom)
        _parrentListPointEnemy->SetPosition(_playerTranfrom->position() -
                                            _detalPosPlayerAndParrentListPoint);

    const int32_t m = static_cast<int32_t>(_listPlane.size());
    if (m > 0) {
        const int32_t next = (_indexPlane + 1) % m;
        if (_listPlane[next] && z >= _listPlane[next]->position().z) {
            SetTranformPlane(_indexPlane % m);
            _indexPlane = next;
        }
    }

    if (IsRunLevel() || !_isWallAvailable || !_wallObject) return;
    const float wallZ = _wallObject->transform().position().z;
    if (!_isAttack && z >= wallZ - 15) {
        _isAttack = true;
        if (gm) gm->UseCameraCreative(true);
        return;
    }
    if (_isAttack && z >= wallZ + 15) {
        _isWallAvailable = false;
        _isAttack = false;
        if (gm) gm->UseCameraCreative(false);
        if (_endWallAttackCallback) _endWallAttackCallback();
    }
}

void MapManager::ShowFinishPlane() {
    if (IsRunLevel() || !_finishPlane) return;
    const int32_t m = static_cast<int32_t>(_listPlane.size());
    if (m == 0 || static_cast<int32_t>(_listPlaneWith.size()) < m) return;
    const int32_t next = (_indexPlane + 1) % m;
    if (!_listPlane[next]) return;
    const float w = _listPlaneWith[next];
    const engine::Vector3 p = _listPlane[next]->position();
    if (FighterZ() >= p.z - 0.5f * w) {
        _finishPlane->SetPosition(p + engine::Vector3(0, 0, 0.5f * w));
    } else {
        _finishPlane->SetPosition(p);
    }
    _finishPlane->gameObject().SetActive(true);
}

void MapManager::SetDeltaMapRevive() {
    _runerPlay = false;
    if (_playerTranfrom && _parrentListPointEnemy) {
        _detalPosPlayerAndParrentListPoint = _playerTranfrom->position() -
                                             _parrentListPointEnemy->position() -
                                             engine::Vector3(0, 0, 15);
        _parrentListPointEnemy->gameObject().SetActive(false);
    }
}

void MapManager::StartShowRunerEnemyAndObstacle() {
    if (_playerTranfrom && _parrentListPointEnemy) {
        _parrentListPointEnemy->SetPosition(_playerTranfrom->position() -
                                            _detalPosPlayerAndParrentListPoint);
        _parrentListPointEnemy->gameObject().SetActive(true);
    }
    _runerPlay = true;
}

void MapManager::TaoBucTuong(std::function<void()> endCallback) {
    _endWallAttackCallback = std::move(endCallback);
    _isWallAvailable = true;
    _isAttack = false;
    if (!_wallObject) return;
    if (_playerTranfrom)
        _wallObject->transform().SetPosition(_playerTranfrom->position() +
                                             engine::Vector3(0, 0, 30));
    _wallObject->SetActive(true);
}
