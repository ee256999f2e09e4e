/*
 * Builds the level's map once at scene start and then advances it every frame from a single input,
 * the fighter's world z. SettingStart chains the planes and, on run levels, goes on to generate
 * points, size the pool and place the first enemies and obstacles, each step reading what the one
 * before it stored. Update then runs the hide timers, the end-of-level sequence, the plane loop
 * and, last, either the run's pass checks or the duel's wall. Spawn points, placed objects and the
 * objects now watched are linked by indices that only move forward, so the lists must stay in
 * order of z.
 */
#include "runner/map_manager.h"

#include <algorithm>

#include "combat/game_manager.h"
#include "combat/player_controller.h"
#include "core/player_pref_manager.h"
#include "runner/obstacle_controller.h"
#include "runner/pool_enemy_manager.h"

namespace {
constexpr const char* kObstacleTag = "Obstacle";
}  // namespace

// Levels repeat their colours every 36: level 57 gives 57 % 36 = 21 and so index 1, while level 36
// gives 0 and so index 0.
int32_t MapManager::FogColorIndex(int32_t levelID) {
    const int32_t L = levelID % 36;
    if (L >= 18 && L <= 23) return 1;
    if (L >= 30) return 2;
    return 0;
}

// _playCtrl has to be found before SettingStart, because IsRunLevel reads it and answers false
// without it, which would skip the whole run setup.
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
    // Starts half a plane behind the fighter so that plane 0 ends up centred on him. With the
    // fighter at 0 and planes 20 long, the edge starts at -10, plane 0 lands at 0, plane 1 at 20,
    // and so on.
    if (!_listPlaneWith.empty()) _newLoopPosZ = FighterZ() - 0.5f * _listPlaneWith[0];
    for (int32_t i = 0; i < static_cast<int32_t>(_listPlane.size()); ++i)
        SetTranformPlane(i);
    if (!IsRunLevel()) return;
    if (_parrentListPointEnemy) GenerateMap();
    // Must come after GenerateMap, whose points and obstacle positions it counts, and before the
    // first objects are taken from the pool.
    PreparePool();
    _indexCreateEnemy = 0;
    _indexEnemyTrigger = 0;
    StartCreateEnemyAndObstacleInMap();
    // With a zero offset Update keeps the map's origin on the fighter until the run starts, so the
    // first turn waits 20 units ahead of him.
    _detalPosPlayerAndParrentListPoint = {0, 0, 0};
    if (_parrentListPointEnemy) _parrentListPointEnemy->gameObject().SetActive(false);
    SetPoolShown(false);
}

void MapManager::SetPoolShown(bool shown) {
    if (PoolEnemyManager* pool = PoolEnemyManager::Instance()) pool->gameObject().SetActive(shown);
}

float MapManager::LaneX(int32_t lane, int32_t lanes) {
    return 8.0f * static_cast<float>(lane) / static_cast<float>(lanes) - 4.0f;
}

// The position is relative to the spawn-point parent, so the point moves along when that parent
// follows the fighter. Calls must come in order of rising z: the finish plane and the last-point
// win check take the back of the list as the furthest point.
void MapManager::AddPointEnemy(engine::Vector3 localPosition) {
    engine::GameObject& point = engine::Instantiate(_pointEnemyGO, _parrentListPointEnemy.get());
    point.transform().SetLocalPosition(localPosition);
    PointEnemy* pe = point.GetComponent<PointEnemy>();
    if (!pe) pe = &point.AddComponent<PointEnemy>();
    pe->SetRandomTag();
    _listPointEnemy.emplace_back(pe);
}

