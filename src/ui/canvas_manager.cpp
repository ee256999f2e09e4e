/*
 * Runs the level's canvas: it shows and hides panels, answers their buttons, displays coins and
 * health, and leads the player from the win or lose panel to the next scene. Saved progress is
 * read from and written to PlayerPrefManager, so what a new scene shows follows from what the
 * previous one stored. On a win, SetImageFillRewardAniData and ChangeDataRewardWinGame supply the
 * bar's range and the prize before ShowWinGamePanel animates them, and PayAndLeave then stores the
 * coins and starts the delayed scene change. Rewarded-ad buttons hand AdsManager two callbacks,
 * one granting the reward and one showing a notice. While the start panel idles, a timer asks for
 * an interstitial and starts again if that request fails.
 */
#include "ui/canvas_manager.h"

#include <fmt/format.h>

#include "combat/game_manager.h"
#include "core/audio_manager.h"
#include "core/bind.h"
#include "core/log_manager.h"
#include "core/player_pref_manager.h"
#include "core/saturating.h"
#include "panels/bonus_level_panel_controller.h"
#include "panels/tutorial_manager.h"
#include "platform/tween/tween.h"
#include "services/ads_manager.h"
#include "services/event_manager.h"
#include "services/global_data_manager.h"

using engine::Ease;
using engine::Tween;
using Kovex::Base::Bind;

namespace {

// An unset reference is skipped, so handlers can switch scene-supplied objects without testing
// each one, and a scene may leave some of them out.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

void SetFill(const engine::Ref<engine::Image>& image, float fill) {
    if (image) image->SetFillAmount(fill);
}

}  // namespace

// ---- Start-up ----

void CanvasManager::Awake() {
    Singleton<CanvasManager>::Awake();
}

// The integer division makes this a two-way choice: 1080 x 1920 gives 1920 / 1080 = 1 and matches
// the height, while 1080 x 2400 gives 2 and matches the width. A zero width yields 0 and so
// matches the height instead of dividing by zero.
void CanvasManager::OnEnable() {
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    const int q = w > 0 ? h / w : 0;
    if (_canvasScaler) _canvasScaler->SetMatchWidthOrHeight(q >= 2 ? 0.0f : 1.0f);
}

void CanvasManager::Start() {
    ChangeWorldName();
    UpdateListHybridLine0And1();
    // Seeds the value that the next animated count in UpdateCoinUI starts from; without it that
    // count would not begin at the coins the player already has.
    _playerCoin = PlayerPrefManager::PlayerCoin();
    UpdateCoinUI(PlayerPrefManager::PlayerCoin(), false);
    SetActive(_tabAnimal, false);
    SetActive(_tabHybrid, true);
    // The plain list is laid out for the chosen animal's info; its cells then go to the
    // hybrids at once, so the plain previews would be built only to be destroyed.
    UpdateListItemChar(false, false);
    UpdateListItemChar(true);

    TutorialManager* tutorial = TutorialManager::Instance();
    // One overlay at a time: a bonus offer covers the start panel and waits for its own answer,
    // so a tutorial shade over it would leave the offer's buttons out of reach and the hint
    // pointing under the offer. The tutorials start on the next start panel instead.
    const bool offerShown = GetComponentInChildren<BonusLevelPanelController>() != nullptr;
    // The hybrid tutorial pairs the first animal of each row: it waits for a scene where
    // both rows have one, rather than shading the canvas with nothing to tap.
    if (!offerShown && PlayerPrefManager::TutorialControlCompleted() &&
        !PlayerPrefManager::TutorialHybridCompleted() && tutorial &&
        tutorial->TutorialHybridStep() == 0 && GetItemCharInHybirdObject(0, 0) &&
        GetItemCharInHybirdObject(1, 0)) {
        tutorial->ShowTutorialHybrid(true);
        tutorial->SHowTutorialHybridClickOpenHybridPanel(true);
    }
    // This needs the hybrid tutorial finished and the block above needs it unfinished, so one
    // start never opens both.
    if (!offerShown && PlayerPrefManager::TutorialHybridCompleted() &&
        !PlayerPrefManager::TutorialZooCompleted() && tutorial &&
        tutorial->TutorialZooStep() == 0) {
        tutorial->ShowTutorialZooShop(true);
        tutorial->ShowTutorial_BtnOpenZooShop(true);
    }

    const bool control = PlayerPrefManager::TutorialControlCompleted();
    SetActive(_btnStartHybrid, control);
    SetActive(_btnStartZoo, control);
    SetActive(_btnStartMission, PlayerPrefManager::TutorialHybridCompleted() &&
                                    PlayerPrefManager::CompletedClearLevel3());
    SetActive(_imgNotifiMission, PlayerPrefManager::IsAnyMissionClaimable());

    const int32_t n = PlayerPrefManager::LevelID();
    // The chest appears once the land tutorial is done, whereas the land button needs just a level
    // above 2, because that tutorial, started below, points the player to it.
    SetActive(_btnChestIdle, n > 2 && PlayerPrefManager::IsTutLandCompleted());
    SetActive(_btnLand, n > 2);
    if (n > 2 && !PlayerPrefManager::IsTutLandCompleted() && tutorial)
        tutorial->ShowTutorialLandIdle(true);

    const GlobalDataManager* data = GlobalDataManager::Instance();
    const int32_t rateAt = data ? data->IndexSceneShowRateUs : 0;
    // Comes up on every sixth level until a rating succeeds, but not at or below the level where
    // the prompt was last closed. With IndexSceneShowRateUs at 6, level 6 stays quiet and level 12
    // asks again; level 0 never asks, since 0 > 0 fails.
    if (n % 6 == 0 && n > rateAt && !PlayerPrefManager::CheckRateSuccess() && _ratePanel.build)
        engine::Instantiate(_ratePanel, &transform());

    if (n <= 5) {
        for (auto& gift : _giftUIInListMap)
            SetActive(gift, false);
    }
}

