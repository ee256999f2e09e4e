/*
 * Drives one plot from its saved level. UpdateData() redraws the plot, rechecks its lock and
 * resumes a pending level-up. Unlocking and finishing a level-up both go through UpdateLevel(),
 * which saves the level and shows the matching object. A countdown keeps its seconds in
 * _timeLevelUp and saves them on every tick, so CheckLandIsLevelUping() can later subtract the
 * time that has passed. CompleteLevelUp() ends both a live and a resumed countdown, and calls to
 * LandManager keep the panel, the next plot and the tutorial in step.
 */
#include "zoo/land_controller.h"

#include <fmt/format.h>

#include "core/bind.h"
#include "core/player_pref_manager.h"
#include "services/ads_manager.h"
#include "zoo/animals_ai_controller.h"
#include "zoo/chest_idle_panel_controller.h"
#include "zoo/land_manager.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void LandController::Awake() {
    // GetNewPosIdleInLand() removes spots from this copy, so _posSpawn stays whole for other
    // readers and as the fallback.
    _listPosAnimalIdle = _posSpawn;
}

void LandController::Start() {
    if (!_landData) return;
    SetText(_txtUnlockInfo, fmt::format(fmt::runtime(kUnlockInfo), _landData->CountAnimalToUnlock,
                                        _landData->CostAt(0)));
}

// The order matters: UpdateLevel() hides the time bar and the speed-up button, and
// CheckLandIsLevelUping() brings them back by restarting the countdown. Resuming first could leave
// a running level-up without its controls.
void LandController::UpdateData() {
    if (!_landData) return;
    const int32_t level = PlayerPrefManager::GetLandLevel(ID());
    UpdateLevel(level, false);
    CheckLandAvailibleToUnlock(level);
    CheckLandIsLevelUping(level);
}

// Runs on plain refreshes as well as on real level changes, so nothing here may charge or pay
// coins.
void LandController::UpdateLevel(int32_t level, bool isPlaysoundFX) {
    if (!_landData) return;
    // A stored level outside 0..3 (a hand-edited save) shows as the nearest real one.
    level = std::clamp(level, 0, LandData::kMaxLevel);
    LandManager* manager = LandManager::Instance();
    _landData->Level = level;
    // The panel gets the level as an argument because the save is written only after this call.
    if (_isSelectLand && manager) manager->SetLevelLandSelectInNewUI(level);
    if (isPlaysoundFX && manager) manager->PlaySoundLevelUp();
    PlayerPrefManager::SetLandLevel(ID(), level);

    // The first call has no shown object yet and starts from entry 0; later calls hide the
    // previous level's object. With an unchanged level the same object is hidden and shown again.
    if (!_landObject3DShow) _landObject3DShow = Object3D[0];
    SetActive(_landObject3DShow, false);
    _landObject3DShow = Object3D[level];
    SetActive(_landObject3DShow, true);
    if (_txtLevel) _txtLevel->gameObject().SetActive(false);

    if (level == 1 || level == 2) {
        SetText(_txtLevelUpCoin, std::to_string(_landData->CostAt(level)));
    } else if (level == 3 && manager) {
        // Refreshes the next plot, whose lock depends on this level. If that plot is at level 3
        // too, its own UpdateLevel() carries on to the one after.
        manager->ResetNextLandData(ID());
    }
    // Plot 0 leads the first-land tutorial: reaching level 2 ends it. Level 1 is handled by
    // the unlock itself, so a refresh never repeats that step or its coins.
    if (ID() == 0 && level >= 2 && manager) manager->LevelUpland1_Click();

    SetActive(_btnSpeedUp, false);
    SetActive(_timeBarObj, false);
    SetActive(_btnLevelUp, level == 1 || level == 2);
}

void LandController::CheckLandAvailibleToUnlock(int32_t level) {
    if (!_landData) return;
    if (level >= 1) {
        SetActive(_btnUnlock, false);
        SetActive(_imgLock, false);
        return;
    }
    // Plot 0 has no plot before it, so it is always open and must not reach the ID() - 1 read
    // below.
    if (ID() == 0) {
        SetActive(_btnUnlock, true);
        SetActive(_imgLock, false);
        SetText(_txtUnlockCoin, "");
        return;
    }
    const int32_t prev = PlayerPrefManager::GetLandLevel(ID() - 1);
    SetText(_txtUnlockCoin, std::to_string(_landData->CostAt(0)));
    // Animals or coins are enough, but only behind a finished previous plot. If a plot needs 10
    // animals or 500 coins, 12 animals with no coins open it, and so do 3 animals with 500 coins.
    const bool available =
        prev >= LandData::kMaxLevel &&
        (PlayerPrefManager::AnimalUnlockCount() >= _landData->CountAnimalToUnlock ||
         PlayerPrefManager::PlayerCoin() >= _landData->CostAt(0));
    SetActive(_btnUnlock, available);
    // While the previous plot is itself locked, both the button and the lock picture stay hidden.
    SetActive(_imgLock, !available && prev > 0);
}