void MapManager::GenerateMap() {
    // At least two lanes, so that Range(1, N), whose upper end is excluded, has a value to give.
    // As n stays below N, a turn leaves at least one lane without an enemy.
    const int32_t N = std::max(2, _countMaxEnemyInTurn);
    int32_t p = -1;
    int32_t r = 0;
    std::vector<float> candidates;
    candidates.reserve(static_cast<size_t>(N));
    for (int32_t i = 0; i < _countTurn; ++i) {
        // Of five equally likely values, 0 and 1 make an enemy turn, 2 an obstacle, and 3 and 4
        // leave the turn empty.
        const int32_t k = engine::Random::Range(0, 5);
        const float z = _distanceBethweenTurn * static_cast<float>(i) + 20;
        if (k == 0 || k == 1) {
            const int32_t n = engine::Random::Range(1, N);
            candidates.clear();
            for (int32_t j = 0; j < N; ++j)
                candidates.push_back(LaneX(j, N));
            // p is the lane of the last single enemy and r how many single-enemy turns in a row
            // used it. A turn with several enemies clears both; empty and obstacle turns leave
            // them alone.
            if (n > 1) {
                p = -1;
                r = 0;
            } else {
                int32_t d = engine::Random::Range(0, N);
                // Keeps single enemies from standing in one lane more than three times running.
                // With four lanes, draws of 2, 2, 2 bring r to 3; a fourth 2 is moved to lane 3.
                // From lane 3 the move wraps round to lane 0.
                if (r <= 2) {
                    r = d == p ? r + 1 : 1;
                } else if (d == p) {
                    d = p + 1 < N ? p + 1 : 0;
                    r = 1;
                }
                p = d;
                candidates.assign(1, LaneX(d, N));
            }
            // Each lane drawn is erased, so two enemies of one turn never share a lane. For a
            // single enemy the list holds just the lane chosen above.
            for (int32_t e = 0; e < n && !candidates.empty(); ++e) {
                const int32_t c = engine::Random::Range(0, static_cast<int32_t>(candidates.size()));
                AddPointEnemy({candidates[c] + engine::Random::Range(-0.5f, 0.5f), 0, z});
                candidates.erase(candidates.begin() + c);
            }
        } else if (k == 2) {
            const int32_t s = engine::Random::Range(0, 2);
            _listObstaclePos.emplace_back(s == 0 ? -2.0f : 2.0f, 0.0f, z);
            ++i;  // the turn after an obstacle stays empty
        }
    }
    // A map without a spawn point could never be won: no enemy would ever be passed. It gets
    // one enemy, in a random lane, one turn past the last.
    if (_listPointEnemy.empty()) {
        // With 5 turns spaced 10 apart the last turn lies at 60 and this point at 70. A negative
        // turn count is treated as 0.
        const float z = _distanceBethweenTurn * static_cast<float>(std::max(0, _countTurn)) + 20;
        AddPointEnemy(
            {LaneX(engine::Random::Range(0, N), N) + engine::Random::Range(-0.5f, 0.5f), 0, z});
    }
    // The point list cannot be empty here, thanks to the fallback above, so back() is valid. The
    // finish goes 20 past whichever is further: a last enemy at 90 and a last obstacle at 110 put
    // it at 130, in the parent's coordinates.
    if (_finishPlane) {
        float finishZ = _listPointEnemy.back()->transform().localPosition().z + 20;
        if (!_listObstaclePos.empty()) finishZ = std::max(finishZ, _listObstaclePos.back().z + 20);
        _finishPlane->SetParent(_parrentListPointEnemy.get(), false);
        _finishPlane->SetLocalPosition({0, 0, finishZ});
        _finishPlane->gameObject().SetActive(true);
    }
    // A spawn point or obstacle position yields at most one placed object, so these sizes are
    // enough for the whole run.
    _listEnemyGO.reserve(_listPointEnemy.size());
    _listObstacleGO.reserve(_listObstaclePos.size());
    _pendingHides.reserve(_listPointEnemy.size());
}

namespace {

// The most items of one kind in play at once along a run. Item i (track position z[i]) is taken
// from the pool when the fighter passes the item `ahead` places before it (5 units past it) and
// goes back `behind` units after the fighter has passed it; the first `ahead` are taken at the
// start. Items whose kind is not `kind` only set the pace.
template <class KindOf>
int32_t MostInPlay(const std::vector<float>& z, int32_t ahead, float behind, KindOf&& kindOf,
                   std::string_view kind) {
    const auto n = static_cast<int32_t>(z.size());
    int32_t most = 0;
    // The count can only rise when an item is taken, so checking at each take finds the peak. With
    // z = 20, 30, 40, 50, ahead 2 and behind 20, item 3 is taken at 35; item 0 leaves only at 45,
    // so all four count if they are of one kind.
    for (int32_t k = 0; k < n; ++k) {
        // The fighter where item k is taken; the count holds from here until the next take.
        const float at = k < ahead ? -1e30f : z[k - ahead] + 5;
        int32_t live = 0;
        for (int32_t i = 0; i <= k; ++i) {
            if (kindOf(i) == kind && at <= z[i] + 5 + behind) ++live;
        }
        most = std::max(most, live);
    }
    return most;
}

}  // namespace

