/*
 * Drives a level from load to its win or lose panel. Awake and Start prepare the saved health, the
 * start panel and the camera; GameStart then starts the fighter and either the opening or the boss
 * image. In a duel, CheckWinGame moves _indexEnemy past the beaten enemy and starts the next one
 * or ends in WinGame, while LoseGame leaves the index alone so that a revive resumes against the
 * same enemy. _reviveCount separates a first start from a resumed one. Delayed steps run as
 * routines, and CanvasManager and MapManager are looked up at each use and skipped when absent.
 */
#include "combat/game_manager.h"

#include "combat/enemy_controller.h"
#include "combat/giftbox_animal_controller.h"
#include "combat/player_controller.h"
#include "core/audio_manager.h"
#include "core/log_manager.h"
#include "core/player_pref_manager.h"
#include "core/saturating.h"
#include "platform/render/render.h"
#include "runner/map_manager.h"
#include "services/event_manager.h"
#include "ui/canvas_manager.h"

using Kovex::Base::LogManager;

void GameManager::Awake() {
    Singleton<GameManager>::Awake();
    // A component that did not become the singleton stops here, before it can touch the saved
    // health.
    if (Instance() != this) return;
    _level = PlayerPrefManager::LevelID();
    // Holds for levels 0, 6, 12 and so on. Two health values are saved: SetPlayerData uses the 500
    // one for a hybrid record and the 300 one for the others, so both are refilled whichever is
    // chosen.
    if (_level % 6 == 0) {
        PlayerPrefManager::SetCharMixHP(500);
        PlayerPrefManager::SetCharHP(300);
    }
    // No health left means the game was closed on the lose panel, before a replay or revive
    // could give some back: the fighter would start the level dead on its feet. It starts with
    // full health instead.
    if (PlayerPrefManager::CharHP() <= 0) PlayerPrefManager::SetCharHP(300);
    if (PlayerPrefManager::CharMixHP() <= 0) PlayerPrefManager::SetCharMixHP(500);
}

void GameManager::Start() {
    _level = PlayerPrefManager::LevelID();
    _isEndGame = false;
    if (CanvasManager* canvas = CanvasManager::Instance()) {
        canvas->ShowStartPanel(true);
        canvas->ShowShadowPanel();
    }
    UseCameraStart();
}

PlayerController* GameManager::PlayerCtrl() const {
    return _playerCtrl.get();
}

void GameManager::SetPlayerCtrl(PlayerController* p) {
    _playerCtrl = p;
}

bool GameManager::IsDuel() const {
    // With no fighter set the level counts as a duel, so a true result does not mean that
    // _playerCtrl can be used.
    return !_playerCtrl || !_playerCtrl->IsNewControll();
}

EnemyController* GameManager::CurrentEnemy() const {
    // After the last enemy dies _indexEnemy equals EnemyCount(), which is why the index is checked
    // before the list is read.
    if (_indexEnemy < 0 || _indexEnemy >= EnemyCount()) return nullptr;
    return _enemyCtrls[_indexEnemy].get();
}

void GameManager::GameStart() {
    _level = PlayerPrefManager::LevelID();
    const int32_t n = _level;
    // Skipped after a revive, which continues the same attempt: the count is not raised, no second
    // start event is sent and the boss is not drawn again. With 2 plays saved, a first start
    // stores and reports 3, and the win or lose event later reads that same 3.
    if (_reviveCount <= 0) {
        const int32_t attempt =
            Kovex::Base::SaturatingAdd(PlayerPrefManager::GetCountPlayLevel(n), 1);
        PlayerPrefManager::SetCountPlayLevel(n, attempt);
        EventManager::SendEventLevelStart(n, attempt);
        LogManager::Log("Kovex Send Event Start: {{level : {0}, attempNum: {1} }}", n, attempt);
        // Must come before the icon update and the opening below, because it can replace the enemy
        // list that both read.
        ChangeBossToLevel();
    }
    if (_playerCtrl) _playerCtrl->StartGame();
    CanvasManager* canvas = CanvasManager::Instance();
    if (IsDuel() && canvas && _indexEnemy < EnemyCount() && _enemyCtrls[_indexEnemy])
        canvas->UpdateEnemyIcon(_enemyCtrls[_indexEnemy]->CharacterInfo().ID);
    // Levels 5, 11, 17 and so on. This also runs at the start after a revive, so there the 250 or
    // 150 given by RevivePlayer is replaced by 500 or 300.
    if (n % 6 == 5) {
        PlayerPrefManager::SetCharMixHP(500);
        PlayerPrefManager::SetCharHP(300);
        // Re-applied from a fresh copy of the collection record: the record the fighter holds
        // already carries the level bonus, and applying it again would stack at every start.
        ::CharacterInfo fresh = FreshChosenRecord();
        SetPlayerData(fresh, false);
    }
    // On levels 4, 10, 16 the routine does the opening and shows the combat UI itself once the
    // image is gone, so neither happens here.
    if (n % 6 == 4) {
        StartRoutine(ShowBossFightImage_Timer(1));
    } else {
        StartOpening();
        if (canvas) canvas->ShowCombatUI(true);
    }
    if (!IsDuel() && !PlayerPrefManager::IsTutNewControlCompleted()) {
        if (canvas) canvas->SHowTutorialNewControl(true);
        // Saved as soon as the tutorial is asked for, so later starts skip it.
        PlayerPrefManager::SetIsTutNewControlCompleted(true);
    }
}

