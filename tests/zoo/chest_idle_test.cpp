// The idle chest: what the plots and animals earn, the settlement at every scene load whatever
// the clock did, the minute routine, claiming, and the panel that opens by itself.
#include "support/level_world.h"
#include "zoo/chest_idle_panel_controller.h"

namespace {

using engine::Clock;
using engine::DateTime;

// A chest of its own with two plots (1.5 and 2.0 coins a minute at level 1) and two animals.
class ChestTest : public engine::testing::GameWorld {
  protected:
    // The clock is set by hand before a chest exists, because a settlement pays for the difference
    // between the stored time and Clock::Now().
    void SetUp() override {
        ASSERT_TRUE(DateTime::FromParts(2026, 12, 24, 12, 0, 0, &start));
        Clock::UseManualTime(start);
        for (int32_t id = 0; id < 2; ++id) {
            auto land = std::make_shared<LandData>();
            land->ID = id;
            // The index is the plot's level: level 0 is a locked plot and earns nothing, level 1
            // gives 1.5 for plot 0 and 2.0 for plot 1.
            land->IdleEarnCoin = {0, 1.5f + 0.5f * id, 3, 4};
            lands.push_back(land);
        }
        for (int32_t id = 0; id < 2; ++id) {
            auto entry = std::make_shared<ItemCharacterData>();
            entry->CharacterInfo.ID = id;
            // The rate of an animal at level 1. Each level above adds 0.1, and an animal that is
            // not unlocked adds nothing to the chest.
            entry->CharacterInfo.IdleEarnCoin = 0.5f;
            animals.push_back(entry);
        }
    }
    // The clock is shared by the whole process, so the system time has to come back here, or the
    // next test would run on this one's date.
    void TearDown() override {
        GameWorld::TearDown();
        Clock::UseSystemTime();
    }
    // The chest of a scene that loads now.
    ChestIdlePanelController& Chest() {
        engine::GameObject& go = Make("Chest");
        auto& chest = go.AddComponent<ChestIdlePanelController>();
        // The lists must be in place before Step(2) below: the settlement runs in those frames and
        // earns from them, and with empty lists it would pay 0.
        chest._listLandData = lands;
        chest._listCharData = animals;
        engine::GameObject& panel = Make("Panel", &go.transform());
        // Starts closed, so a panel found open later was opened by the chest's own code.
        panel.SetActive(false);
        chest._rewardPanel = &panel;
        chest._imgPing = &Make("Ping", &go.transform());
        chest._txtCoinEarn = &Make("Coins").AddComponent<engine::Text>();
        chest._txtCoinEarnX2 = &Make("CoinsX2").AddComponent<engine::Text>();
        Step(2);
        return chest;
    }
    static void BothPlotsAtLevel1() {
        PlayerPrefManager::SetLandLevel(0, 1);
        PlayerPrefManager::SetLandLevel(1, 1);
    }

