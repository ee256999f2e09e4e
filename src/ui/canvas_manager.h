// CanvasManager: the controller of everything on a level scene's canvas: the start panel (the
// main menu before a level), the combat HUD, the coin counter and its coin-fly effect, the
// settings panel, the no-ads notice, the runner-control hint, the idle interstitial timer, the
// win and lose panels, and the doors to the collection shop and the hybrid workshop. A scene
// singleton that sits on the canvas; it acts only when its operations are called (level flow,
// fighters, save data, panels) and through the click handlers the scene binds to its controls.
// Every control is named after its handler without "_Click", so automation can find it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/character_info.h"
#include "core/singleton.h"
#include "platform/render/render.h"
#include "platform/runtime/prefab.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "ui/item_character_data.h"
#include "ui/item_character_in_hybrid_ui.h"
#include "ui/item_character_ui.h"

class CanvasManager : public Kovex::Base::Singleton<CanvasManager> {
  public:
    // ---- Scene-supplied: start panel, HUD, settings ----
    engine::Ref<engine::CanvasScaler> _canvasScaler;
    engine::Ref<engine::GameObject> _startPanel;
    engine::Ref<engine::GameObject> _shadowPanel;
    float _timeHideShadowPanel = 0.5f;
    std::vector<engine::Ref<engine::Text>> _listWorldName;
    engine::Ref<engine::GameObject> _imgBossFight;
    std::vector<engine::Ref<engine::Animator>> _combatEffect;
    std::vector<engine::Ref<engine::GameObject>> _enemyStatus;
    engine::Ref<engine::GameObject> _combatUI;
    engine::Ref<engine::Image> _playerIcon;
    engine::Ref<engine::Image> _enemyIcon;
    engine::Ref<engine::Image> _enemyHPBar;
    engine::Ref<engine::Image> _playerHPBar;
    engine::Ref<engine::Image> _playerHPFakeBar;
    engine::Ref<engine::Image> _specialSkillBar;
    engine::Ref<engine::GameObject> _btnSpecialSkill;
    engine::Ref<engine::GameObject> _btnStartHybrid;
    engine::Ref<engine::GameObject> _btnStartZoo;
    engine::Ref<engine::GameObject> _btnStartMission;
    engine::Ref<engine::GameObject> _imgNotifiMission;
    std::vector<ItemCharacterDataRef> _listItemCharData;
    engine::Ref<engine::GameObject> _settingPanel;
    engine::Ref<engine::GameObject> _musicOn;
    engine::Ref<engine::GameObject> _musicOff;
    engine::Ref<engine::GameObject> _soundOn;
    engine::Ref<engine::GameObject> _sounOff;
    engine::Ref<engine::Text> _musicStatus;
    engine::Ref<engine::Text> _soundStatus;
    std::vector<engine::Ref<engine::Text>> _listTextCoin;
    engine::Ref<engine::GameObject> _missionPanel;
    engine::Ref<engine::GameObject> _boosterPanel;
    engine::Prefab _noAdsObject;
    engine::Ref<engine::Transform> _coinTranform;
    engine::Ref<engine::Transform> _panelCoinTraform;
    engine::Ref<engine::Animator> _coinAni;
    float _timeCoinAni = 0.6f;
    float _timeDisCoinPlay = 0.05f;
    engine::Ref<engine::GameObject> _btnChestIdle;
    engine::Ref<engine::GameObject> _btnLand;
    engine::Prefab _ratePanel;
    std::vector<engine::Ref<engine::GameObject>> _giftUIInListMap;
    engine::Ref<engine::GameObject> _tutorialNewCotrolPanel;

    // ---- Scene-supplied: win and lose panels ----
    engine::Ref<engine::GameObject> _winPanel;
    engine::Ref<engine::GameObject> _3dObjectWinClaimParrent;
    std::vector<engine::Ref<engine::Text>> _txtRewardCoins;
    engine::Ref<engine::GameObject> _imgRaw_RewardAnimal;
    engine::Ref<engine::GameObject> _imgEgg;
    engine::Ref<engine::Image> _imgRewardAnimalbar;
    engine::Ref<engine::GameObject> _getAnimalPanel;
    float _startValueReward = 0;  // the scene's values below level 18
    float _endValueReward = 0;
    engine::Ref<engine::Button> _btnNext;
    engine::Ref<engine::Text> _txtCoinAdsReward;
    engine::Ref<engine::Transform> _spinPoint;
    float _spinTimeAni = 1;
    engine::Ref<engine::GameObject> _txtCollect;
    engine::Ref<engine::GameObject> _txtNothankGetAnimal;
    float _timeShowBtnCollect = 2;
    engine::Ref<engine::GameObject> _losePanel;
    engine::Ref<engine::GameObject> _btnRestart;
    float _timeShowRestart = 2;
    engine::Ref<engine::GameObject> _effectClaimAnimal;

