/*
 * Runs the zoo screen around one selected plot. Start() spreads the animals over the plots and
 * begins either a camera flight or the tutorial, Update() turns short taps into a selection, and
 * the panel buttons act on the selected plot. _landCtrlSelect and that plot's own select flag
 * change together, and a plot reports level and countdown changes to the panel only while
 * selected. Plot ids double as indexes into _listLandCtrl, so the list must be in id order.
 */
#include "zoo/land_manager.h"

#include <fmt/format.h>

#include <cmath>

#include "core/bind.h"
#include "core/player_pref_manager.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "services/ads_manager.h"
#include "services/event_manager.h"
#include "services/global_data_manager.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void LandManager::Start() {
    ShowLadnPanel(false);
    // Cleared before the plots are refreshed, because a plot that resumes its countdown sets it
    // again. Clearing it afterwards could let a second plot start levelling up.
    _isExistLandLevlup = false;
    UpdateCoin();
    UpdateDataOnLand();
    CheckCountLandUnlock();

    // Read after the refresh on purpose: a plot 0 saved at level 2 or 3 marks the tutorial
    // completed during UpdateDataOnLand().
    if (PlayerPrefManager::IsTutLandCompleted()) {
        // Flies to the first plot below level 3 and opens its panel on arrival. If every plot is
        // at level 3, no flight starts.
        for (const auto& land : _listLandCtrl) {
            if (!land || PlayerPrefManager::GetLandLevel(land->ID()) >= LandData::kMaxLevel)
                continue;
            if (_cameraCtrl) {
                const int32_t id = land->ID();
                _cameraCtrl->MoveCameraToLand(land->GetPosCameraMoveLand(),
                                              [self = engine::Ref<LandManager>(this), id] {
                                                  if (self) self->ShowLandPanelEndMoveCam(id);
                                              });
            }
            break;
        }
        StartInterstitialTimer();
    } else {
        if (_cameraCtrl) _cameraCtrl->SetIsLockControlCamera(true);
        SetActive(_gameTutGotoLand1, true);
    }
    SetActive(_btnChestIdle, PlayerPrefManager::IsTutLandCompleted());
    EventManager::SendEventScreenView("LandScreen");
}

void LandManager::UpdateDataOnLand() {
    for (const auto& land : _listLandCtrl) {
        if (land) land->UpdateData();
    }
}

// Deals the unlocked animals out at random over the unlocked plots, rebuilding each plot's list
// from nothing. It runs at the start and again after each unlock, so animals may change plots.
void LandManager::CheckCountLandUnlock() {
    int32_t u = 0;
    // Only the number of unlocked plots is kept, and the first that many list entries are filled.
    // This relies on plots being unlocked in order.
    for (int32_t id = 0; id < 5; ++id) {
        if (PlayerPrefManager::GetLandLevel(id) > 0) ++u;
    }
    u = std::min<int32_t>(u, static_cast<int32_t>(_listLandCtrl.size()));
    _listEnemyUnlock.clear();
    for (const auto& animal : _listEnemy) {
        if (animal && PlayerPrefManager::GetUnlockChar(animal->ID()))
            _listEnemyUnlock.push_back(animal);
    }
    // Figures without a plot stay out of sight.
    for (const auto& animal : _listEnemy) {
        if (animal) animal->gameObject().SetActive(false);
    }
    for (int32_t j = 0; j < u; ++j) {
        LandController* land = _listLandCtrl[j].get();
        if (!land) continue;
        land->ListAnimal().clear();
        // Divides what is left by the plots still to fill, rounding up, so the shares stay even
        // and none is left over: 7 animals on 3 plots go 3, 2, 2.
        const int32_t n = static_cast<int32_t>(
            std::ceil(static_cast<float>(_listEnemyUnlock.size()) / static_cast<float>(u - j)));
        for (int32_t k = 0; k < n && !_listEnemyUnlock.empty(); ++k) {
            const int i = engine::Random::Range(0, static_cast<int>(_listEnemyUnlock.size()));
            const engine::Ref<AnimalsAIController> animal = _listEnemyUnlock[i];
            _listEnemyUnlock.erase(_listEnemyUnlock.begin() + i);
            animal->gameObject().SetActive(false);
            engine::Vector3 at;
            // A moving animal may share its starting spot with others, so it draws from the full
            // list. The rest take a spot from the plot's pool, which avoids doubles until the pool
            // runs out.
            if (animal->IsMove() && !land->PosSpawn().empty()) {
                const auto& spots = land->PosSpawn();
                const auto& spot = spots[engine::Random::Range(0, static_cast<int>(spots.size()))];
                at = spot ? spot->position() : land->transform().position();
            } else {
                at = land->GetNewPosIdleInLand();
            }
            // A navigation agent keeps its own position on the mesh, so it is warped there;
            // setting only the transform could leave the two apart.
            if (auto* agent = animal->gameObject().GetComponent<engine::NavMeshAgent>()) {
                agent->Warp(at);
            } else {
                animal->transform().SetPosition(at);
            }
            animal->gameObject().SetActive(true);
            animal->SetNewPosAnimal(land->CenterLandPos(), land->RadiusLand());
            land->ListAnimal().push_back(animal);
        }
    }
    // Comes after the lists are rebuilt, because refreshing the selected plot shows
    // GetBonusAnimalCoin(), which sums over them.
    UpdateDataOnLand();
}