void MapManager::PreparePool() const {
    PoolEnemyManager* pool = PoolEnemyManager::Instance();
    if (!pool || !_playCtrl) return;
    // Passed enemies leave 2 s later; at the run skill's sprint that is the furthest behind
    // the fighter one can still be in play.
    const float sprint =
        PlayerController::kRunSkillSpeedUp * std::max(_playCtrl->MoveVerticalSpeed(), 10.0f);
    const float behind = 2.0f * sprint;
    std::vector<float> z;
    z.reserve(_listPointEnemy.size());
    // A missing point still gets an entry, because tagOf uses the same index into _listPointEnemy
    // as MostInPlay uses into z.
    for (const auto& point : _listPointEnemy)
        z.push_back(point ? point->transform().localPosition().z : 0.0f);
    auto tagOf = [&](int32_t i) -> std::string_view {
        return _listPointEnemy[i] ? std::string_view(_listPointEnemy[i]->TagEnemy) : "";
    };
    // Obstacles are left out of this loop because they have their own positions, lead count and
    // hide time; they are counted separately below.
    for (const PoolObjectData& entry : pool->_listPoolData) {
        if (entry.Tag == kObstacleTag) continue;
        pool->Prepare(entry.Tag, MostInPlay(z, _startShowEnemy, behind, tagOf, entry.Tag));
    }
    // An obstacle leaves by its own hide timer, the longest of the pooled ones here.
    float hide = 2;
    for (const auto& go : pool->listPoolObject()) {
        const ObstacleController* oc = go ? go->GetComponent<ObstacleController>() : nullptr;
        if (oc) hide = std::max(hide, oc->_timeTriggerToHide);
    }
    z.clear();
    for (const engine::Vector3& at : _listObstaclePos)
        z.push_back(at.z);
    pool->Prepare(kObstacleTag,
                  MostInPlay(
                      z, _startShowObstacle, hide * sprint,
                      [](int32_t) { return std::string_view(kObstacleTag); }, kObstacleTag));
}

// Points are used in map order, so _listEnemyGO and _listObstacleGO run from nearest to furthest.
// RunPassChecks relies on that when it watches one entry after another.
void MapManager::StartCreateEnemyAndObstacleInMap() {
    const int32_t enemies = std::min(_startShowEnemy, static_cast<int32_t>(_listPointEnemy.size()));
    for (int32_t i = 0; i < enemies; ++i)
        CreateNextEnemy();
    const int32_t obstacles =
        std::min(_startShowObstacle, static_cast<int32_t>(_listObstaclePos.size()));
    for (int32_t i = 0; i < obstacles; ++i)
        CreatenextObstacle();
    _indexEnemyTrigger = 0;
    _indexObstaceTrigger = 0;
    _currentEnemyTranform =
        _listEnemyGO.empty() || !_listEnemyGO[0] ? nullptr : &_listEnemyGO[0]->transform();
    _currentObstacle =
        _listObstacleGO.empty() || !_listObstacleGO[0] ? nullptr : &_listObstacleGO[0]->transform();
    _winOnLastPoint = _listEnemyGO.empty() && !_listPointEnemy.empty();
}

