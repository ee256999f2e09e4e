// MissionController: the missions panel of the level canvas. Three standing missions with
// progress bars, each claimable past its threshold for 15 x id coins and then counting from
// 0 again; every claim adds a mark towards the chest, which six claims make claimable for 100
// coins. The counters live in the save data and other parts of the game count them; this
// panel shows them and pays.
//   1  enemy fighters defeated           claimable above 9
//   2  animals newly unlocked (from 1)   claimable above 4
//   3  won boss-position levels          claimable above 0
//   0  claims since the last chest       the chest, above 5
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

class MissionController : public engine::Component {
  public:
    // ---- Scene-supplied ----
    std::vector<engine::Ref<engine::GameObject>> _listMissionCompletedGO;  // missions 1..3
    std::vector<engine::Ref<engine::Image>> _listMissionProcessbar;        // missions 1..3
    // "3/10" beside each bar: the count towards the claim, never past the target.
    std::vector<engine::Ref<engine::Text>> _listMissionProcessText;       // missions 1..3
    std::vector<engine::Ref<engine::GameObject>> _list6MissionCompleted;  // the chest's marks
    engine::Ref<engine::Image> _chest6Mission;  // with a Button and an Animator

    // Coins a claim of mission `id` pays (0: the chest).
    static int32_t MissionReward(int32_t id) { return id == 0 ? 100 : 15 * id; }
    // The count at which mission `id` (1..3) can be claimed.
    static int32_t MissionTarget(int32_t id) { return id == 1 ? 10 : id == 2 ? 5 : 1; }

    void RessetMissionListData();
    void ClaimMission_Click(int32_t id);

  protected:
    void OnEnable() override;
    void Start() override { RessetMissionListData(); }
    bool WantsUpdate() const override { return false; }

  private:
    engine::Ref<engine::Button> _btnChest6Mission;
};