// Six levels make a world and levels count from 0: levels 0 to 5 are WORLD 1, level 6 opens WORLD
// 2, and level 14 gives 14 / 6 + 1 = 3.
void CanvasManager::ChangeWorldName() {
    const int32_t w = PlayerPrefManager::LevelID() / 6 + 1;
    const std::string text = "WORLD " + std::to_string(w);
    for (auto& t : _listWorldName) {
        if (t) t->SetText(text);
    }
}

// Linear search by ID that skips empty entries; the first match wins. The pointer still belongs to
// the list, and an unknown id gives null, which callers have to test.
const ItemCharacterData* CanvasManager::GetItemCharacterData(int32_t id) const {
    for (const auto& entry : _listItemCharData) {
        if (entry && entry->CharacterInfo.ID == id) return entry.get();
    }
    return nullptr;
}

// ---- Start panel ----

void CanvasManager::ShowStartPanel(bool isShow) {
    const int32_t n = PlayerPrefManager::LevelID();
    SetActive(_startPanel, isShow);
    SetActive(_btnChestIdle, isShow && n > 2 && PlayerPrefManager::IsTutLandCompleted());
    // Stopped before the early return, so hiding the panel also cancels a pending idle ad, and
    // showing it twice starts the wait afresh.
    StopIdleInterstitialTimer();
    if (!isShow) return;
    EventManager::SendEventScreenView("MainMenuScreen");
    if (n > 2 && PlayerPrefManager::IsTutLandCompleted()) StartIdleInterstitialTimer();
}

// Goes through ShowStartPanel(false) rather than hiding the object directly, because that call
// also stops the idle ad timer, which would otherwise run on into the fight.
void CanvasManager::StartPanel_Click() {
    ShowStartPanel(false);
    SetActive(_shadowPanel, false);
    if (GameManager* gm = GameManager::Instance()) gm->GameStart();
    EventManager::SendEventScreenView("GamePlayScreen");
}

// Activates the shade and fades it from its current alpha to 0 over _timeHideShadowPanel. The
// object stays active when the fade ends; StartPanel_Click is what switches it off. The tween
// callbacks hold a Ref, since the image may be gone before the fade is over.
void CanvasManager::ShowShadowPanel() {
    if (!_shadowPanel) return;
    _shadowPanel->SetActive(true);
    engine::Image* image = _shadowPanel->GetComponent<engine::Image>();
    if (!image) return;
    engine::Ref<engine::Image> ref(image);
    Tween::To([ref] { return ref ? ref->alpha() : 0.0f; },
              [ref](float a) {
                  if (ref) ref->SetAlpha(a);
              },
              0.0f, _timeHideShadowPanel)
        .SetEase(Ease::InSine)
        .SetTarget(*image);
}

void CanvasManager::CbAutoAttack_ChangeValue(bool isAutoAttack) {
    if (GameManager* gm = GameManager::Instance()) gm->SetPlayerAutoAttack(isAutoAttack);
}