void MapManager::CreateNextEnemy() {
    PoolEnemyManager* pool = PoolEnemyManager::Instance();
    // A spawn point whose kind the pool cannot serve (used up and not allowed to grow) is
    // skipped for the next one it can: the run goes on and is won at the last enemy placed.
    while (_indexCreateEnemy < static_cast<int32_t>(_listPointEnemy.size())) {
        PointEnemy* point = _listPointEnemy[_indexCreateEnemy].get();
        // Advanced before the point is tried, so a skipped point is not tried again and the loop
        // is sure to end.
        ++_indexCreateEnemy;
        engine::GameObject* go =
            pool && point ? pool->GetNextObjectInPoolWithTag(point->TagEnemy) : nullptr;
        if (!go) continue;
        // An enemy that went back to the pool by itself before its hide came due is a new
        // enemy now: the old hide must not take it away.
        std::erase_if(_pendingHides, [go](const PendingHide& h) { return h.go == go; });
        // Placed before it is activated, so that whatever runs on activation already finds the
        // enemy at its spawn point.
        go->transform().SetPosition(point->transform().position());
        go->SetActive(true);
        _listEnemyGO.emplace_back(go);
        return;
    }
}

void MapManager::CreatenextObstacle() {
    PoolEnemyManager* pool = PoolEnemyManager::Instance();
    while (_indexCreateObstacle < static_cast<int32_t>(_listObstaclePos.size())) {
        const engine::Vector3 at = _listObstaclePos[_indexCreateObstacle];
        ++_indexCreateObstacle;
        engine::GameObject* go = pool ? pool->GetNextObjectInPoolWithTag(kObstacleTag) : nullptr;
        if (!go) continue;
        // Set as a local position because _listObstaclePos is in the spawn-point parent's
        // coordinates, and the pooled objects are children of that parent.
        go->transform().SetLocalPosition(at);
        go->SetActive(true);
        _listObstacleGO.emplace_back(go);
        return;
    }
}

void MapManager::HideEnemyByTime_Timer(engine::GameObject* go) {
    if (go) _pendingHides.push_back({go, 2});
}

void MapManager::RunHideTimers() {
    if (_pendingHides.empty()) return;
    const float dt = engine::Time::deltaTime();
    // Closes the gaps in place: kept never runs ahead of the entry being read, so no unread timer
    // is overwritten and the order is kept.
    size_t kept = 0;
    for (PendingHide& hide : _pendingHides) {
        hide.left -= dt;
        if (hide.left <= 0) {
            if (hide.go) hide.go->SetActive(false);
        } else {
            _pendingHides[kept++] = hide;
        }
    }
    _pendingHides.resize(kept);
}

// Handles at most one passed enemy and one passed obstacle per call; if the fighter clears several
// in one frame, the others follow in the next frames.
void MapManager::RunPassChecks(float z) {
    if (_currentEnemyTranform && z >= _currentEnemyTranform->position().z + 5) {
        // The next enemy must be added before the index moves on. With _startShowEnemy at 1 the
        // list would otherwise end at the passed enemy, and the run would be won after the first
        // one.
        CreateNextEnemy();
        if (_indexEnemyTrigger < static_cast<int32_t>(_listEnemyGO.size()))
            HideEnemyByTime_Timer(_listEnemyGO[_indexEnemyTrigger].get());
        ++_indexEnemyTrigger;
        if (_indexEnemyTrigger < static_cast<int32_t>(_listEnemyGO.size()) &&
            _listEnemyGO[_indexEnemyTrigger]) {
            _currentEnemyTranform = &_listEnemyGO[_indexEnemyTrigger]->transform();
        } else {
            _currentEnemyTranform = nullptr;
            _runWon = true;
            if (GameManager* gm = GameManager::Instance()) gm->WinGame();
        }
    } else if (_winOnLastPoint && !_runWon && _runerPlay && _listPointEnemy.back() &&
               z >= _listPointEnemy.back()->transform().position().z + 5) {
        // This branch has no watched enemy to clear, so the flag is what stops WinGame from being
        // called again every frame.
        _runWon = true;
        if (GameManager* gm = GameManager::Instance()) gm->WinGame();
    }
    if (_currentObstacle && z >= _currentObstacle->position().z + 5) {
        // As with enemies, the successor is placed first so that the list has an entry to move to.
        // Running out of obstacles only ends the watching; it does not win the run.
        CreatenextObstacle();
        if (ObstacleController* oc =
                _currentObstacle->gameObject().GetComponent<ObstacleController>())
            oc->HideObstacle();
        ++_indexObstaceTrigger;
        _currentObstacle = _indexObstaceTrigger < static_cast<int32_t>(_listObstacleGO.size()) &&
                                   _listObstacleGO[_indexObstaceTrigger]
                               ? &_listObstacleGO[_indexObstaceTrigger]->transform()
                               : nullptr;
    }
}