void GameManager::StartOpening() {
    const int32_t n = _level;
    // Level 7 opens the gift (7 % 6 = 1), levels 1 and 3 do not because of n > 3. When the gift
    // opens, the enemy is not started here; EndOpenBoosterPanel does that once the boosters are
    // done. After a revive the gift is passed over and the fight or run starts directly.
    if (n > 3 && (n % 6 == 1 || n % 6 == 3) && _reviveCount <= 0) {
        if (_giftboxAnimalCtrl) _giftboxAnimalCtrl->StartOpenGift();
    } else if (!IsDuel()) {
        if (MapManager* map = MapManager::Instance()) map->StartShowRunerEnemyAndObstacle();
    } else if (_indexEnemy < EnemyCount() && _enemyCtrls[_indexEnemy]) {
        _enemyCtrls[_indexEnemy]->StartGame(1);
    }
}

// The image appears after 2 seconds and stays for time seconds; GameStart passes 1, so the fight
// opens 3 seconds after the start. The canvas is looked up again after each wait instead of being
// kept across it.
engine::Routine GameManager::ShowBossFightImage_Timer(float time) {
    co_await engine::WaitForSeconds(2);
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->ShowBossFightImage(true);
    co_await engine::WaitForSeconds(time);
    CanvasManager* canvas = CanvasManager::Instance();
    if (canvas) canvas->ShowBossFightImage(false);
    const int32_t n = _level;
    const int32_t m = n % 6;
    // On level 4 or 10 a first start leads to the gift, and the start after a revive goes straight
    // to the enemy.
    if (n > 3 && (m == 1 || m == 3 || m == 4) && _reviveCount <= 0) {
        if (_giftboxAnimalCtrl) _giftboxAnimalCtrl->StartOpenGift();
    } else if (IsDuel() && _indexEnemy < EnemyCount() && _enemyCtrls[_indexEnemy]) {
        _enemyCtrls[_indexEnemy]->StartGame(1);
    }
    if (canvas) canvas->ShowCombatUI(true);
}

// On a boss level, swaps the enemy list for one random boss whose ID differs from the chosen
// animal, so the fighter does not meet its own kind. The list then holds a single enemy, and one
// death wins the level.
void GameManager::ChangeBossToLevel() {
    if (!_isLevelBoss) return;
    const int32_t id = PlayerPrefManager::CharSelectID();
    _enemyCtrls.clear();
    std::vector<engine::Ref<EnemyController>> copy;
    for (const auto& boss : _enemyBossCtrls) {
        if (boss && boss->CharacterInfo().ID != id) copy.push_back(boss);
    }
    // Range needs at least one candidate; its upper bound is exclusive, so r is a valid index into
    // copy.
    if (copy.empty()) return;
    const int32_t r = engine::Random::Range(0, static_cast<int32_t>(copy.size()));
    _enemyCtrls.push_back(copy[r]);
}