void LandController::CheckLandIsLevelUping(int32_t level) {
    if (!_landData || !PlayerPrefManager::GetLandIsLevelUping(ID())) return;
    if (level < 1 || level >= LandData::kMaxLevel) {
        // A flag left on a plot that cannot level up: clear it rather than lock the zoo.
        PlayerPrefManager::SetLandIsLevelUping(ID(), false);
        return;
    }
    // On a 900-second level-up, 600 seconds saved 250 seconds ago give 350 and the countdown
    // resumes there. Saved 700 seconds ago they give 0, and the level-up completes below.
    const int32_t r = zoo::LevelupSecondsLeft(PlayerPrefManager::LandTimeLevelupCount(),
                                              PlayerPrefManager::GetLandLevelUpTime(ID()),
                                              engine::Clock::Now(), _landData->DelayAt(level));
    if (r > 0) {
        // Counted from now on: a later resume never counts the time before this one again.
        _timeLevelUp = r;
        StoreSecondsLeft(r);
        StartCountdown(level);
        return;
    }
    CompleteLevelUp(level, false);
    PlayerPrefManager::SetLandTimeLevelupCount(0);
}

bool LandController::CheckBtnLevelUpIsAvailible(int32_t level) const {
    return _landData && (level == 1 || level == 2) &&
           PlayerPrefManager::PlayerCoin() >= _landData->CostAt(level);
}

void LandController::BtnUnlock_Click() {
    if (!_landData) return;
    // Only a locked plot can be unlocked: a second press (a double tap) pays nothing twice.
    if (PlayerPrefManager::GetLandLevel(ID()) > 0) return;
    LandManager* manager = LandManager::Instance();
    const bool enoughAnimals =
        PlayerPrefManager::AnimalUnlockCount() >= _landData->CountAnimalToUnlock;
    const int32_t price = _landData->CostAt(0);
    // Enough animals make the unlock free; coins matter only when the animals fall short.
    if (!enoughAnimals && PlayerPrefManager::PlayerCoin() < price) {
        if (manager) manager->ShowNoCoin();
        return;
    }
    // Level 1 must be saved before the manager calls below, because CheckCountLandUnlock() reads
    // it back to give this plot its share of the animals.
    UpdateLevel(1, true);
    CheckLandAvailibleToUnlock(1);
    // Charged before the manager calls, so their availability checks and the coin text use the
    // reduced amount.
    if (!enoughAnimals) PlayerPrefManager::SetPlayerCoin(PlayerPrefManager::PlayerCoin() - price);
    if (manager) {
        manager->CheckCountLandUnlock();
        manager->CheckUnlockNextLandAvailibale(ID());
        manager->UpdateCoin();
        if (ID() == 0 && !PlayerPrefManager::IsTutLandCompleted()) manager->UnlockLand1_Click();
    }
}

// The price is charged at the start, while the saved level rises only in CompleteLevelUp(). During
// the whole wait the save therefore holds the old level plus the level-up flag.
void LandController::BtnLevelup_Click() {
    if (!_landData) return;
    LandManager* manager = LandManager::Instance();
    if (manager && manager->IsExistLandLevlup()) return;
    const int32_t level = PlayerPrefManager::GetLandLevel(ID());
    // Only levels 1 and 2 level up; a plot levelling up already waits for its countdown.
    if (level < 1 || level >= LandData::kMaxLevel || PlayerPrefManager::GetLandIsLevelUping(ID()))
        return;
    if (!CheckBtnLevelUpIsAvailible(level)) {
        if (manager) manager->ShowNoCoin();
        return;
    }
    _timeLevelUp = _landData->DelayAt(level);
    // The seconds and the flag are saved before the first tick, so leaving at once still lets
    // CheckLandIsLevelUping() resume.
    StoreSecondsLeft(_timeLevelUp);
    PlayerPrefManager::SetLandIsLevelUping(ID(), true);
    PlayerPrefManager::SetPlayerCoin(PlayerPrefManager::PlayerCoin() - _landData->CostAt(level));
    if (manager) manager->UpdateCoin();
    StartCountdown(level);
    // Starting plot 0's first level-up already ends the tutorial, without waiting for level 2.
    if (ID() == 0 && level == 1 && manager) manager->LevelUpland1_Click();
}

void LandController::BtnSpeedup_Click() {
    AdsManager* ads = AdsManager::Instance();
    // Without a running countdown there is nothing to shorten, so no ad is requested.
    if (!ads || !_levelUpTimer) return;
    engine::Ref<ChestIdlePanelController> chest(ChestIdlePanelController::Instance());
    ads->ShowRewardedAd("speed_up_levelup_land",
                        Kovex::Base::Bind(this, &LandController::SpeedupRewardSuccess),
                        [chest](const std::string& error) {
                            if (chest) chest->ShowNoAdsPanel(error);
                        });
}