void LandManager::UpdateCoin() {
    SetText(_txtCoin, std::to_string(PlayerPrefManager::PlayerCoin()));
}

// Follows the first touch from Began to its end. A press that starts over the UI never sets
// _isPress, so its later phases are ignored and panel buttons do not select the plot behind them.
void LandManager::Update() {
    const auto& touches = engine::Input::touches();
    if (touches.empty()) return;
    const engine::Touch& t = touches[0];
    if (t.phase == engine::TouchPhase::Began) {
        if (!engine::EventSystem::IsPointerOverUI()) {
            _isPress = true;
            _timePress = 0;
        }
        return;
    }
    if (!_isPress) return;
    if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled) {
        _timePress += engine::Time::deltaTime();
        return;
    }
    _isPress = false;
    // A press held this long is a pan or a hold rather than a tap, and leaves the selection alone.
    if (_timePress >= kMaxTapSeconds) return;
    LandController* hitLand = nullptr;
    if (engine::Camera* cam = engine::Camera::main()) {
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(cam->ScreenPointToRay(t.position),
                                     std::numeric_limits<float>::infinity(), _layerLand, &hit) &&
            hit.collider) {
            // The collider sits on a child object, so the plot component is looked up on its
            // parent.
            engine::Transform* parent = hit.collider->transform().parent();
            if (parent) hitLand = parent->gameObject().GetComponent<LandController>();
        }
    }
    if (hitLand) {
        ShowPanelLand(hitLand);
    } else {
        // A tap that hits no plot closes the panel and clears the selection.
        ShowLadnPanel(false);
    }
}

void LandManager::ShowPanelLand(LandController* landData) {
    if (!landData) return;
    if (_landCtrlSelect && _landCtrlSelect.get() != landData)
        _landCtrlSelect->SetIsSelectLand(false);
    // The selection is set before the panel is filled, because SetLevelLandSelectInNewUI() reads
    // the plot from it. The previous plot has been unmarked by now, so two plots never both write
    // to the panel.
    _landCtrlSelect = engine::Ref<LandController>(landData);
    landData->SetIsSelectLand(true);
    ShowLadnPanel(true);
    SetLevelLandSelectInNewUI(PlayerPrefManager::GetLandLevel(landData->ID()));
}

// Hiding the panel also drops the selection; showing it leaves the selection to ShowPanelLand().
void LandManager::ShowLadnPanel(bool isShow) {
    SetActive(_landPanel, isShow);
    if (isShow) return;
    if (_landCtrlSelect) _landCtrlSelect->SetIsSelectLand(false);
    _landCtrlSelect = {};
}

void LandManager::ShowLandPanelEndMoveCam(int32_t id) {
    if (id < 0 || id >= static_cast<int32_t>(_listLandCtrl.size())) return;
    ShowPanelLand(_listLandCtrl[id].get());
}

