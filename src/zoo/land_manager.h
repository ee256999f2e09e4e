// LandManager: the zoo screen, scene singleton of the zoo scene. Prepares the plots when the
// scene loads, spreads the owned animals over the unlocked plots, shows the coins, selects a
// plot on a short tap and shows it in the plot panel, runs the first-land tutorial, shows one
// interstitial per visit after the remote delay, and returns to the saved level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/ui/ui.h"
#include "zoo/animals_ai_controller.h"
#include "zoo/land_camera_controller.h"
#include "zoo/land_controller.h"

class LandManager : public Kovex::Base::Singleton<LandManager> {
  public:
    static constexpr int32_t kTutorialUnlockCoins = 500;
    static constexpr float kMaxTapSeconds = 0.25f;

    // ---- Scene-supplied ----
    std::vector<engine::Ref<LandController>> _listLandCtrl;  // entry i is plot i
    std::vector<engine::Ref<AnimalsAIController>> _listEnemy;
    engine::Ref<engine::AudioSource> _soundLevelup;
    engine::Ref<LandCameraController> _cameraCtrl;
    engine::Ref<engine::GameObject> _gameTutGotoLand1;
    engine::Ref<engine::GameObject> _tutorialLand1Unlock;
    engine::Ref<engine::GameObject> _tutorialLand1Levelup;
    int32_t _layerLand = 0;  // layer mask of the plots' tap colliders
    engine::Ref<engine::Transform> _canvasTranform;
    engine::Ref<engine::GameObject> _btnChestIdle;
    engine::Prefab _noCoin;
    engine::Ref<engine::Text> _txtCoin;
    engine::Ref<engine::GameObject> _landPanel;
    engine::Ref<engine::Text> _txtLandNameAndLevel;
    engine::Ref<engine::Text> _txtCoinPerMinute;
    engine::Ref<engine::Image> _imgAvatar;
    engine::Ref<engine::GameObject> _imgAvatarLock;
    engine::Ref<engine::GameObject> _lockPanel;
    engine::Ref<engine::Text> _txtLockInfo;
    engine::Ref<engine::Text> _txtCoinUnlock;
    engine::Ref<engine::GameObject> _levelPanel;
    std::vector<engine::Ref<engine::Text>> _txtAnimalBonus;
    engine::Ref<engine::GameObject> _nomalpanel;
    engine::Ref<engine::Text> _txtCoinLevelUp;
    engine::Ref<engine::GameObject> _levelupingPanel;
    engine::Ref<engine::Image> _imgTimeLevelupBar;
    engine::Ref<engine::Text> _txtTimelevelUp;
    engine::Ref<engine::Text> _txtTimeLeftToLV;
    engine::Ref<engine::Button> _btnUnlock;
    engine::Ref<engine::GameObject> _btnLevelUp;
    engine::Ref<engine::GameObject> _btnSpeedUp;

    bool IsExistLandLevlup() const { return _isExistLandLevlup; }
    void SetIsExistLandLevlup(bool v) { _isExistLandLevlup = v; }

    void ShowLadnPanel(bool isShow);
    void ResetNextLandData(int32_t id);
    void CheckUnlockNextLandAvailibale(int32_t id);
    void CloseScene_Click();
    void UpdateCoin();
    void CheckCountLandUnlock();
    void PlaySoundLevelUp();
    void TutorialGotoland1_Click();
    void UnlockLand1_Click();
    void LevelUpland1_Click();
    void ShowNoCoin();
    void ShowPanelLand(LandController* landData);
    void SetLevelLandSelectInNewUI(int32_t level);
    void UpdateUISetLevelIsUping(bool isUping);
    void UpdateTimeBarInNewUI(float fill, const std::string& timeText);
    void BtnUnlock_Click();
    void BtnLevelUp_Click();
    void BtnSpeedUpk_Click();

    LandController* landCtrlSelect() const { return _landCtrlSelect.get(); }
    bool isInterstitialPending() const { return static_cast<bool>(_showAdsBefore15s_Timer); }
    bool isClickStartTutorial() const { return isClickStartTutorial_; }

  protected:
    void Start() override;
    void Update() override;

  private:
    void ShowLandPanelEndMoveCam(int32_t id);
    void UpdateDataOnLand();
    // The first-land tutorial's level-up step: the hint on plot 0's level-up button, the camera
    // free, the chest button shown.
    void ShowLand1LevelupStep();
    engine::Routine LoadBackToScene();
    engine::Routine ShowAdsBefore15s_Timer();
    void StartInterstitialTimer();
    void ShowAdsInterFailed(const std::string& failed);

    bool _isExistLandLevlup = false;
    std::vector<engine::Ref<AnimalsAIController>> _listEnemyUnlock;
    bool _isPress = false;
    engine::Ref<LandController> _landCtrlSelect;
    float _timePress = 0;
    bool isClickStartTutorial_ = false;
    bool _isLeaving = false;
    engine::RoutineHandle _showAdsBefore15s_Timer;
};