    // ==== Collection shop: scene-supplied (canvas_manager_shop.cpp) ====
    engine::Ref<engine::GameObject> _zooShopPanel;
    engine::Ref<engine::GameObject> _tabAnimal;  // hidden while its tab is shown
    engine::Ref<engine::GameObject> _tabHybrid;  // hidden while its tab is shown
    engine::Ref<engine::Transform> _scrollContent;
    engine::Ref<engine::Text> _txtAnimalName;
    engine::Ref<engine::Text> _txtATK;
    engine::Ref<engine::Text> _txtHP;
    engine::Ref<engine::Text> _txtIdleCoin;
    engine::Prefab _itemCharUITemplate;  // carries an ItemCharacterUI
    engine::Ref<engine::Button> _btnRandomUnlockAnimal;
    engine::Ref<engine::Button> _btnAddCoin;
    engine::Ref<engine::GameObject> _btnAddCoinShadow;
    engine::Ref<engine::Text> _btnAddCoinCoundown;
    engine::Ref<engine::GameObject> _ZooClaimPanel;
    engine::Ref<engine::Text> _txtBtnUnlockRandomCost;

    // ==== Hybrid workshop: scene-supplied (canvas_manager_workshop.cpp) ====
    engine::Ref<engine::GameObject> _hybridPanel;
    engine::Ref<engine::Transform> _parrentAllAnimalInHybrid;
    std::shared_ptr<const HybridRelationshipData> _relationshipData;
    engine::Ref<engine::Transform> _scrollContent0;
    engine::Ref<engine::Transform> _scrollContent1;
    engine::Prefab _itemCharInHybridUITemplate;  // carries an ItemCharacterInHybridUI
    engine::Ref<engine::Button> _btnHyber;
    engine::Ref<engine::GameObject> _effectHybridL;
    engine::Ref<engine::GameObject> _effectHybridR;
    engine::Ref<engine::Transform> _pointHybrid3D;
    engine::Ref<engine::Transform> _posModel3D_0;
    engine::Ref<engine::Transform> _posModel3D_1;
    engine::Ref<engine::Transform> _posCompleteHybrid;
    engine::Ref<engine::GameObject> _claimPanel;
    engine::Ref<engine::Text> _txtHybridClaimName;  // the new hybrid's name on the claim panel
    engine::Ref<engine::ParticleSystem> _hybridEffect;
    engine::Ref<engine::GameObject> _hybirdLight;  // may be absent
    engine::Ref<engine::Button> _btnCloseHybridPanel;

    // ---- Start panel ----
    void ShowStartPanel(bool isShow);
    void StartPanel_Click();
    void ShowShadowPanel();
    void CbAutoAttack_ChangeValue(bool isAutoAttack);
    void BtnOpenShop_Click();
    void btnOpenLandIdleScene_Click();
    void BtnOpenHybrid_Click();
    void BtnStartPanelSetting_Click();
    void BtnStartPanelMission_Click();
    void BtnMissionClose_Click();
    void ShowMisionPanel(bool isShow);
    void SetActiveNotifiMission(bool isActive);
    void ShowBoosterPanel(bool isShow);

    // ---- Combat HUD ----
    void ShowCombatUI(bool isShow);
    void UpdateEnemyHP(float fill);
    void UpdatePlayerHP(float fill);
    void UpdateFakeHPBarFill(float fill);
    void UpdateSpecialSkillFill(float fill);
    void ShowBtnSpecialSkill(bool isShow);
    void BtnSpecialSkill_Click();
    void ShowBossFightImage(bool isShow);
    void UpdatePlayerIcon(const CombatIconRef& icon);
    void UpdatePlayerIcon(int32_t id);
    void UpdateEnemyIcon(int32_t id);
    void UpdateEnemyIcon(const CombatIconRef& icon);
    void ChangeEnemyDieStatus(int32_t index);
    void PlayRandomEffect(bool isPlay);
    void SHowTutorialNewControl(bool isShow);
    void TutorialNewControlpanel_Click();