void CanvasManager::BtnOpenShop_Click() {
    ShowHybridshopPanel(true);
    TutorialManager* tutorial = TutorialManager::Instance();
    if (PlayerPrefManager::TutorialHybridCompleted() &&
        !PlayerPrefManager::TutorialZooCompleted() && tutorial &&
        tutorial->TutorialZooStep() == 0) {
        // Moving the step to 1 makes the step 0 test fail from now on, so opening the shop again
        // does not repeat this hint. The hint then passes from the shop button to the hybrid tab.
        tutorial->SetTutorialZooStep(1);
        tutorial->ShowTutorial_BtnOpenZooShop(false);
        tutorial->ShowTutorial_BtnTabHybrid(true);
    }
}

void CanvasManager::btnOpenLandIdleScene_Click() {
    StopIdleInterstitialTimer();
    if (TutorialManager* tutorial = TutorialManager::Instance())
        tutorial->ShowTutorialLandIdle(false);
    // Build index 1 is the zoo scene; the level scenes start at index 2, which is why the level
    // formulas further down add 2.
    engine::SceneManager::LoadScene(1);
}

void CanvasManager::BtnOpenHybrid_Click() {
    ShowHybridPanel(true);
    TutorialManager* tutorial = TutorialManager::Instance();
    // One overlay at a time: a bonus offer covers the start panel and waits for its own answer,
    // so a tutorial shade over it would leave the offer's buttons out of reach and the hint
    // pointing under the offer. The tutorials start on the next start panel instead.
    const bool offerShown = GetComponentInChildren<BonusLevelPanelController>() != nullptr;
    // The hybrid tutorial pairs the first animal of each row: it waits for a scene where
    // both rows have one, rather than shading the canvas with nothing to tap.
    if (!offerShown && PlayerPrefManager::TutorialControlCompleted() &&
        !PlayerPrefManager::TutorialHybridCompleted() && tutorial &&
        tutorial->TutorialHybridStep() == 0 && GetItemCharInHybirdObject(0, 0) &&
        GetItemCharInHybirdObject(1, 0)) {
        tutorial->SHowTutorialHybridClickOpenHybridPanel(false);
        // The step is advanced before the delayed hint is scheduled, so a second tap within the
        // 0.1 s wait finds step 1 and does not schedule another. The Ref covers the manager
        // disappearing during that wait.
        tutorial->SetTutorialHybridStep(1);
        engine::Ref<TutorialManager> ref(tutorial);
        StartRoutine(DelayCallShowTutorial(
            [ref](bool isShow) {
                if (ref) ref->ShowTutorialHybirdSelectAniaml0(isShow);
            },
            true, 0.1f));
    }
}

// The callback is taken by value on purpose: the coroutine keeps its own copy across the wait,
// while a reference to the caller's temporary lambda would dangle by the time it resumes.
engine::Routine CanvasManager::DelayCallShowTutorial(std::function<void(bool)> callback,
                                                     bool isShow, float time) {
    co_await engine::WaitForSeconds(time);
    if (callback) callback(isShow);
}

void CanvasManager::BtnStartPanelSetting_Click() {
    ShowSettingPanel(true);
}

void CanvasManager::BtnStartPanelMission_Click() {
    SetActive(_missionPanel, true);
}

void CanvasManager::BtnMissionClose_Click() {
    SetActive(_missionPanel, false);
}

void CanvasManager::ShowMisionPanel(bool isShow) {
    SetActive(_missionPanel, isShow);
}

void CanvasManager::SetActiveNotifiMission(bool isActive) {
    SetActive(_imgNotifiMission, isActive);
}

void CanvasManager::ShowBoosterPanel(bool isShow) {
    SetActive(_boosterPanel, isShow);
}

// ---- Combat HUD ----

void CanvasManager::ShowCombatUI(bool isShow) {
    SetActive(_combatUI, isShow);
}

void CanvasManager::UpdateEnemyHP(float fill) {
    SetFill(_enemyHPBar, fill);
}

void CanvasManager::UpdatePlayerHP(float fill) {
    SetFill(_playerHPBar, fill);
}

void CanvasManager::UpdateFakeHPBarFill(float fill) {
    SetFill(_playerHPFakeBar, fill);
}

void CanvasManager::UpdateSpecialSkillFill(float fill) {
    SetFill(_specialSkillBar, fill);
}

void CanvasManager::ShowBtnSpecialSkill(bool isShow) {
    SetActive(_btnSpecialSkill, isShow);
}

// The skill is not used here but in the success callback, so a failed ad costs nothing and leaves
// the button in place for another try. Without an AdsManager the notice is shown directly.
void CanvasManager::BtnSpecialSkill_Click() {
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowRewardedAd("special_skill_reward",
                            Bind(this, &CanvasManager::RewarduseSpecialSkillSuccess),
                            Bind(this, &CanvasManager::ShowNoAdsPanel));
    } else {
        ShowNoAdsPanel("AdRW not ready");
    }
}