void LandController::SpeedupRewardSuccess() {
    if (!_landData) return;
    // Only lowers the count; LevelUp_Timer() notices after its current wait. 1000 seconds become
    // 100, while 600 become 0 and the level-up finishes on the next tick.
    _timeLevelUp = std::max(0, _timeLevelUp - kSpeedUpSeconds);
    StoreSecondsLeft(_timeLevelUp);
    ShowCountdown(PlayerPrefManager::GetLandLevel(ID()));
}

// The count is a single value for the whole zoo, while the time is kept per plot. This works
// because only one plot levels up at a time.
void LandController::StoreSecondsLeft(int32_t seconds) {
    PlayerPrefManager::SetLandTimeLevelupCount(seconds);
    PlayerPrefManager::SetLandLevelUpTime(ID(), engine::Clock::Now());
}

void LandController::ShowCountdown(int32_t level) {
    const std::string text = zoo::LandTimeText(_timeLevelUp);
    // The level passed in is the one being left, since that is the index of the full duration.
    const float fill = zoo::LandTimeFill(_timeLevelUp, _landData->DelayAt(level));
    SetText(_txtTimeLevelUp, text);
    if (_imgLoadBar) _imgLoadBar->SetFillAmount(fill);
    LandManager* manager = LandManager::Instance();
    if (_isSelectLand && manager) manager->UpdateTimeBarInNewUI(fill, text);
}

void LandController::StartCountdown(int32_t level) {
    // A refresh can arrive while a countdown runs. Two routines would each take off a second per
    // tick, so the old one is stopped first.
    if (_levelUpTimer) StopRoutine(_levelUpTimer);
    _levelUpTimer = StartRoutine(LevelUp_Timer(level));
}

void LandController::CompleteLevelUp(int32_t level, bool isPlaysoundFX) {
    // Must come before UpdateLevel(), which reaches ResetNextLandData(); with the flag false, that
    // call flies the camera to the next plot.
    if (level + 1 == LandData::kMaxLevel) PlayerPrefManager::SetCheckFocusNewLand(false);
    UpdateLevel(level + 1, isPlaysoundFX);
    PlayerPrefManager::SetLandIsLevelUping(ID(), false);
    LandManager* manager = LandManager::Instance();
    if (manager) manager->SetIsExistLandLevlup(false);
    // The panel refresh inside UpdateLevel() still saw the level-up flag set, so the panel is
    // switched back here once the flag is cleared.
    if (_isSelectLand && manager) manager->UpdateUISetLevelIsUping(false);
}

engine::Routine LandController::LevelUp_Timer(int32_t level) {
    SetActive(_btnLevelUp, false);
    SetActive(_btnSpeedUp, true);
    SetActive(_timeBarObj, true);
    if (_imgLoadBar) _imgLoadBar->SetFillAmount(0);
    if (LandManager* manager = LandManager::Instance()) {
        manager->SetIsExistLandLevlup(true);
        if (_isSelectLand) manager->UpdateUISetLevelIsUping(true);
    }
    while (_timeLevelUp > 0) {
        ShowCountdown(level);
        co_await engine::WaitForSeconds(1);
        // A speed-up during the wait may have left 0 already.
        _timeLevelUp = std::max(0, _timeLevelUp - 1);
        StoreSecondsLeft(_timeLevelUp);
    }
    // Dropped before completion, so isCountingDown() and BtnSpeedup_Click() no longer see a
    // countdown.
    _levelUpTimer = {};
    CompleteLevelUp(level, true);
}

// Hands out each idle spot once, in random order. When the pool is empty it picks from _posSpawn,
// so spots can then repeat; without any spawn spots the plot's own position is used.
engine::Vector3 LandController::GetNewPosIdleInLand() {
    if (_listPosAnimalIdle.empty()) {
        if (_posSpawn.empty()) return transform().position();
        const auto& spot = _posSpawn[engine::Random::Range(0, static_cast<int>(_posSpawn.size()))];
        return spot ? spot->position() : transform().position();
    }
    const int i = engine::Random::Range(0, static_cast<int>(_listPosAnimalIdle.size()));
    const engine::Ref<engine::Transform> spot = _listPosAnimalIdle[i];
    _listPosAnimalIdle.erase(_listPosAnimalIdle.begin() + i);
    return spot ? spot->position() : transform().position();
}

engine::Vector3 LandController::GetPosCameraMoveLand() const {
    return _pointCamMoveTo ? _pointCamMoveTo->position() : transform().position();
}

// Each animal adds 0.1 for every level above 1 plus its idle cost: level 3 with an idle cost of
// 0.5 gives 0.7.
float LandController::GetBonusAnimalCoin() const {
    float sum = 0;
    for (const auto& animal : _listAnimal) {
        if (!animal) continue;
        sum += static_cast<float>(PlayerPrefManager::GetLevelChar(animal->ID()) - 1) * 0.1f +
               animal->IdleCost();
    }
    return sum;
}