void GameManager::CheckWinGame() {
    if (!IsDuel()) return;
    if (CanvasManager* canvas = CanvasManager::Instance())
        canvas->ChangeEnemyDieStatus(_indexEnemy);
    // Raised only after the canvas has marked the dead enemy, which needs the old index. With two
    // enemies, the first death gives 1 and starts the second; the next gives 2, equal to the
    // count, and wins.
    _indexEnemy += 1;
    if (_indexEnemy >= EnemyCount()) {
        WinGame();
        return;
    }
    // Range(0, 2) yields 0 or 1, so the wall comes up half the time. A miss leaves _isCreateWall
    // false, and the next gap between enemies gets another try.
    if (!_isCreateWall && PlayerPrefManager::LevelID() >= 3 && engine::Random::Range(0, 2) == 1) {
        if (MapManager* map = MapManager::Instance()) {
            // The next enemy waits for the map's callback. The callback holds a Ref and tests it,
            // since this manager may be gone by the time it runs.
            engine::Ref<GameManager> self(this);
            map->TaoBucTuong([self] {
                if (self) self->StartNewEnemy();
            });
            _isCreateWall = true;
            return;
        }
    }
    StartNewEnemy();
}

void GameManager::StartNewEnemy() {
    if (!IsDuel()) return;
    if (_indexEnemy < EnemyCount() && _enemyCtrls[_indexEnemy])
        _enemyCtrls[_indexEnemy]->StartGame(2);
}

// Settles the rewards, reports the win and sends the fighter to the end position. It does not open
// the win panel; that takes a separate call to ShowWinPanel.
void GameManager::WinGame() {
    if (MapManager* map = MapManager::Instance()) map->ShowFinishPlane();
    _level = PlayerPrefManager::LevelID();
    const int32_t n = _level;
    _isEndGame = true;
    const int32_t attempt = PlayerPrefManager::GetCountPlayLevel(n);
    CanvasManager* canvas = CanvasManager::Instance();
    int32_t coin = _earnCoin;
    // Any negative id becomes -1, the same value used from level 18 on when there is no canvas to
    // pick an animal.
    int32_t animal = _earnCharID < 0 ? -1 : _earnCharID;
    if (n >= 18) {
        animal = -1;
        if (canvas) {
            // From level 18 on, _earnCharID is ignored and the canvas picks a locked animal; the
            // coins still come from _earnCoin.
            canvas->SetImageFillRewardAniData(_loopSceneReward.x, _loopSceneReward.y);
            animal = canvas->GetRandomLockAnimalID();
        }
    }
    if (canvas) canvas->ChangeDataRewardWinGame(coin, animal);
    EventManager::SendEventLevelCompleted(n, attempt);
    LogManager::Log("Kovex Send Event Completed: {{level : {0}, attempNum: {1} }}", n, attempt);
    if (n % 6 == 4)
        PlayerPrefManager::SetMisitionProcess(
            3, Kovex::Base::SaturatingAdd(PlayerPrefManager::GetMissitionProccess(3), 1));
    UseCameraStart();
    if (_playerCtrl) _playerCtrl->PlayerMoveToEndPos(nullptr);
}

void GameManager::ShowWinPanel() {
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->ShowCombatUI(false);
    StartRoutine(ShowWinPanel_Timer());
}

engine::Routine GameManager::ShowWinPanel_Timer() {
    co_await engine::WaitForSeconds(2);
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->ShowWinGamePanel(true);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayWinAndClaimSound();
    if (!PlayerPrefManager::CompletedClearLevel3() && _level == 2)
        PlayerPrefManager::SetCompletedClearLevel3(true);
}

void GameManager::LoseGame() {
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->ShowCombatUI(false);
    if (IsDuel() && _indexEnemy < EnemyCount() && _enemyCtrls[_indexEnemy])
        _enemyCtrls[_indexEnemy]->EndGame();
    StartRoutine(ShowLosePanel_Timer());
    _level = PlayerPrefManager::LevelID();
    const int32_t attempt = PlayerPrefManager::GetCountPlayLevel(_level);
    LogManager::Log("Kovex Send Event Fail: {{level : {0}, attempNum: {1} }}", _level, attempt);
    EventManager::SendEventLevelFail(_level, attempt);
}

engine::Routine GameManager::ShowLosePanel_Timer() {
    co_await engine::WaitForSeconds(2);
    if (CanvasManager* canvas = CanvasManager::Instance()) canvas->ShowLoseamePanel(true);
}