void CanvasManager::RewarduseSpecialSkillSuccess() {
    if (GameManager* gm = GameManager::Instance()) gm->PlayerUseSpecialSkill();
    SetActive(_btnSpecialSkill, false);
}

void CanvasManager::ShowBossFightImage(bool isShow) {
    SetActive(_imgBossFight, isShow);
}

// A null icon leaves the previous picture and colour alone. This is how an id unknown to
// GetAnimalIcon ends: the old icon stays, not a blank one.
void CanvasManager::SetImageIcon(const engine::Ref<engine::Image>& image,
                                 const CombatIconRef& icon) {
    if (!image || !icon) return;
    image->SetSprite(icon->sprite);
    image->SetColor(icon->color);
}

CombatIconRef CanvasManager::GetAnimalIcon(int32_t id) const {
    const ItemCharacterData* entry = GetItemCharacterData(id);
    return entry ? entry->CharacterInfo.CombatIcon : nullptr;
}

void CanvasManager::UpdatePlayerIcon(const CombatIconRef& icon) {
    SetImageIcon(_playerIcon, icon);
}

void CanvasManager::UpdatePlayerIcon(int32_t id) {
    UpdatePlayerIcon(GetAnimalIcon(id));
}

void CanvasManager::UpdateEnemyIcon(int32_t id) {
    UpdateEnemyIcon(GetAnimalIcon(id));
}

void CanvasManager::UpdateEnemyIcon(const CombatIconRef& icon) {
    SetImageIcon(_enemyIcon, icon);
}

// Marks one enemy of the row; an index outside the list is ignored, so a fight may have more
// enemies than the HUD has markers.
void CanvasManager::ChangeEnemyDieStatus(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(_enemyStatus.size())) return;
    SetActive(_enemyStatus[index], true);
}

void CanvasManager::PlayRandomEffect(bool isPlay) {
    if (_combatEffect.empty()) return;
    // The result is used directly as an index, so Range has to exclude its upper bound; the empty
    // list is turned away first because it has no valid index.
    const int32_t r = engine::Random::Range(0, static_cast<int32_t>(_combatEffect.size()));
    engine::Animator* effect = _combatEffect[r].get();
    if (!effect) return;
    // Switching off before on forces a new activation even if the same effect is drawn twice in a
    // row and is still active; setting an active object active again would change nothing.
    effect->gameObject().SetActive(false);
    effect->gameObject().SetActive(isPlay);
}

// Freezes game time while the hint is open. Closing sets the scale to exactly 1, not to its
// earlier value, and also brings the special skill button into view.
void CanvasManager::SHowTutorialNewControl(bool isShow) {
    SetActive(_tutorialNewCotrolPanel, isShow);
    engine::Time::SetTimeScale(isShow ? 0.0f : 1.0f);
    SetActive(_btnSpecialSkill, !isShow);
}

void CanvasManager::TutorialNewControlpanel_Click() {
    SHowTutorialNewControl(false);
}

// ---- Coins ----

void CanvasManager::WriteCoinTexts(int32_t coin) {
    const std::string text = std::to_string(coin);
    for (auto& t : _listTextCoin) {
        if (t) t->SetText(text);
    }
}

// Counts the texts from _playerCoin to the new amount in 0.5 s when asked to and when the two
// differ; otherwise writes the amount at once. _playerCoin moves to the new amount when the count
// ends, while _playerCoinAni holds the number in between.
void CanvasManager::UpdateCoinUI(int32_t coin, bool runAni) {
    if (runAni && coin != _playerCoin) {
        _playerCoinAni = _playerCoin;
        Tween::To([this] { return _playerCoinAni; },
                  [this](int32_t v) {
                      _playerCoinAni = v;
                      WriteCoinTexts(v);
                  },
                  coin, 0.5f)
            .SetTarget(*this)
            .OnComplete([this, coin] { _playerCoin = coin; });
    } else {
        WriteCoinTexts(coin);
    }
    // The shop's level-up buttons follow the coins, in every cell (the chosen one among them).
    CheckEnableBtnLevelUpInList();
}

