// GameManager: runs one level from the moment its scene loads until the win or the lose panel
// shows. It reads the level number n from the save data and decides from it what the level
// does beyond its authored content:
//   n mod 6 = 0       saved health refilled when the scene loads
//   n mod 6 = 5       saved health refilled at every start, the fighter's record re-applied
//   n mod 6 = 4       boss-fight image before the fight; a win counts for mission 3
//   n > 3, n mod 6 in {1, 3, 4}, no revive yet    the gift box animal opens first
//   LevelID >= 3      a wall passage may come between two enemies (at most one per scene)
//   n < 18 / n >= 18  the win fills the bar of _earnCharID / of a random locked animal
// It starts the fighter and the enemies one after another, learns of every death, hands the
// rewards to the win panel, performs the revive, forwards boosters and the special skill,
// reports to analytics and switches the scene's cameras (with a slow-motion sequence).
#pragma once

#include <cstdint>
#include <vector>

#include "combat/character_info.h"
#include "core/singleton.h"
#include "platform/engine.h"

class PlayerController;
class EnemyController;
class GiftboxAnimalController;

class GameManager : public Kovex::Base::Singleton<GameManager> {
  public:
    // ---- Scene-supplied ----
    bool _isLevelBoss = false;
    engine::Ref<PlayerController> _playerCtrl;
    std::vector<engine::Ref<EnemyController>> _enemyBossCtrls;
    std::vector<engine::Ref<EnemyController>> _enemyCtrls;  // fight order
    engine::Ref<engine::GameObject> _cameraStart;
    engine::Ref<engine::GameObject> _cameraFollow;
    engine::Ref<engine::GameObject> _cameraShop;
    engine::Ref<engine::GameObject> _cameraFinish;
    engine::Ref<engine::GameObject> _cameraFollowEnemyDie;
    int32_t _earnCoin = 0;
    int32_t _earnCharID = -1;
    engine::Vector2 _loopSceneReward{0, 0};
    engine::Ref<engine::GameObject> _cameraCreative;
    engine::Ref<GiftboxAnimalController> _giftboxAnimalCtrl;

    // ---- Level flow ----
    void GameStart();
    void CheckWinGame();
    void WinGame();
    void ShowWinPanel();
    void LoseGame();
    void RevivePlayer();
    void ChangeBossToLevel();
    void UseBoosterCoin();
    void UseBoosterHP();
    void UseBoosterAtk();
    void EndOpenBoosterPanel();
    void PlayerUseSpecialSkill();
    void AttackDameToEnemy(engine::GameObject* effectGo, int32_t damage, float time);
    // Applies the save data (health, level) and the damage rule to the record, in place, and
    // makes it the fighter's. Callers pass a fresh copy of a collection record.
    void SetPlayerData(::CharacterInfo& characterInfo, bool runEffect);
    void SetPlayerAutoAttack(bool isAutoAttack);
    void PlaylevelUpEffect();
    engine::Transform* GetPlayerBody() const;

    // ---- Cameras ----
    void UseCameraStart();
    void UseCameraFollow();
    void CameraStartUnFollow();
    void CameraFinishShow();
    void UseCameraCreative(bool isUse);
    void CameraOpenShop(bool isOpen);
    void CameraSlowMotion(engine::Transform* cameraTarget, float time, float scale);

    // ---- Properties ----
    bool IsEndGame() const { return _isEndGame; }
    void SetIsEndGame(bool v) { _isEndGame = v; }
    int32_t Level() const { return _level; }
    void SetLevel(int32_t v) { _level = v; }
    PlayerController* PlayerCtrl() const;
    void SetPlayerCtrl(PlayerController* p);

    // ---- Observable state (tests, the autoplay bot) ----
    int32_t indexEnemy() const { return _indexEnemy; }
    int32_t reviveCount() const { return _reviveCount; }
    bool isCreateWall() const { return _isCreateWall; }
    engine::GameObject* currentCamera() const { return _currentCamera.get(); }
    // The enemy now fighting; null when every enemy is beaten.
    EnemyController* CurrentEnemy() const;
    // Whether the level is a duel (the fighter's IsNewControll is false).
    bool IsDuel() const;

  protected:
    void Awake() override;
    void Start() override;

  private:
    void StartNewEnemy();
    void StartOpening();
    int32_t EnemyCount() const { return static_cast<int32_t>(_enemyCtrls.size()); }
    // The record step 3.5 re-applies: a fresh copy of the chosen animal's collection record.
    ::CharacterInfo FreshChosenRecord() const;
    engine::Routine ShowBossFightImage_Timer(float time);
    engine::Routine ShowWinPanel_Timer();
    engine::Routine ShowLosePanel_Timer();
    engine::Routine CameraSlowMotion_Timer(engine::Ref<engine::Transform> cameraTarget, float time,
                                           float scale);
    void StartTimeLineCreativeVideo(engine::Object* obj);
    void StopTimeLineCreativeVideo(engine::Object* obj);

    int32_t _level = 0;
    int32_t _indexEnemy = 0;
    engine::Ref<engine::GameObject> _currentCamera;
    bool _isEndGame = false;
    int32_t _reviveCount = 0;
    bool _isCreateWall = false;
    // The last record handed to SetPlayerData, before the save data and the level bonus.
    ::CharacterInfo _sourceRecord;
    bool _hasSourceRecord = false;
};