// Gives back half health, 250 of 500 for a hybrid or 150 of 300 otherwise, and returns to the
// start panel. The fight resumes only at the next GameStart.
void GameManager::RevivePlayer() {
    if (_playerCtrl) {
        ::CharacterInfo& info = _playerCtrl->CharacterInfo();
        if (info.IsHybrid) {
            PlayerPrefManager::SetCharMixHP(250);
            // Written to the fighter's record as well as to the save, so that the two agree.
            info.HP = 250;
        } else {
            PlayerPrefManager::SetCharHP(150);
            info.HP = 150;
        }
    }
    if (!IsDuel()) {
        if (MapManager* map = MapManager::Instance()) map->SetDeltaMapRevive();
    }
    // Has to be raised before the next GameStart, which reads it to skip the attempt count, the
    // boss draw and the gift.
    _reviveCount += 1;
    if (_playerCtrl) _playerCtrl->SettingStart();
    if (_cameraStart) _cameraStart->SetActive(true);
    if (_cameraFollow) _cameraFollow->SetActive(false);
    _currentCamera = _cameraStart;
    if (CanvasManager* canvas = CanvasManager::Instance()) {
        canvas->ShowLoseamePanel(false);
        canvas->ShowStartPanel(true);
        canvas->ShowShadowPanel();
    }
}

void GameManager::UseBoosterCoin() {
    // Added to the level's reward, which WinGame reads, so the coins count only if the booster is
    // used before the win.
    _earnCoin += 250;
}

void GameManager::UseBoosterHP() {
    if (_playerCtrl) _playerCtrl->PlayerUseBoosterHP();
}

void GameManager::UseBoosterAtk() {
    if (_playerCtrl) _playerCtrl->PlayerUseBoosterAtk();
}

void GameManager::EndOpenBoosterPanel() {
    if (_giftboxAnimalCtrl) _giftboxAnimalCtrl->EndCloseGift();
    if (IsDuel() && _indexEnemy < EnemyCount() && _enemyCtrls[_indexEnemy])
        _enemyCtrls[_indexEnemy]->StartGame(2);
}

void GameManager::PlayerUseSpecialSkill() {
    if (_playerCtrl) _playerCtrl->PlayerUseSpecialSkill();
    // No target means no camera switch: time just dips to half speed and recovers within one real
    // second.
    if (IsDuel()) CameraSlowMotion(nullptr, 1, 0.5f);
}

void GameManager::AttackDameToEnemy(engine::GameObject* effectGo, int32_t damage, float time) {
    if (_indexEnemy < EnemyCount() && _enemyCtrls[_indexEnemy])
        _enemyCtrls[_indexEnemy]->ActiveSkillToEnemy(effectGo, damage, time);
}

::CharacterInfo GameManager::FreshChosenRecord() const {
    // The collection entry comes first because it carries no level bonus. Next best is
    // _sourceRecord, which SetPlayerData stored before adding the bonus.
    if (CanvasManager* canvas = CanvasManager::Instance()) {
        if (const ItemCharacterData* entry =
                canvas->GetItemCharacterData(PlayerPrefManager::CharSelectID()))
            return entry->CharacterInfo;
    }
    if (_hasSourceRecord) return _sourceRecord;
    return _playerCtrl ? _playerCtrl->CharacterInfo() : ::CharacterInfo();
}

void GameManager::SetPlayerData(::CharacterInfo& characterInfo, bool runEffect) {
    // Must be copied before the lines below overwrite health, level and damage, or
    // FreshChosenRecord would hand out a record with the bonus already in it.
    _sourceRecord = characterInfo;
    _hasSourceRecord = true;
    characterInfo.HP =
        characterInfo.IsHybrid ? PlayerPrefManager::CharMixHP() : PlayerPrefManager::CharHP();
    characterInfo.Level = PlayerPrefManager::GetLevelChar(characterInfo.ID);
    // Needs the Level set just above and the record's base damage; passing in a record that has
    // been through here would apply the bonus twice.
    characterInfo.Damage =
        ::CharacterInfo::DamageAtLevel(characterInfo.Damage, characterInfo.Level);
    if (_playerCtrl) _playerCtrl->SetPlayerData(characterInfo, runEffect);
    if (CanvasManager* canvas = CanvasManager::Instance())
        canvas->UpdatePlayerIcon(characterInfo.CombatIcon);
}

void GameManager::SetPlayerAutoAttack(bool isAutoAttack) {
    if (_playerCtrl) _playerCtrl->SetAutoAttack(isAutoAttack);
}

void GameManager::PlaylevelUpEffect() {
    if (_playerCtrl) _playerCtrl->PlaylevelUpEffect();
}