// Sends the coins under the layer's first child flying one after another from the source to the
// coin counter. With no source they leave from where the holder stands, and with no counter they
// fly to the holder's own position.
void CanvasManager::ShowEffectCoinAnimationReward(engine::Transform* source, bool sourceIsRaycast) {
    if (!_panelCoinTraform) return;
    // Coins still flying from an earlier effect land at once: each goes back to its place in
    // the holder before the holder moves, and their layer closes. Otherwise they would rest
    // where the new flight caught them, and the earlier flight's end would close the layer
    // under the new one.
    for (engine::Tween& flight : _coinFlights)
        flight.Kill(true);
    // Completing a flight above runs its OnComplete, so that callback must not add to or clear
    // this list while the loop walks it.
    _coinFlights.clear();
    engine::Transform& layer = *_panelCoinTraform;
    // With sourceIsRaycast set, the layer's image takes the taps during the flight, which keeps
    // the buttons beneath it from being pressed again; PayAndLeave asks for this.
    if (auto* image = layer.gameObject().GetComponent<engine::Image>())
        image->SetRaycastTarget(sourceIsRaycast);
    layer.gameObject().SetActive(true);
    engine::Transform* holder = layer.GetChild(0);
    if (!holder) return;
    if (source) holder->SetPosition(source->position());
    const engine::Vector3 target = _coinTranform ? _coinTranform->position() : holder->position();
    const int32_t k = holder->childCount();
    engine::Ref<CanvasManager> self(this);
    engine::Ref<engine::Transform> layerRef(layer);
    for (int32_t i = 0; i < k; ++i) {
        engine::Transform* coin = holder->GetChild(i);
        // Read after the holder has moved, so putting a coin back here restores its place within
        // the holder and the group keeps its shape for the next effect.
        const engine::Vector3 start = coin->position();
        engine::Ref<engine::Transform> coinRef(coin);
        // Flights last equally long and start _timeDisCoinPlay apart, so the coin with the highest
        // index lands last and may close the layer. With 8 coins 0.05 s apart, it sets off 0.35 s
        // after the first.
        const bool last = i == k - 1;
        Tween flight = Tween::Move(*coin, target, _timeCoinAni);
        flight.SetDelay(_timeDisCoinPlay * static_cast<float>(i))
            .OnStart([coinRef] {
                // A coin is switched on when its own flight starts, not when it is scheduled, so
                // those still waiting out their delay do not pile up at the source.
                if (coinRef) coinRef->gameObject().SetActive(true);
            })
            .OnComplete([self, coinRef, layerRef, start, last] {
                if (self && self->_coinAni) self->_coinAni->Play("CoinAni", 0);
                if (coinRef) {
                    coinRef->gameObject().SetActive(false);
                    coinRef->SetPosition(start);
                }
                if (last && layerRef) layerRef->gameObject().SetActive(false);
            });
        _coinFlights.push_back(flight);
    }
}

// ---- Settings and notices ----

void CanvasManager::ShowSettingPanel(bool isShow) {
    SetActive(_settingPanel, isShow);
    const bool m = PlayerPrefManager::MusicStatus();
    SetActive(_musicOn, m);
    SetActive(_musicOff, !m);
    const bool s = PlayerPrefManager::SoundStatus();
    SetActive(_soundOn, s);
    SetActive(_sounOff, !s);
}

// The label and icons show the state after the tap: with music on, old is true and the text
// becomes "Music Off". The choice is stored before the AudioManager is looked up, so it survives
// even when there is none.
void CanvasManager::BtnSettingMusic_Click() {
    const bool old = PlayerPrefManager::MusicStatus();
    const bool now = !old;
    SetActive(_musicOn, now);
    SetActive(_musicOff, old);
    if (_musicStatus) _musicStatus->SetText(old ? "Music Off" : "Music On");
    PlayerPrefManager::SetMusicStatus(now);
    if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicOn(now);
}

void CanvasManager::BtnSettingSound_Click() {
    const bool old = PlayerPrefManager::SoundStatus();
    const bool now = !old;
    SetActive(_soundOn, now);
    SetActive(_sounOff, old);
    if (_soundStatus) _soundStatus->SetText(old ? "Sound Off" : "Sound On");
    PlayerPrefManager::SetSoundStatus(now);
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSoundOn(now);
}

void CanvasManager::BtnSettingClose_Click() {
    ShowSettingPanel(false);
}

// Has the signature of the ads failure callback so that it can be bound as one; the text is not
// shown. Each call creates its own notice, which removes itself after 3 seconds, so quick failures
// may overlap.
void CanvasManager::ShowNoAdsPanel(const std::string& error) {
    (void)error;
    if (!_noAdsObject.build) return;
    engine::GameObject& notice = engine::Instantiate(_noAdsObject, &transform());
    engine::Destroy(notice, 3);
}

// ---- Idle interstitial timer ----

void CanvasManager::StartIdleInterstitialTimer() {
    StopIdleInterstitialTimer();
    _showAdsBefore15s_Timer = StartRoutine(ShowAdsBefore15s_Timer());
}

