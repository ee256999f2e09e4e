/*
 * Drives the mission panel through saved progress and button presses, then checks what the player
 * sees and is paid. The tests write progress counters through PlayerPrefManager, load level 4,
 * open the panel and read the MissionController's widgets directly. Counters 1 to 3 belong to the
 * three missions, while counter 0 counts the claims that fill the chest. The last test instead
 * changes progress with the scene already running, to show that the notification dot does not wait
 * for a reload.
 */
#include <gtest/gtest.h>

#include "panels/mission_controller.h"
#include "platform/render/render.h"
#include "support/level_world.h"

namespace {

using engine::testing::LevelWorld;

class Missions : public LevelWorld {
  protected:
    Missions() : LevelWorld(StartSave::Fresh) {}
    // Both tutorial and level 3 progress are saved before the load, so the scene starts with them.
    // The press is checked with EXPECT because a gtest ASSERT needs a function returning void; a
    // failed press is recorded and the panel is still returned.
    MissionController& OpenMissions() {
        PlayerPastTutorials();
        PlayerPrefManager::SetCompletedClearLevel3(true);
        LoadLevel(4);
        EXPECT_TRUE(Press("BtnStartPanelMission"));
        return *canvas()._missionPanel->GetComponent<MissionController>();
    }
    static int32_t Marks(const MissionController& m) {
        int32_t n = 0;
        // An active mark adds 1 and an inactive one 0, since the bool converts to an integer.
        for (const auto& mark : m._list6MissionCompleted)
            n += mark->activeSelf();
        return n;
    }
    static float Fill(const MissionController& m, int i) {
        return m._listMissionProcessbar[i]->fillAmount();
    }
};

TEST_F(Missions, AFreshSaveShowsTheUnlockMissionStartedAndAGreyChest) {
    MissionController& m = OpenMissions();
    EXPECT_FLOAT_EQ(Fill(m, 0), 0.0f);
    // Mission 2 already stands at one of five on a fresh save, so its bar shows 1 / 5 = 0.2 while
    // the other two are empty.
    EXPECT_FLOAT_EQ(Fill(m, 1), 0.2f);
    EXPECT_FLOAT_EQ(Fill(m, 2), 0.0f);
    for (const auto& done : m._listMissionCompletedGO)
        EXPECT_FALSE(done->activeSelf());
    EXPECT_EQ(Marks(m), 0);
    auto* chest = m._chest6Mission->GetComponent<engine::Button>();
    EXPECT_FALSE(chest->interactable());
    EXPECT_EQ(m._chest6Mission->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(m._chest6Mission->GetComponent<engine::Animator>()->currentStateName(),
              "MissionChessIdle");
    EXPECT_FALSE(Active(canvas()._imgNotifiMission));
    ASSERT_TRUE(Press("BtnMissionClose"));
    EXPECT_FALSE(Active(canvas()._missionPanel));
}

TEST_F(Missions, EachBarShowsItsCountTowardsTheClaimAndNeverPastIt) {
    PlayerPrefManager::SetMisitionProcess(1, 3);
    PlayerPrefManager::SetMisitionProcess(3, 7);  // counted past its target of one
    MissionController& m = OpenMissions();
    // Mission 2 is not written here, so it shows its starting count of 1. Mission 3 holds 7, but
    // the text is capped at its target.
    const char* shown[] = {"3/10", "1/5", "1/1"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(m._listMissionProcessText[i]->text(), shown[i]) << "mission " << i + 1;
}

TEST_F(Missions, ClaimingEachMissionPaysItsRewardAndFillsTheChest) {
    // These are exactly the targets 10, 5 and 1, so all three missions can be claimed at once.
    PlayerPrefManager::SetMisitionProcess(1, 10);
    PlayerPrefManager::SetMisitionProcess(2, 5);
    PlayerPrefManager::SetMisitionProcess(3, 1);
    MissionController& m = OpenMissions();
    EXPECT_TRUE(Active(canvas()._imgNotifiMission));
    for (const auto& done : m._listMissionCompletedGO)
        EXPECT_TRUE(done->activeSelf());
    const int32_t paid[] = {15, 30, 45};
    for (int32_t id = 1; id <= 3; ++id) {
        // Read anew on each round, so the difference is the reward of this claim alone. The
        // balance starts at 0 and ends at 15 + 30 + 45 = 90.
        const int32_t before = PlayerPrefManager::PlayerCoin();
        ASSERT_TRUE(Press("ClaimMission" + std::to_string(id)));
        EXPECT_EQ(PlayerPrefManager::PlayerCoin() - before, paid[id - 1]);
        EXPECT_EQ(PlayerPrefManager::GetMissitionProccess(id), 0);
        EXPECT_FALSE(m._listMissionCompletedGO[id - 1]->activeSelf());
        EXPECT_FLOAT_EQ(Fill(m, id - 1), 0.0f);
        EXPECT_EQ(Marks(m), id);
    }
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 90);
    // Each claim resets its own mission's counter and adds one to counter 0, which is what lights
    // the marks.
    EXPECT_EQ(PlayerPrefManager::GetMissitionProccess(0), 3);
    EXPECT_FALSE(Active(canvas()._imgNotifiMission)) << "nothing left to claim";
    EXPECT_TRUE(canvas()._panelCoinTraform->gameObject().activeSelf())
        << "coins fly to the counter";
}

TEST_F(Missions, TheChestOpensAfterSixClaimsAndPaysAHundred) {
    // Eight claims exceed the six marks, which tests the cap. Claiming the chest then sets the
    // counter to 0 and does not carry the surplus of two over.
    PlayerPrefManager::SetMisitionProcess(0, 8);
    MissionController& m = OpenMissions();
    EXPECT_EQ(Marks(m), 6) << "never more marks than the panel has";
    EXPECT_TRUE(m._chest6Mission->GetComponent<engine::Button>()->interactable());
    EXPECT_EQ(m._chest6Mission->color(), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(m._chest6Mission->GetComponent<engine::Animator>()->currentStateName(),
              "MissionChessAni");
    EXPECT_TRUE(Active(canvas()._imgNotifiMission));
    ASSERT_TRUE(Press("ClaimMission0"));
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 100);
    EXPECT_EQ(PlayerPrefManager::GetMissitionProccess(0), 0);
    EXPECT_EQ(Marks(m), 0);
    EXPECT_FALSE(m._chest6Mission->GetComponent<engine::Button>()->interactable());
    EXPECT_FALSE(Active(canvas()._imgNotifiMission));
}

TEST_F(Missions, TheDotFollowsProgressWrittenWhileTheSceneRuns) {
    PlayerPastTutorials();
    PlayerPrefManager::SetCompletedClearLevel3(true);
    PlayerPrefManager::SetMisitionProcess(2, 4);
    LoadLevel(4);
    EXPECT_FALSE(Active(canvas()._imgNotifiMission));
    PlayerPrefManager::SetUnlockChar(14, true);  // a new animal: mission 2 reaches 5
    // No frame is stepped after the write, so the dot has to be right as soon as the unlock
    // returns.
    EXPECT_TRUE(Active(canvas()._imgNotifiMission));
    ASSERT_TRUE(Press("BtnStartPanelMission"));
    EXPECT_TRUE(canvas()
                    ._missionPanel->GetComponent<MissionController>()
                    ->_listMissionCompletedGO[1]
                    ->activeSelf());
}

}  // namespace
