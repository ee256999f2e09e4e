// LandController: one zoo plot. Shows the plot's look and its controls for the stored level,
// runs the plot's level-up countdown (which carries on between visits and app restarts
// through the save), and handles the plot's unlock, level-up and speed-up requests. Plot n can
// be unlocked once plot n - 1 stands at level 3; only one plot levels up at a time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/ui.h"
#include "zoo/land_data.h"

class AnimalsAIController;

class LandController : public engine::Component {
  public:
    static inline const char* kUnlockInfo = "Need {0} animals or {1} coins to unlock new lands";
    static constexpr int32_t kSpeedUpSeconds = 900;

    // ---- Scene-supplied ----
    LandDataRef _landData;
    std::array<engine::Ref<engine::GameObject>, 4> Object3D;
    engine::Ref<engine::GameObject> _btnUnlock;
    engine::Ref<engine::GameObject> _btnLevelUp;
    engine::Ref<engine::GameObject> _btnSpeedUp;
    engine::Ref<engine::GameObject> _imgLock;
    engine::Ref<engine::GameObject> _timeBarObj;
    engine::Ref<engine::Text> _txtUnlockCoin;
    engine::Ref<engine::Text> _txtLevelUpCoin;
    engine::Ref<engine::Image> _imgLoadBar;
    engine::Ref<engine::Text> _txtLevel;
    engine::Ref<engine::Text> _txtTimeLevelUp;
    engine::Ref<engine::Text> _txtUnlockInfo;
    std::vector<engine::Ref<engine::Transform>> _posSpawn;
    engine::Ref<engine::Transform> _centerLandPos;
    float _radiusLand = 3;
    engine::Ref<engine::Transform> _pointCamMoveTo;

    LandData& GetLandData() { return *_landData; }
    const LandData& GetLandData() const { return *_landData; }
    int32_t ID() const { return _landData ? _landData->ID : -1; }
    int32_t TimeLevelUp() const { return _timeLevelUp; }
    const std::vector<engine::Ref<engine::Transform>>& PosSpawn() const { return _posSpawn; }
    engine::Ref<engine::Transform> CenterLandPos() const { return _centerLandPos; }
    float RadiusLand() const { return _radiusLand; }
    bool IsSelectLand() const { return _isSelectLand; }
    void SetIsSelectLand(bool v) { _isSelectLand = v; }
    std::vector<engine::Ref<AnimalsAIController>>& ListAnimal() { return _listAnimal; }

    void UpdateData();
    void UpdateLevel(int32_t level, bool isPlaysoundFX);
    void CheckLandAvailibleToUnlock(int32_t level);
    void CheckLandIsLevelUping(int32_t level);
    void BtnUnlock_Click();
    void BtnLevelup_Click();
    void BtnSpeedup_Click();
    engine::Vector3 GetNewPosIdleInLand();
    engine::Vector3 GetPosCameraMoveLand() const;
    float GetBonusAnimalCoin() const;

    bool isCountingDown() const { return static_cast<bool>(_levelUpTimer); }

  protected:
    void Awake() override;
    void Start() override;
    bool WantsUpdate() const override { return false; }

  private:
    bool CheckBtnLevelUpIsAvailible(int32_t level) const;
    void SpeedupRewardSuccess();
    void StartCountdown(int32_t level);
    // Stores the seconds left together with the time they were counted at, so a resumed
    // level-up counts only the time since (see LevelupSecondsLeft).
    void StoreSecondsLeft(int32_t seconds);
    void CompleteLevelUp(int32_t level, bool isPlaysoundFX);
    void ShowCountdown(int32_t level);
    engine::Routine LevelUp_Timer(int32_t level);

    engine::Ref<engine::GameObject> _landObject3DShow;
    int32_t _timeLevelUp = 0;
    std::vector<engine::Ref<engine::Transform>> _listPosAnimalIdle;
    bool _isSelectLand = false;
    std::vector<engine::Ref<AnimalsAIController>> _listAnimal;
    engine::RoutineHandle _levelUpTimer;
};