engine::Transform* GameManager::GetPlayerBody() const {
    return _playerCtrl ? _playerCtrl->BodyChar() : nullptr;
}

// ---- Cameras ----

void GameManager::UseCameraStart() {
    if (_cameraFollow) _cameraFollow->SetActive(false);
    // The current camera may already be _cameraStart, so switching it off has to come before
    // switching _cameraStart on.
    if (_currentCamera) _currentCamera->SetActive(false);
    if (_cameraStart) _cameraStart->SetActive(true);
    _currentCamera = _cameraStart;
}

void GameManager::UseCameraFollow() {
    if (_cameraFollow) _cameraFollow->SetActive(true);
    if (_currentCamera) _currentCamera->SetActive(false);
    _currentCamera = _cameraFollow;
}

void GameManager::CameraStartUnFollow() {
    if (!_cameraStart) return;
    if (auto* vcam = _cameraStart->GetComponent<engine::VirtualCamera>()) {
        vcam->SetFollow(nullptr);
        vcam->SetLookAt(nullptr);
    }
}

void GameManager::CameraFinishShow() {
    if (_currentCamera) _currentCamera->SetActive(false);
    if (_cameraFinish) _cameraFinish->SetActive(true);
    _currentCamera = _cameraFinish;
}

void GameManager::UseCameraCreative(bool isUse) {
    if (_cameraStart) _cameraStart->SetActive(isUse);
    if (_cameraFollow) _cameraFollow->SetActive(!isUse);
}

void GameManager::CameraOpenShop(bool isOpen) {
    if (_cameraShop) _cameraShop->SetActive(isOpen);
    if (_cameraStart) _cameraStart->SetActive(!isOpen);
    _currentCamera = isOpen ? _cameraShop : _cameraStart;
}

void GameManager::CameraSlowMotion(engine::Transform* cameraTarget, float time, float scale) {
    // The routine outlives this call, so the raw pointer is wrapped in a Ref first.
    StartRoutine(CameraSlowMotion_Timer(engine::Ref<engine::Transform>(cameraTarget), time, scale));
}

// Eases time down and back in four equal quarters. With time 1 and scale 0.5, the speed is left
// alone for 0.25 s, then runs at 0.75, 0.5 and 0.75 for 0.25 s each, and ends at 1. The waits use
// real time because scaled waits would stretch as the game slows.
engine::Routine GameManager::CameraSlowMotion_Timer(engine::Ref<engine::Transform> cameraTarget,
                                                    float time, float scale) {
    // Remembered up front so that the follow camera is restored at the end even if the target is
    // destroyed during the sequence.
    const bool hasTarget = static_cast<bool>(cameraTarget);
    if (hasTarget) {
        if (_cameraFollowEnemyDie) {
            if (auto* vcam = _cameraFollowEnemyDie->GetComponent<engine::VirtualCamera>())
                vcam->SetLookAt(cameraTarget);
        }
        // The death camera is aimed one frame before it is switched on.
        co_await engine::NextFrame();
        if (_cameraFollow) _cameraFollow->SetActive(false);
        if (_cameraFollowEnemyDie) _cameraFollowEnemyDie->SetActive(true);
    }
    co_await engine::WaitForSecondsRealtime(time / 4);
    engine::Time::SetTimeScale((scale + 1) / 2);
    co_await engine::WaitForSecondsRealtime(time / 4);
    engine::Time::SetTimeScale(scale);
    co_await engine::WaitForSecondsRealtime(time / 4);
    engine::Time::SetTimeScale((scale + 1) / 2);
    co_await engine::WaitForSecondsRealtime(time / 4);
    // Time returns to 1, not to whatever scale was set before the sequence.
    engine::Time::SetTimeScale(1);
    if (hasTarget) {
        if (_cameraFollow) _cameraFollow->SetActive(true);
        if (_cameraFollowEnemyDie) _cameraFollowEnemyDie->SetActive(false);
    }
}

void GameManager::StartTimeLineCreativeVideo(engine::Object* obj) {
    (void)obj;
    engine::RenderSettings::SetFog(false);
}

void GameManager::StopTimeLineCreativeVideo(engine::Object* obj) {
    (void)obj;
    // Fog is switched on regardless of its state before StartTimeLineCreativeVideo turned it off.
    engine::RenderSettings::SetFog(true);
}
