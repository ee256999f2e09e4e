// The zoo across an app restart, as a player meets it: unlock the first plot in the zoo
// tutorial, buy its level-up, quit; start again two hours later (the clock offset) to find the
// level-up done and the time away paid into the idle chest, in save.db.
#include <gmock/gmock.h>

#include <filesystem>

#include "e2e/game_process.h"

namespace e2e {
namespace {

TEST(ZooE2E, ALevelUpBoughtBeforeQuittingIsDoneAndTheChestHoldsTheTimeAwayAfterARestart) {
    GameFolder folder;
    std::filesystem::create_directories(folder.data());
    WriteSave(folder.save(), {{"CHECK_DATA_VER_KEY", IntValue(6)},
                              {"LEVEL_ID_KEY", IntValue(3)},
                              {"PLAYER_COIN_KEY", IntValue(330)},
                              {"COMPLETED_TUTORIAL_CONTROL_KEY", IntValue(1)},
                              {"COMPLETED_TUTORIAL_HYBRID_KEY", IntValue(1)},
                              {"COMPLETED_TUTORIAL_ZOO_KEY", IntValue(1)}});

    // The first visit: the tutorial's flight, the unlock (200 coins, 500 back as a gift), the
    // level-up (300 coins, 3 minutes), then quit with the level-up running.
    const std::string first = folder.Write("first.script", R"(wait-for btnOpenLandIdleScene 20
click btnOpenLandIdleScene
wait-for TutorialGotoland1 10
click TutorialGotoland1
wait-for BtnUnlock 10
click BtnUnlock
wait-for BtnLevelUp 5
click BtnLevelUp
wait 2
expect-active BtnSpeedUpk
quit
)");
    GameRun r = folder.RunHeadless({"--seed", "3", "--script", first});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto save = ReadSave(folder.save());
    EXPECT_EQ(save["PLAYER_COIN_KEY"], IntValue(330 - 200 + 500 - 300));
    EXPECT_EQ(save["LAND_LEVEL_KEY_00KEY"], IntValue(1));
    EXPECT_EQ(save["LAND_IS_LEVELUPING_KEY_00KEY"], IntValue(1));
    EXPECT_EQ(save["TUT_LAND_COMPLETED_KEY"], IntValue(1));
    EXPECT_EQ(save["COIN_IDLE_KEY"], IntValue(0));

    // Two hours (and half a minute) later. The first level scene settles 120 minutes at plot
    // 0's level 1 (0.5 a minute) and the bear's 1.0: 180 coins, and the chest opens by itself.
    // The zoo then finds the level-up done.
    const std::string second = folder.Write("second.script", R"(wait-for BtnClaim 20
click BtnCloseRewardChestIdle
wait-for btnOpenLandIdleScene 5
click btnOpenLandIdleScene
wait 3
quit
)");
    r = folder.RunHeadless({"--seed", "3", "--clock-offset", "7230", "--script", second});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    save = ReadSave(folder.save());
    EXPECT_EQ(save["LAND_LEVEL_KEY_00KEY"], IntValue(2));
    EXPECT_EQ(save["LAND_IS_LEVELUPING_KEY_00KEY"], IntValue(0));
    EXPECT_EQ(save["LAND_LEVEL_UP_TIME_COUNTDOWN_KEY_"], IntValue(0));
    EXPECT_EQ(save["COIN_IDLE_KEY"], IntValue(180));
    EXPECT_EQ(save["PLAYER_COIN_KEY"], IntValue(330)) << "the chest waits to be claimed";
    EXPECT_EQ(CountLines(ReadLines(folder.analytics()), {"\"screen_name\":\"LandScreen\""}), 2)
        << "one screen view per visit, both runs";
}

}  // namespace
}  // namespace e2e