// Takes the level from the caller instead of the save, since UpdateLevel() calls it before saving.
// Level 0 or below shows the locked view, anything above shows the level view.
void LandManager::SetLevelLandSelectInNewUI(int32_t level) {
    LandController* land = _landCtrlSelect.get();
    if (!land) return;
    const LandData& data = land->GetLandData();
    if (level <= 0) {
        // The same order rule as on the plot itself: the previous plot must be at level 3. Missing
        // coins or animals do not disable the button; BtnUnlock_Click() answers with the no-coin
        // notice.
        const bool open = land->ID() == 0 || PlayerPrefManager::GetLandLevel(land->ID() - 1) > 2;
        if (_btnUnlock) _btnUnlock->SetInteractable(open);
        SetText(_txtLockInfo, fmt::format(fmt::runtime(LandController::kUnlockInfo),
                                          data.CountAnimalToUnlock, data.CostAt(0)));
        SetText(_txtLandNameAndLevel, data.Name);
        SetText(_txtCoinPerMinute, "0 coin/m");
        SetActive(_imgAvatarLock, true);
        SetText(_txtCoinUnlock, std::to_string(data.CostAt(0)));
        SetActive(_lockPanel, true);
        SetActive(_levelPanel, false);
        return;
    }
    level = std::min(level, LandData::kMaxLevel);
    SetActive(_imgAvatarLock, false);
    SetActive(_lockPanel, false);
    SetActive(_levelPanel, true);
    if (_imgAvatar) {
        _imgAvatar->SetSprite(data.Avatars[level].sprite);
        _imgAvatar->SetColor(data.Avatars[level].color);
    }
    SetText(_txtLandNameAndLevel, fmt::format("{0} LEVEL {1}", data.Name, level));
    const float b = land->GetBonusAnimalCoin();
    // An animal bonus of 0.7 and plot earnings of 2 show as "2.7 coin/m".
    SetText(_txtCoinPerMinute, fmt::format("{:.1f} coin/m", b + data.EarnAt(level)));
    for (const auto& text : _txtAnimalBonus)
        SetText(text, fmt::format("Animal bonus {:.1f} coin/m", b));
    SetText(_txtTimeLeftToLV, "Time left to level " + std::to_string(level + 1));
    SetActive(_btnLevelUp, level < LandData::kMaxLevel);
    SetActive(_btnSpeedUp, level < LandData::kMaxLevel);
    // The top level has no next price and no countdown, so it always gets the normal panel.
    if (level == LandData::kMaxLevel || !PlayerPrefManager::GetLandIsLevelUping(land->ID())) {
        UpdateUISetLevelIsUping(false);
        if (level < LandData::kMaxLevel)
            SetText(_txtCoinLevelUp, std::to_string(data.CostAt(level)));
    } else {
        UpdateUISetLevelIsUping(true);
        // Filled from the plot at once, so the panel does not show old values until the next tick.
        SetText(_txtTimelevelUp, zoo::LandTimeText(land->TimeLevelUp()));
        if (_imgTimeLevelupBar)
            _imgTimeLevelupBar->SetFillAmount(
                zoo::LandTimeFill(land->TimeLevelUp(), data.DelayAt(level)));
    }
}

void LandManager::UpdateUISetLevelIsUping(bool isUping) {
    SetActive(_levelupingPanel, isUping);
    SetActive(_nomalpanel, !isUping);
}

void LandManager::UpdateTimeBarInNewUI(float fill, const std::string& timeText) {
    if (_imgTimeLevelupBar) _imgTimeLevelupBar->SetFillAmount(fill);
    SetText(_txtTimelevelUp, timeText);
}

void LandManager::BtnUnlock_Click() {
    if (_landCtrlSelect) _landCtrlSelect->BtnUnlock_Click();
}

void LandManager::BtnLevelUp_Click() {
    if (_landCtrlSelect) _landCtrlSelect->BtnLevelup_Click();
}

void LandManager::BtnSpeedUpk_Click() {
    if (_landCtrlSelect) _landCtrlSelect->BtnSpeedup_Click();
}

// Reached on every refresh of a plot at level 3, not only when it gets there. The saved focus flag
// limits the camera flight to one for each finished level-up.
void LandManager::ResetNextLandData(int32_t id) {
    const int32_t next = id + 1;
    if (next < 0 || next >= static_cast<int32_t>(_listLandCtrl.size()) || !_listLandCtrl[next])
        return;
    LandController& land = *_listLandCtrl[next];
    // Refreshed before the flag is tested, so the furthest plot gets the flight. With plots 0 and
    // 1 at level 3, plot 1's refresh sends the camera to plot 2, and plot 0's call then finds the
    // flag set.
    land.UpdateData();
    if (PlayerPrefManager::CheckFocusNewLand()) return;
    PlayerPrefManager::SetCheckFocusNewLand(true);
    if (_cameraCtrl) {
        _cameraCtrl->MoveCameraToLand(land.GetPosCameraMoveLand(),
                                      [self = engine::Ref<LandManager>(this), next] {
                                          if (self) self->ShowLandPanelEndMoveCam(next);
                                      });
    }
}

// Rechecks only the next plot's lock and unlock button, without the camera flight that
// ResetNextLandData() may start.
void LandManager::CheckUnlockNextLandAvailibale(int32_t id) {
    const int32_t next = id + 1;
    if (next < 0 || next >= static_cast<int32_t>(_listLandCtrl.size()) || !_listLandCtrl[next])
        return;
    _listLandCtrl[next]->CheckLandAvailibleToUnlock(
        PlayerPrefManager::GetLandLevel(_listLandCtrl[next]->ID()));
}