    // ---- Coins, settings, notices ----
    // Shows a coin total: counts from the last settled total to `coin` over 0.5 s when runAni
    // and it differs, else writes it at once.
    void UpdateCoinUI(int32_t coin, bool runAni);
    void ShowEffectCoinAnimationReward(engine::Transform* source, bool sourceIsRaycast);
    void ShowSettingPanel(bool isShow);
    void BtnSettingMusic_Click();
    void BtnSettingSound_Click();
    void BtnSettingClose_Click();
    void ShowNoAdsPanel(const std::string& error);

    // ---- Win and lose panels ----
    void SetImageFillRewardAniData(float start, float end);
    void ChangeDataRewardWinGame(int32_t coin, int32_t charRewardID);
    int32_t GetRandomLockAnimalID();
    void ShowWinGamePanel(bool isShow);
    void BtnWinPanel_AdsReward_Click();
    void BtnWinPanel_Collect_Click();
    void BtnWinPanel_AdGetAnimal_Click();
    void BtnWinPanel_NoThankGetAnimal_Click();
    void ShowEffectClaimAnimalWinGame(bool isShow);
    void ShowLoseamePanel(bool isShow);
    void BtnLosePanel_Replay_Click();
    void BtnLosePanelRevive_Click();
    // The pointer's multiplier at a local z angle in [0, 360).
    static int32_t SpinMultiplier(float z);

    // ==== Collection shop (canvas_manager_shop.cpp) ====
    // The price of the next random animal: 1000 more with every purchase.
    static int32_t RandomUnlockPrice(int32_t unlockRandomCount);
    void ShowHybridshopPanel(bool isShow);
    void BtnZooShop_Close_Click();
    void TabAnimal_Click();
    void TabHybrid_Click();
    // Shows the plain animals or the hybrids in the pooled cells; finds the chosen animal's
    // cell and hands a copy of its record to the fighter. Without previews the cells get no
    // 3D model: for a pass whose cells are dealt out again before anything shows them.
    void UpdateListItemChar(bool isHybrid, bool withPreviews = true);
    void ItemCharacter_Click(ItemCharacterUI* item);
    void ShowAnimalInfo(const ::CharacterInfo& charInfor);
    ItemCharacterUI* GetFirstCharHybridInZooShop() const;  // the first cell of animal 4
    // Every shop cell's coin or video level-up button, for the coins the player has now.
    void CheckEnableBtnLevelUpInList();
    void BtnZooPanelRandomUnlockAnimal();
    void BtnZooPanelClaim_Click();
    void ResetButtomAddCoin();
    void BtnZooPanelAddCoin_Click();
    // "HH:mm:ss" of a countdown in seconds, each part truncated.
    static std::string CountdownText(double seconds);

    const std::vector<engine::Ref<ItemCharacterUI>>& listItemChar() const { return _listItemChar; }
    ItemCharacterUI* itemZooSelect() const { return _itemZooSelect.get(); }
    bool isAddCoinCountdownRunning() const { return IsRoutineRunning(_btnAddCoinCountdown_Timer); }

    // ==== Hybrid workshop (canvas_manager_workshop.cpp) ====
    void ShowHybridPanel(bool isShow);
    void BtnHybrid_Close_Click();
    // The object of the cell at index in row 0 (line <= 0) or row 1; null past the end.
    engine::GameObject* GetItemCharInHybirdObject(int32_t line, int32_t index) const;
    void ItemCharacterInHybrid_Click(ItemCharacterInHybridUI* item);
    void UpdateScrollViewLine0();
    void UpdateScrollViewLine1();
    void BtnHybrid_Click();
    void ShowHybridClaimPanel(bool isShow);
    void BtnHybirdClaim_Click();

    bool isHybirding() const { return _isHybirding; }
    const std::vector<engine::Ref<ItemCharacterInHybridUI>>& listItemCharInHybrid(int line) const {
        return line <= 0 ? _listItemCharInHybrid_0 : _listItemCharInHybrid_1;
    }
    ItemCharacterInHybridUI* curItemCharInHybridSelect(int line) const {
        return (line <= 0 ? _curItemCharInHybridSelect_0 : _curItemCharInHybridSelect_1).get();
    }
    engine::GameObject* model3D(int line) const {
        return (line <= 0 ? _model3D_0 : _model3D_1).get();
    }
    engine::GameObject* hybrid3DCurrent() const { return _hybrid3DCurrent.get(); }