void CanvasManager::StopIdleInterstitialTimer() {
    if (_showAdsBefore15s_Timer) StopRoutine(_showAdsBefore15s_Timer);
    _showAdsBefore15s_Timer = {};
}

engine::Routine CanvasManager::ShowAdsBefore15s_Timer() {
    const GlobalDataManager* data = GlobalDataManager::Instance();
    // Read once when the wait begins, so a remote value activated meanwhile counts from the next
    // wait on. Without the data manager the wait is 15 seconds.
    const int32_t seconds = data ? data->TimeInterstitialScreenView() : 15;
    co_await engine::WaitForSeconds(static_cast<float>(seconds));
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowInterstitial(Bind(this, &CanvasManager::ShowAdsInterFailed));
}

void CanvasManager::ShowAdsInterFailed(const std::string& failed) {
    (void)failed;
    StartIdleInterstitialTimer();
}

// ---- Win panel ----

int32_t CanvasManager::SpinMultiplier(float z) {
    if (z >= 340 && z < 360) return 5;
    if (z >= 0 && z < 40) return 4;
    if (z < 100) return 3;
    return 2;
}

// Fill fractions for the prize bar, to be set before ShowWinGamePanel, which starts the animation.
// An end of 1 or more means the animal is earned; 0.5 to 0.75 just moves the bar.
void CanvasManager::SetImageFillRewardAniData(float start, float end) {
    _startValueReward = start;
    _endValueReward = end;
}

engine::Prefab CanvasManager::GetAnimalTemplateByID(int32_t id) const {
    const ItemCharacterData* entry = GetItemCharacterData(id);
    return entry ? entry->Object3DUI : engine::Prefab{};
}

// Draws among the locked non-hybrids, or among all non-hybrids once none is locked, so the result
// may be an animal the player owns. Returns -1 if the list has no non-hybrid, which the reward
// code reads as no animal.
int32_t CanvasManager::GetRandomLockAnimalID() {
    std::vector<int32_t> candidates;
    std::vector<int32_t> locked;
    for (const auto& entry : _listItemCharData) {
        if (!entry || entry->CharacterInfo.IsHybrid) continue;
        candidates.push_back(entry->CharacterInfo.ID);
        if (!PlayerPrefManager::GetUnlockChar(entry->CharacterInfo.ID))
            locked.push_back(entry->CharacterInfo.ID);
    }
    if (!locked.empty())
        return locked[engine::Random::Range(0, static_cast<int32_t>(locked.size()))];
    if (candidates.empty()) return -1;
    return candidates[engine::Random::Range(0, static_cast<int32_t>(candidates.size()))];
}

// Call this before ShowWinGamePanel, whose spinner multiplies _earnCoinReward. A negative
// charRewardID means no animal: the stage keeps what it holds and nothing is unlocked.
void CanvasManager::ChangeDataRewardWinGame(int32_t coin, int32_t charRewardID) {
    const std::string text = std::to_string(coin);
    for (auto& t : _txtRewardCoins) {
        if (t) t->SetText(text);
    }
    if (charRewardID >= 0 && _3dObjectWinClaimParrent) {
        const engine::Prefab prefab = GetAnimalTemplateByID(charRewardID);
        engine::Transform& stage = _3dObjectWinClaimParrent->transform();
        for (engine::Transform* child : stage.children())
            engine::Destroy(child->gameObject());
        if (prefab.build) engine::Instantiate(prefab, &stage);
    }
    _idAnimalRW = charRewardID;
    _earnCoinReward = coin;
    // Up to level 2 the animal is granted at once, without an ad. RewardBarAnimation uses the same
    // limit and offers the ad panel just above level 2, so the two conditions have to change
    // together.
    if (PlayerPrefManager::LevelID() <= 2 && _idAnimalRW >= 0)
        PlayerPrefManager::SetUnlockChar(_idAnimalRW, true);
}