void LandManager::PlaySoundLevelUp() {
    if (!_soundLevelup) return;
    if (_soundLevelup->isPlaying()) _soundLevelup->Stop();
    _soundLevelup->Play();
}

void LandManager::ShowNoCoin() {
    if (!_noCoin.build) return;
    engine::GameObject& notice = engine::Instantiate(_noCoin, _canvasTranform.get());
    // Each call makes its own notice, which removes itself after 3 seconds.
    engine::Destroy(notice, 3);
}

// ---- The first-land tutorial ----

void LandManager::TutorialGotoland1_Click() {
    // A repeated press must not start a second flight. The mark is set only when there is a camera
    // to fly.
    if (isClickStartTutorial_ || !_cameraCtrl) return;
    isClickStartTutorial_ = true;
    // What follows the flight depends on the saved level of plot 0, since the tutorial may have
    // been left halfway.
    _cameraCtrl->TutorialMoveCameraToLand1([self = engine::Ref<LandManager>(this)] {
        if (!self) return;
        self->ShowLandPanelEndMoveCam(0);
        SetActive(self->_gameTutGotoLand1, false);
        const int32_t level = PlayerPrefManager::GetLandLevel(0);
        if (level <= 0) {
            SetActive(self->_tutorialLand1Unlock, true);
        } else if (level < LandData::kMaxLevel) {
            // Plot 0 was unlocked on an earlier visit: the tutorial goes on at its level-up.
            self->ShowLand1LevelupStep();
        } else {
            PlayerPrefManager::SetIsTutLandCompleted(true);
            if (self->_cameraCtrl) self->_cameraCtrl->SetIsLockControlCamera(false);
        }
    });
}

void LandManager::ShowLand1LevelupStep() {
    SetActive(_tutorialLand1Unlock, false);
    SetActive(_tutorialLand1Levelup, true);
    // Gives the camera back to the player, who has had it locked since Start().
    if (_cameraCtrl) _cameraCtrl->SetIsLockControlCamera(false);
    SetActive(_btnChestIdle, true);
}

void LandManager::UnlockLand1_Click() {
    // Called once, when plot 0 is unlocked during the tutorial (never by a refresh).
    PlayerPrefManager::SetPlayerCoin(PlayerPrefManager::PlayerCoin() + kTutorialUnlockCoins);
    UpdateCoin();
    ShowLand1LevelupStep();
}

// Called when plot 0 starts its first level-up and again on each refresh at level 2 or 3, so every
// step must give the same result when repeated.
void LandManager::LevelUpland1_Click() {
    SetActive(_tutorialLand1Levelup, false);
    SetActive(_gameTutGotoLand1, false);
    PlayerPrefManager::SetIsTutLandCompleted(true);
}

// ---- Interstitial and leaving ----

void LandManager::StartInterstitialTimer() {
    if (_showAdsBefore15s_Timer) StopRoutine(_showAdsBefore15s_Timer);
    _showAdsBefore15s_Timer = StartRoutine(ShowAdsBefore15s_Timer());
}

engine::Routine LandManager::ShowAdsBefore15s_Timer() {
    const GlobalDataManager* data = GlobalDataManager::Instance();
    const float wait = static_cast<float>(data ? data->TimeInterstitialScreenView() : 15);
    co_await engine::WaitForSeconds(wait);
    // Cleared before the ad is requested, because a failure leads back to
    // StartInterstitialTimer(), which stops whatever routine the handle still names.
    _showAdsBefore15s_Timer = {};
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowInterstitial(Kovex::Base::Bind(this, &LandManager::ShowAdsInterFailed));
}

// Only a failed ad starts another wait. Once the scene is being left, no new timer may start.
void LandManager::ShowAdsInterFailed(const std::string& failed) {
    (void)failed;
    if (_isLeaving) return;
    StartInterstitialTimer();
}

void LandManager::CloseScene_Click() {
    if (_isLeaving) return;
    // Set before the load begins, so a second press cannot start another load and a late ad
    // failure cannot restart the timer.
    _isLeaving = true;
    if (_showAdsBefore15s_Timer) StopRoutine(_showAdsBefore15s_Timer);
    StartRoutine(LoadBackToScene());
}

engine::Routine LandManager::LoadBackToScene() {
    // The remainder keeps the scene index between 2 and 37 for levels from 0 up: level 35 loads
    // 37, level 36 wraps to 2 and level 40 loads 6.
    auto op = engine::SceneManager::LoadSceneAsync(PlayerPrefManager::LevelID() % 36 + 2);
    while (op && !op->isDone())
        co_await engine::NextFrame();
}