void MapManager::SetTranformPlane(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(_listPlane.size()) ||
        index >= static_cast<int32_t>(_listPlaneWith.size()))
        return;
    const float half = 0.5f * _listPlaneWith[index];
    // _newLoopPosZ is the far edge of the chain and a plane's position is its centre, hence half
    // the width before placing and half after. From an edge at 30, a plane 20 long is centred at
    // 40 and the edge moves to 50.
    _newLoopPosZ += half;
    if (_listPlane[index]) _listPlane[index]->SetPosition({0, 0, _newLoopPosZ});
    _newLoopPosZ += half;
}

void MapManager::Update() {
    // Runs ahead of the end-of-game return below, so enemies passed just before the win still go
    // back to the pool.
    RunHideTimers();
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
            // Makes the hand-over to the camera and win panel happen once; later frames return at
            // the top of this block.
            _isUnFollow = true;
        }
        return;
    }

    if (IsRunLevel() && !_runerPlay && _parrentListPointEnemy && _playerTranfrom)
        _parrentListPointEnemy->SetPosition(_playerTranfrom->position() -
                                            _detalPosPlayerAndParrentListPoint);

    const int32_t m = static_cast<int32_t>(_listPlane.size());
    // The rear plane moves only when the fighter reaches the centre of the next one, so he still
    // has ground behind him. With planes at 0, 20 and 40, reaching 20 sends plane 0 to 60.
    if (m > 0) {
        const int32_t next = (_indexPlane + 1) % m;
        if (_listPlane[next] && z >= _listPlane[next]->position().z) {
            SetTranformPlane(_indexPlane % m);
            _indexPlane = next;
        }
    }

    if (IsRunLevel()) {
        RunPassChecks(z);
        return;
    }
    if (!_isWallAvailable || !_wallObject) return;
    const float wallZ = _wallObject->transform().position().z;
    // The attack spans 15 units either side of the wall. For a wall at 130 the creative camera
    // goes on at 115 and off at 145, where the callback runs.
    if (!_isAttack && z >= wallZ - 15) {
        _isAttack = true;
        if (gm) gm->UseCameraCreative(true);
        return;
    }
    if (_isAttack && z >= wallZ + 15) {
        // Cleared before the callback so that the checks above stop here and one wall reports its
        // end once.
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
    // Leaves the fighter some run-up to the finish. With the next plane centred at 40 and 20 long,
    // a fighter at 25 gets the finish at 40; at 32 he is already on that plane, so it goes to its
    // far edge at 50.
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
        // The extra 15 pushes the map forward on resuming. With the fighter at 100 and the parent
        // at 0 the offset is 85, so the parent returns at 15 and an enemy that stood 3 ahead now
        // stands 18 ahead.
        _detalPosPlayerAndParrentListPoint = _playerTranfrom->position() -
                                             _parrentListPointEnemy->position() -
                                             engine::Vector3(0, 0, 15);
        _parrentListPointEnemy->gameObject().SetActive(false);
    }
    SetPoolShown(false);
}

void MapManager::StartShowRunerEnemyAndObstacle() {
    if (_playerTranfrom && _parrentListPointEnemy) {
        // Brings the map to the fighter's present position before it is shown. Once _runerPlay is
        // set below, Update no longer moves it and he runs through a map that stands still.
        _parrentListPointEnemy->SetPosition(_playerTranfrom->position() -
                                            _detalPosPlayerAndParrentListPoint);
        _parrentListPointEnemy->gameObject().SetActive(true);
    }
    SetPoolShown(true);
    _runerPlay = true;
}

// Calling this again before the wall is passed restarts the attack with the wall 30 ahead of the
// fighter's present position and replaces the earlier callback.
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