void CanvasManager::ShowWinGamePanel(bool isShow) {
    SetActive(_winPanel, isShow);
    if (!isShow) return;
    RewardBarAnimation();
    SetActive(_txtCollect, false);
    StartRoutine(ShowBtnCollect());
    if (!_spinPoint) return;
    engine::Transform& spin = *_spinPoint;
    spin.SetLocalEulerAngles({0, 0, 140});
    engine::Ref<CanvasManager> self(this);
    engine::Ref<engine::Transform> spinRef(spin);
    // Swings without end between 140 and -20 degrees; BtnWinPanel_AdsReward_Click stops it by
    // killing the tweens of this transform.
    Tween::RotateLocal(spin, {0, 0, -20}, _spinTimeAni)
        .SetEase(Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .OnUpdate([self, spinRef] {
            if (!self || !spinRef) return;
            const int32_t m = SpinMultiplier(spinRef->localEulerAngles().z);
            // The product is formed in 64 bits because 5 x 500,000,000 is already more than an
            // int32 holds; SaturatingAdd with 0 then turns it back into a coin amount. It is
            // recomputed on every update, so the amount paid is the one last displayed.
            self->_earnCoinAdsReward =
                Kovex::Base::SaturatingAdd(int64_t{m} * self->_earnCoinReward, 0);
            if (self->_txtCoinAdsReward)
                self->_txtCoinAdsReward->SetText(std::to_string(self->_earnCoinAdsReward));
        });
}

engine::Routine CanvasManager::ShowBtnCollect() {
    co_await engine::WaitForSeconds(_timeShowBtnCollect);
    SetActive(_txtCollect, true);
}

// Resets the panel to an unopened egg, then fills the bar in 0.5 s. The reset matters because a
// full bar leaves the egg and the bar's parent hidden, and Next stays locked while the bar moves.
void CanvasManager::RewardBarAnimation() {
    if (_btnNext) _btnNext->SetInteractable(false);
    _reawrdBarValue = _startValueReward;
    SetActive(_imgRaw_RewardAnimal, false);
    SetActive(_imgEgg, true);
    SetActive(_getAnimalPanel, false);
    if (_imgRewardAnimalbar && _imgRewardAnimalbar->transform().parent())
        _imgRewardAnimalbar->transform().parent()->gameObject().SetActive(true);
    SetFill(_imgRewardAnimalbar, _reawrdBarValue);
    engine::Ref<CanvasManager> self(this);
    Tween::To([self] { return self ? self->_reawrdBarValue : 0.0f; },
              [self](float v) {
                  if (!self) return;
                  self->_reawrdBarValue = v;
                  SetFill(self->_imgRewardAnimalbar, v);
              },
              _endValueReward, 0.5f)
        .SetTarget(*this)
        .OnComplete([self] {
            if (!self) return;
            // The bar is full: the animal replaces the egg, and the bar disappears with its
            // parent. LevelID is still the level just won, since WinPanelLoadNextScene raises it
            // later. The refusal text is hidden now and returns after a delay.
            if (self->_endValueReward >= 1) {
                SetActive(self->_imgRaw_RewardAnimal, true);
                SetActive(self->_imgEgg, false);
                if (self->_imgRewardAnimalbar && self->_imgRewardAnimalbar->transform().parent())
                    self->_imgRewardAnimalbar->transform().parent()->gameObject().SetActive(false);
                SetActive(self->_effectClaimAnimal, true);
                SetActive(self->_getAnimalPanel, PlayerPrefManager::LevelID() > 2);
                SetActive(self->_txtNothankGetAnimal, false);
                self->StartRoutine(self->NoThankDelayShow_Timer());
            }
            if (self->_btnNext) self->_btnNext->SetInteractable(true);
        });
    // Unlocks Next on its own after the same 0.5 s, so the player can go on even if the tween
    // never reaches its OnComplete.
    StartRoutine(CheckEnableNextButton_Timer());
}

engine::Routine CanvasManager::CheckEnableNextButton_Timer() {
    co_await engine::WaitForSeconds(0.5f);
    if (_btnNext) _btnNext->SetInteractable(true);
}

engine::Routine CanvasManager::NoThankDelayShow_Timer() {
    co_await engine::WaitForSeconds(_timeShowBtnCollect);
    SetActive(_txtNothankGetAnimal, true);
}

void CanvasManager::BtnWinPanel_AdsReward_Click() {
    // Freezes the pointer before the ad, so _earnCoinAdsReward keeps the amount seen at the tap
    // and RewardCompletedWinCollect pays exactly that.
    if (_spinPoint) Tween::Kill(*_spinPoint);
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowRewardedAd("win_spin_reward",
                            Bind(this, &CanvasManager::RewardCompletedWinCollect),
                            Bind(this, &CanvasManager::ShowNoAdsPanel));
    } else {
        ShowNoAdsPanel("AdRW not ready");
    }
}

// Common end of both collect buttons. The coins are stored before any animation starts, so leaving
// during the following second loses none of them; the counter then runs up to the stored total
// while coins fly from the source.
void CanvasManager::PayAndLeave(int32_t coins, engine::Transform* source) {
    PlayerPrefManager::SetPlayerCoin(
        Kovex::Base::SaturatingAdd(PlayerPrefManager::PlayerCoin(), coins));
    UpdateCoinUI(PlayerPrefManager::PlayerCoin(), true);
    ShowEffectCoinAnimationReward(source, true);
    StartRoutine(WinPanelLoadNextScene(1));
}

