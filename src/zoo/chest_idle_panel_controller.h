// ChestIdlePanelController: the idle chest, scene singleton of the zoo and of every level
// scene. The unlocked plots and the owned animals earn coins every minute, also while the game
// is closed; the earnings wait in the chest (saved) until the player claims them, plain or
// doubled for a rewarded video. Each scene load settles the time since the last settlement
// (at most 8 hours); while the scene runs, one minute's earnings go in every 60 real seconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/engine.h"
#include "platform/ui/ui.h"
#include "ui/item_character_data.h"
#include "zoo/land_data.h"

class ChestIdlePanelController : public Kovex::Base::Singleton<ChestIdlePanelController> {
  public:
    static constexpr int32_t kMaxOfflineMinutes = 480;

    // ---- Scene-supplied ----
    bool _isLandScenes = false;
    std::vector<LandDataRef> _listLandData;
    std::vector<ItemCharacterDataRef> _listCharData;
    engine::Ref<engine::GameObject> _rewardPanel;
    engine::Ref<engine::GameObject> _imgPing;
    engine::Ref<engine::Text> _txtCoinEarn;
    engine::Ref<engine::Text> _txtCoinEarnX2;
    engine::Ref<engine::Image> _imgChesLoadEarn;
    engine::Prefab _noAdsObject;

    void BtnClaim_Click();
    void BtnRewardX2_Click();
    void BtnChest_Click();
    void BtnCloseRewardChestIdle_Click();
    void ShowNoAdsPanel(const std::string& error);

    // Coins that m whole minutes earn with the stored plots and animals (rounded half to even).
    int32_t CaculationCoinInMinute(int32_t minute) const;
    // Whole minutes of a settlement from the last one to now: 0 when the last lies in the
    // future, at most 480.
    static int32_t OfflineMinutes(const engine::DateTime& last, const engine::DateTime& now);
    // Coins the chest's claims have added to the balance since the process started, in every
    // scene: what tells the zoo's earnings apart from a level's pay when both land in a level.
    static int64_t CoinsClaimedTotal();

  protected:
    void Start() override;
    bool WantsUpdate() const override { return false; }

  private:
    void CaculationCoinInOffline();
    void UpdateCoinShowInChest();
    void RewardX2Success();
    void Collect(int32_t multiplier);
    void ResetSettlement();
    engine::Routine CaculatorIdleLandInChest_Timer();
};