    // The first collection entry with that animal id; null when none.
    const ItemCharacterData* GetItemCharacterData(int32_t id) const;

    // ---- Observable state ----
    int32_t playerCoin() const { return _playerCoin; }
    int32_t playerCoinAni() const { return _playerCoinAni; }
    float reawrdBarValue() const { return _reawrdBarValue; }
    int32_t idAnimalRW() const { return _idAnimalRW; }
    int32_t earnCoinReward() const { return _earnCoinReward; }
    int32_t earnCoinAdsReward() const { return _earnCoinAdsReward; }
    bool isIdleInterstitialTimerRunning() const {
        return IsRoutineRunning(_showAdsBefore15s_Timer);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    bool WantsUpdate() const override { return false; }

  private:
    void WriteCoinTexts(int32_t coin);
    void ChangeWorldName();
    CombatIconRef GetAnimalIcon(int32_t id) const;
    engine::Prefab GetAnimalTemplateByID(int32_t id) const;
    void RewardBarAnimation();
    void RewardCompletedWinCollect();
    void WinGameGetAnimailSuccess();
    void ReviceSuccess();
    void RewarduseSpecialSkillSuccess();
    void ShowAdsInterFailed(const std::string& failed);
    void StartIdleInterstitialTimer();
    void StopIdleInterstitialTimer();
    void PayAndLeave(int32_t coins, engine::Transform* source);
    void SetImageIcon(const engine::Ref<engine::Image>& image, const CombatIconRef& icon);

    engine::Routine DelayCallShowTutorial(std::function<void(bool)> callback, bool isShow,
                                          float time);
    engine::Routine ShowAdsBefore15s_Timer();
    engine::Routine ShowBtnCollect();
    engine::Routine CheckEnableNextButton_Timer();
    engine::Routine WinPanelLoadNextScene(float time);
    engine::Routine NoThankDelayShow_Timer();
    engine::Routine ShowBtnRestart_Timer();

    int32_t _playerCoin = 0;
    int32_t _playerCoinAni = 0;
    float _reawrdBarValue = 0;
    int32_t _idAnimalRW = 0;
    int32_t _earnCoinReward = 0;
    int32_t _earnCoinAdsReward = 0;

    // ==== Collection shop: runtime (canvas_manager_shop.cpp) ====
    void ChooseWhileBuilding(ItemCharacterUI& cell);
    void UpdateCountUnlockRandom();
    bool AnyPlainAnimalLocked() const;
    void RewardZooAddCoinSuccess();
    engine::Routine BtnAddCoinCountdown(double time);
    std::vector<engine::Ref<ItemCharacterUI>> _listItemChar;  // pooled, only ever appended
    engine::Ref<ItemCharacterUI> _itemZooSelect;

    // ==== Hybrid workshop: runtime (canvas_manager_workshop.cpp) ====
    void UpdateListHybridLine0And1();
    void DeleteAllItemHybrid();
    void SetGrayColorInLineHybrid_0(int32_t id);
    void SetGrayColorInLineHybrid_1(int32_t id);
    void BtnHyberCheckEnable();
    void HybridStageTwo(const ItemCharacterDataRef& hybrid);
    engine::Routine DelayShowClaimPanel_Timer(float time);
    bool _isHybirding = false;
    engine::Ref<engine::GameObject> _model3D_0;
    engine::Ref<engine::GameObject> _model3D_1;
    engine::Ref<engine::GameObject> _hybrid3DCurrent;
    std::vector<engine::Ref<ItemCharacterInHybridUI>> _listItemCharInHybrid_0;
    std::vector<engine::Ref<ItemCharacterInHybridUI>> _listItemCharInHybrid_1;
    engine::Ref<ItemCharacterInHybridUI> _curItemCharInHybridSelect_0;
    engine::Ref<ItemCharacterInHybridUI> _curItemCharInHybridSelect_1;

    engine::RoutineHandle _btnAddCoinCountdown_Timer;
    engine::RoutineHandle _showAdsBefore15s_Timer;
    // The coins' tweens of the last coin flight; a new flight lands these first.
    std::vector<engine::Tween> _coinFlights;
};