void CanvasManager::RewardCompletedWinCollect() {
    PayAndLeave(_earnCoinAdsReward, _btnNext ? &_btnNext->transform() : nullptr);
}

void CanvasManager::BtnWinPanel_Collect_Click() {
    PayAndLeave(_earnCoinReward, _txtCollect ? &_txtCollect->transform() : nullptr);
}

// The level is raised after the wait, so everything the win panel does until then still sees the
// level that was won. It is stored before the load, as the next canvas reads it in Start.
engine::Routine CanvasManager::WinPanelLoadNextScene(float time) {
    co_await engine::WaitForSeconds(time);
    const int32_t n = PlayerPrefManager::LevelID();
    const int32_t next = Kovex::Base::SaturatingAdd(n, 1);
    PlayerPrefManager::SetLevelID(next);
    // No ad after level 0 or when the remainder by 6 is 4, as at levels 4, 10 and 16. The null
    // callback means a failed ad is not retried and the scene change goes ahead regardless.
    if (n >= 1 && n % 6 != 4) {
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial(nullptr);
    }
    // Levels reuse 36 scenes, at build indices 2 to 37: winning level 14 loads 15 + 2 = 17, and
    // winning level 35 makes next 36, which wraps round to index 2.
    engine::SceneManager::LoadSceneAsync(next % 36 + 2);
}

void CanvasManager::BtnWinPanel_AdGetAnimal_Click() {
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowRewardedAd("win_get_animal", Bind(this, &CanvasManager::WinGameGetAnimailSuccess),
                            Bind(this, &CanvasManager::ShowNoAdsPanel));
    } else {
        ShowNoAdsPanel("AdRW not ready");
    }
}

// Closes the offer even when _idAnimalRW is negative; the test keeps such an id from being stored
// as an unlocked animal.
void CanvasManager::WinGameGetAnimailSuccess() {
    if (_idAnimalRW >= 0) PlayerPrefManager::SetUnlockChar(_idAnimalRW, true);
    SetActive(_getAnimalPanel, false);
}

void CanvasManager::BtnWinPanel_NoThankGetAnimal_Click() {
    SetActive(_getAnimalPanel, false);
}

void CanvasManager::ShowEffectClaimAnimalWinGame(bool isShow) {
    SetActive(_effectClaimAnimal, isShow);
}

// ---- Lose panel ----

void CanvasManager::ShowLoseamePanel(bool isShow) {
    SetActive(_losePanel, isShow);
    if (!isShow) return;
    SetActive(_btnRestart, false);
    StartRoutine(ShowBtnRestart_Timer());
}

engine::Routine CanvasManager::ShowBtnRestart_Timer() {
    co_await engine::WaitForSeconds(_timeShowRestart);
    SetActive(_btnRestart, true);
}

void CanvasManager::BtnLosePanelRevive_Click() {
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowRewardedAd("revive_reward", Bind(this, &CanvasManager::ReviceSuccess),
                            Bind(this, &CanvasManager::ShowNoAdsPanel));
    } else {
        ShowNoAdsPanel("AdRW not ready");
    }
}

void CanvasManager::ReviceSuccess() {
    if (GameManager* gm = GameManager::Instance()) gm->RevivePlayer();
}

void CanvasManager::BtnLosePanel_Replay_Click() {
    const int32_t n = PlayerPrefManager::LevelID();
    PlayerPrefManager::SetCharHP(300);
    PlayerPrefManager::SetCharMixHP(500);
    // Losing sends the player back to the first level of the world: from level 15, (15 / 6) * 6 =
    // 12. The attempt count and the event below still use n, the level that was lost, as it was
    // read before this write.
    PlayerPrefManager::SetLevelID((n / 6) * 6);
    const int32_t attempt = PlayerPrefManager::GetCountPlayLevel(n);
    EventManager::SendEventLevelReStart(n, attempt);
    Kovex::Base::LogManager::Log("Kovex Send Event ReStart: {{level : {0}, attempNum: {1} }}", n,
                                 attempt);
    // Has to agree with the level stored above under the win panel's formula: from level 40 that
    // level is 36, which maps to scene 2, and here (40 % 36) / 6 = 0 also gives 2.
    engine::SceneManager::LoadScene(((n % 36) / 6) * 6 + 2);
    if (n >= 1) {
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial(nullptr);
    }
}