    DateTime start;
    std::vector<LandDataRef> lands;
    std::vector<ItemCharacterDataRef> animals;
};

TEST_F(ChestTest, EarningsOfWholeMinutesRoundHalfToEven) {
    ChestIdlePanelController& chest = Chest();
    // Set after the chest has settled. The earnings read the stored levels at the call, so 10 x
    // (1.5 + 2.0) gives 35 without a new load.
    BothPlotsAtLevel1();
    EXPECT_EQ(chest.CaculationCoinInMinute(10), 35) << "1.5 and 2.0 a minute";
    EXPECT_EQ(chest.CaculationCoinInMinute(0), 0);

    // With both plots back at level 0 only animal 1 earns: 0.5 + 2 x 0.1 = 0.7 a minute.
    PlayerPrefManager::SetLandLevel(0, 0);
    PlayerPrefManager::SetLandLevel(1, 0);
    PlayerPrefManager::SetUnlockChar(1, true);
    PlayerPrefManager::SetLevelChar(1, 3);
    EXPECT_EQ(chest.CaculationCoinInMinute(3), 2) << "0.7 a minute: 2.1 rounds to 2";

    // Half a coin goes to the even neighbour.
    lands[0]->IdleEarnCoin[1] = 2.5f;
    // The chest's list shares these land objects, so the new rates reach it at once. It takes both
    // halves to pin the rule: 2.5 to 2 excludes rounding halves up, 3.5 to 4 excludes cutting them
    // off.
    lands[1]->IdleEarnCoin[1] = 3.5f;
    PlayerPrefManager::SetUnlockChar(1, false);
    PlayerPrefManager::SetLandLevel(0, 1);
    EXPECT_EQ(chest.CaculationCoinInMinute(1), 2);
    PlayerPrefManager::SetLandLevel(0, 0);
    PlayerPrefManager::SetLandLevel(1, 1);
    EXPECT_EQ(chest.CaculationCoinInMinute(1), 4);
}

// Whatever the clock did since the last settlement, the chest gains a whole number of minutes
// between 0 and 480, and never goes below what it held.
TEST_F(ChestTest, ASettlementPaysWholeMinutesUpToEightHoursAndNeverTakes) {
    const struct {
        const char* what;
        double secondsAway;
        const char* storedTime;  // replaces the stored time when given
        int32_t online;          // already paid in by the running game
        // Counted on top of 100 + online. The minutes are whole and held to 0..480, times 3.5,
        // rounded, less the online coins, never below 0. Last row: 210 s are 3 minutes, 10.5
        // rounds to 10, and 10 - 11 is held at 0.
        int32_t gained;
    } cases[] = {
        {"ten minutes", 600, nullptr, 0, 35},
        {"59 seconds", 59, nullptr, 0, 0},
        {"600 minutes", 600 * 60, nullptr, 0, 480 * 7 / 2},
        {"ten years forward", 10 * 365.25 * 86400, nullptr, 0, 480 * 7 / 2},
        {"the clock moved back a day", -86400, nullptr, 0, 0},
        {"moved back with online coins", -86400, nullptr, 21, 0},
        {"a time that does not parse", 600, "yesterday", 0, 0},
        {"3m30s, 3 minutes paid online", 210, nullptr, 11, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The store outlives the chest, so each case wipes it and has to set the levels again. The
        // clock is not reset: each case measures from where the one before left it.
        store.DeleteAll();
        BothPlotsAtLevel1();
        // Coins paid online are already part of the chest's total. The separate counter tells the
        // next settlement how much of its pay was handed out.
        PlayerPrefManager::SetCoinIdle(100 + c.online);
        PlayerPrefManager::SetCoinIdleOnline(c.online);
        PlayerPrefManager::SetTimeGameOffLine(Clock::Now());
        // Has to follow SetTimeGameOffLine, which would otherwise overwrite the text.
        if (c.storedTime) store.SetString(PlayerPrefManager::TIME_GAME_OFFLINE_KEY, c.storedTime);
        Clock::Advance(c.secondsAway);
        ChestIdlePanelController& chest = Chest();
        EXPECT_EQ(PlayerPrefManager::CoinIdle(), 100 + c.online + c.gained);
        // A count left standing would be subtracted a second time by the next settlement.
        EXPECT_EQ(PlayerPrefManager::CoinIdleOnline(), 0);
        EXPECT_TRUE(PlayerPrefManager::IsCanEarnOffline());
        // The stored time moves to now in each case, also after a step back or an unreadable text,
        // so the next settlement counts from here.
        EXPECT_EQ(PlayerPrefManager::FormatTime(PlayerPrefManager::TimeGameOffLine()),
                  PlayerPrefManager::FormatTime(Clock::Now()));
        // The old chest has to be gone before the next case builds its own, or two would work on
        // the same stored coins.
        engine::Destroy(chest.gameObject());
        Step();
    }
}

TEST_F(ChestTest, TheRunningGamePaysAMinuteEverySixtySecondsAndTheNextLoadDoesNotPayItAgain) {
    BothPlotsAtLevel1();
    // The stored time equals now, so the settlement at load finds no whole minute to pay.
    PlayerPrefManager::SetTimeGameOffLine(Clock::Now());
    ChestIdlePanelController& chest = Chest();
    EXPECT_EQ(PlayerPrefManager::CoinIdle(), 0);
    // 3.5 coins a minute: 4 each minute (half to even), 12 in three. The headless clock moves
    // with the loop; the next scene loads 3m30s after the settlement.
    StepSeconds(180.5);
    // Moves the clock without running a frame. The loop has passed the marks at 60, 120 and 180 s;
    // these 29.5 s fill up the 210 s without a fourth payment.
    Clock::Advance(29.5);
    const int32_t paid = PlayerPrefManager::CoinIdle();
    EXPECT_EQ(paid, 12);
    // A running minute is added to the chest and to this counter alike. The next load works out 10
    // - 12 = -2, which is held at 0.
    EXPECT_EQ(PlayerPrefManager::CoinIdleOnline(), paid);
    EXPECT_EQ(chest._txtCoinEarn->text(), "12");
    EXPECT_TRUE(chest._imgPing->activeSelf());
    engine::Destroy(chest.gameObject());
    Step();
    Chest();
    EXPECT_EQ(PlayerPrefManager::CoinIdle(), paid)
        << "3 minutes earn 10 (10.5 to even), less the 12 paid online: nothing more, nothing less";
}

TEST_F(ChestTest, ClaimingPaysTheChestPlainOrDoubledAndEmptiesIt) {
    PlayerPrefManager::SetPlayerCoin(50);
    // No plot has a level and no animal is owned, so the settlement at load adds nothing to the
    // 120.
    PlayerPrefManager::SetCoinIdle(120);
    ChestIdlePanelController& chest = Chest();
    chest.BtnChest_Click();
    EXPECT_TRUE(chest._rewardPanel->activeSelf());
    EXPECT_EQ(chest._txtCoinEarn->text(), "120");
    EXPECT_EQ(chest._txtCoinEarnX2->text(), "+240");

    engine::GameObject& keep = Make("Services");
    keep.AddComponent<AdsManager>();
    // The doubled claim goes through the ads, which in test mode pay without a real video. The
    // Step below lets both components start before the click.
    keep.AddComponent<GlobalDataManager>().SetIsTestGame(true);
    Step();
    chest.BtnRewardX2_Click();
    Step();
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 290);
    EXPECT_EQ(PlayerPrefManager::CoinIdle(), 0);
    EXPECT_FALSE(chest._rewardPanel->activeSelf());
    EXPECT_FALSE(chest._imgPing->activeSelf());

    // The plain claim needs no open panel: it pays what the store holds at the click, 290 + 30.
    PlayerPrefManager::SetCoinIdle(30);
    chest.BtnClaim_Click();
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 320);
    EXPECT_EQ(PlayerPrefManager::CoinIdle(), 0);
    EXPECT_EQ(PlayerPrefManager::CoinIdleOnline(), 0);
}

// ---- In the real scenes ----

class ChestInScenesTest : public engine::testing::LevelWorld {
  protected:
    bool RewardShown() {
        ChestIdlePanelController* chest = ChestIdlePanelController::Instance();
        return chest && Active(chest->_rewardPanel);
    }
};

TEST_F(ChestInScenesTest, OpensByItselfOncePerLaunchInTheFirstLevelSceneAfterTheZooTutorial) {
    PlayerPrefManager::SetIsTutLandCompleted(true);
    // Stands in for a fresh launch. The first load uses the flag up, so the load of level 5 finds
    // nothing to open.
    data->SetIsOpenShowChestFirstTime(true);
    LoadLevel(4);
    EXPECT_TRUE(RewardShown());
    EXPECT_TRUE(IsActive("BtnClaim"));
    LoadLevel(5);
    EXPECT_FALSE(RewardShown()) << "once per launch";
}

TEST_F(ChestInScenesTest, NeverOpensByItselfBeforeTheTutorialOrInTheZoo) {
    // Raised once for the whole test, so the last load works with what the two loads before it
    // left.
    data->SetIsOpenShowChestFirstTime(true);
    LoadLevel(4);
    EXPECT_FALSE(RewardShown()) << "zoo tutorial not done";

    PlayerPrefManager::SetIsTutLandCompleted(true);
    runtime().LoadSceneNow(1);
    Step(3);
    EXPECT_FALSE(RewardShown());
    LoadLevel(4);
    EXPECT_FALSE(RewardShown()) << "the zoo visit used this launch's opening";
}

TEST_F(ChestInScenesTest, TheStartPanelShowsTheChestButtonFromLevelThreeAfterTheZooTutorial) {
    // The first two rows each miss one condition, the third meets both, so neither the level nor
    // the tutorial is enough alone.
    const struct {
        int32_t level;
        bool tutorial;
        bool shown;
    } cases[] = {{3, false, false}, {2, true, false}, {3, true, true}};
    for (const auto& c : cases) {
        PlayerPrefManager::SetIsTutLandCompleted(c.tutorial);
        LoadLevel(c.level);
        EXPECT_EQ(IsActive("BtnChest"), c.shown) << c.level << " " << c.tutorial;
    }
}

TEST_F(ChestInScenesTest, TheStartPanelsChestButtonOpensTheRewardPanel) {
    PlayerPrefManager::SetIsTutLandCompleted(true);
    PlayerPrefManager::SetCoinIdle(40);
    PlayerPrefManager::SetPlayerCoin(10);
    LoadLevel(4);
    ClickControl("BtnChest");
    ASSERT_TRUE(RewardShown());
    ClickControl("BtnClaim");
    EXPECT_FALSE(RewardShown());
    EXPECT_EQ(PlayerPrefManager::PlayerCoin(), 50);
}

}  // namespace
